# Installing Zandrel like any desktop program, and packaging that as a .deb.
#
# `cmake --install` puts under the prefix: the program in libexec/zandrel (it works in
# whatever folder it is started in), the launcher `zandrel` on the PATH (it starts the
# program in the user's Zandrel folder), the shipped files the launcher copies from (the disk
# picture) and the example catalogue in share/<application id>, the data tool, the manual
# pages, the desktop entry, the icons and the AppStream metadata. The shipped files are not
# in share/zandrel, because with the prefix ~/.local that is the user's own Zandrel folder.
# `cpack -G DEB` in the build folder makes the package of the same files under /usr.
include(GNUInstallDirs)

# The project publishes no web page of its own, so nothing names one: the package has no
# Homepage field (its lintian override says why), the copyright file no Source, and the
# AppStream metadata no address nor screenshots, which a software centre would fetch.
set(ZANDREL_PROGRAM_DIR ${CMAKE_INSTALL_LIBEXECDIR}/zandrel)
set(ZANDREL_SHIPPED_DIR ${CMAKE_INSTALL_DATADIR}/${ZANDREL_APP_ID})
set(ZANDREL_PICTURE_DIR ${ZANDREL_SHIPPED_DIR}/grafx)
# The date of this version's release, for the AppStream release and the package's changelog.
set(ZANDREL_RELEASE_DATE 2026-12-22)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The launcher, made twice from one file so that scripts/run and the installed command share
# the rule for the user's folder: once for the build folder (scripts/run starts it) and once
# for the installed layout. Each finds the program and the picture relative to itself.
function(zandrel_launcher output launcher_dir program picture)
  file(RELATIVE_PATH LAUNCHER_TO_PROGRAM /root/${launcher_dir} /root/${program})
  file(RELATIVE_PATH LAUNCHER_TO_PICTURE /root/${launcher_dir} /root/${picture})
  configure_file(${CMAKE_SOURCE_DIR}/dist/zandrel.in ${output} @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                  GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endfunction()
zandrel_launcher(${CMAKE_BINARY_DIR}/launcher/zandrel launcher zandrel grafx/disk.ima)
zandrel_launcher(${CMAKE_BINARY_DIR}/install/zandrel ${CMAKE_INSTALL_BINDIR}
                 ${ZANDREL_PROGRAM_DIR}/zandrel ${ZANDREL_PICTURE_DIR}/disk.ima)

# bin/ of the build folder holds the same two commands as an install's bin/, the launcher
# and the data tool, so that putting it on the PATH reaches them without an install.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
file(CREATE_LINK ../launcher/zandrel ${CMAKE_BINARY_DIR}/bin/zandrel SYMBOLIC)
if(TARGET zandrel-data)
  get_target_property(data_tool_folder zandrel-data RUNTIME_OUTPUT_DIRECTORY)
  file(RELATIVE_PATH data_tool_from_bin ${CMAKE_BINARY_DIR}/bin ${data_tool_folder}/zandrel-data)
  file(CREATE_LINK ${data_tool_from_bin} ${CMAKE_BINARY_DIR}/bin/zandrel-data SYMBOLIC)
endif()

set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(ZANDREL_PACKAGE_VERSION ${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE})

configure_file(dist/zandrel.desktop.in ${CMAKE_BINARY_DIR}/install/${ZANDREL_APP_ID}.desktop
               @ONLY)
configure_file(dist/zandrel.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/install/${ZANDREL_APP_ID}.metainfo.xml @ONLY)
configure_file(dist/copyright.in ${CMAKE_BINARY_DIR}/install/copyright @ONLY)

# The manual pages name the version in their footer, so the build writes it in: the sources
# say only "Zandrel" there.
file(GLOB man_pages CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/man/*.1)
set(versioned_pages "")
foreach(page ${man_pages})
  get_filename_component(name ${page} NAME)
  if(name STREQUAL "zandrel-data.1")
    continue()
  endif()
  file(READ ${page} text)
  string(REGEX REPLACE "^(\\.TH [^\n]*)\"Zandrel\"" "\\1\"Zandrel ${PROJECT_VERSION}\""
                       text "${text}")
  file(WRITE ${CMAKE_BINARY_DIR}/man/${name} "${text}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${page})
  list(APPEND versioned_pages ${CMAKE_BINARY_DIR}/man/${name})
endforeach()

# The data tool's page has its synopsis, its commands and its formats made from the tool's
# own tables, as its help and its bash completion are, so the three always agree.
set(data_tool_completion ${CMAKE_BINARY_DIR}/install/zandrel-data.bash)
if(TARGET zandrel-data-reference)
  set(data_tool_page ${CMAKE_SOURCE_DIR}/docs/man/zandrel-data.1)
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/man/zandrel-data.1
    COMMAND zandrel-data-reference man ${data_tool_page} ${PROJECT_VERSION}
            > ${CMAKE_BINARY_DIR}/man/zandrel-data.1
    DEPENDS zandrel-data-reference ${data_tool_page}
    COMMENT "Making the manual page zandrel-data.1")
  add_custom_command(
    OUTPUT ${data_tool_completion}
    COMMAND zandrel-data-reference completion > ${data_tool_completion}
    DEPENDS zandrel-data-reference
    COMMENT "Making the bash completion of zandrel-data")
  list(APPEND versioned_pages ${CMAKE_BINARY_DIR}/man/zandrel-data.1)
endif()

# The package's changelog: dist/changelog, with an entry of this version on top when it has
# none yet, so that a new version set in project() reaches the package's history too.
include(cmake/DebianChangelog.cmake)
zandrel_debian_changelog(${CMAKE_SOURCE_DIR}/dist/changelog ${CMAKE_BINARY_DIR}/install/changelog
                         ${ZANDREL_PACKAGE_VERSION} ${ZANDREL_RELEASE_DATE})

# Manual pages and the package's changelog are installed compressed, as Debian wants them.
find_program(GZIP gzip REQUIRED)
set(compressed "")
foreach(source ${versioned_pages} ${CMAKE_BINARY_DIR}/install/changelog)
  get_filename_component(name ${source} NAME)
  if(name STREQUAL "changelog")
    set(name changelog.Debian)
  endif()
  set(output ${CMAKE_BINARY_DIR}/install/${name}.gz)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${GZIP} -9nc ${source} > ${output}
    DEPENDS ${source}
    COMMENT "Compressing ${name}")
  list(APPEND compressed ${output})
endforeach()
add_custom_target(install_files ALL DEPENDS ${compressed}
                  $<$<TARGET_EXISTS:zandrel-data-reference>:${data_tool_completion}>)

# Everything the build makes that the install copies, so that scripts/run, which builds only
# this, leaves a tree that `cmake --install` takes whole.
add_custom_target(installable)
add_dependencies(installable zandrel disk_picture icons install_files)
if(TARGET zandrel-data)
  add_dependencies(installable zandrel-data)
endif()

# The user's Zandrel folder belongs to the user: an install whose prefix lies in it stops
# before it writes anything.
install(CODE [[
  if("$ENV{XDG_DATA_HOME}" MATCHES "^/")
    set(user_folder "$ENV{XDG_DATA_HOME}/zandrel")
  elseif(DEFINED ENV{HOME})
    set(user_folder "$ENV{HOME}/.local/share/zandrel")
  endif()
  if(user_folder AND NOT DEFINED ENV{DESTDIR})
    cmake_path(IS_PREFIX user_folder "${CMAKE_INSTALL_PREFIX}" NORMALIZE inside)
    if(inside)
      message(FATAL_ERROR "The prefix ${CMAKE_INSTALL_PREFIX} is inside your Zandrel folder "
                          "${user_folder}, which holds your catalogue: choose another prefix.")
    endif()
  endif()
]])

# What the install makes under its prefix is recorded there for scripts/uninstall
# (cmake/InstallRecord.cmake), from the folders the rules below copy into.
set(ZANDREL_INSTALL_RECORD ${ZANDREL_SHIPPED_DIR}/install-record)
set(install_destinations
    ${ZANDREL_PROGRAM_DIR} ${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
    ${ZANDREL_PICTURE_DIR} ${CMAKE_INSTALL_MANDIR}/man1 ${CMAKE_INSTALL_DATADIR}/applications
    ${CMAKE_INSTALL_DATADIR}/metainfo ${CMAKE_INSTALL_DOCDIR}
    ${CMAKE_INSTALL_DATADIR}/lintian/overrides)
foreach(size ${ZANDREL_ICON_SIZES})
  list(APPEND install_destinations ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(CODE "
  set(zandrel_record \"${ZANDREL_INSTALL_RECORD}\")
  set(zandrel_destinations \"${install_destinations}\")
")
install(SCRIPT ${CMAKE_SOURCE_DIR}/cmake/InstallRecord.cmake)

install(TARGETS zandrel RUNTIME DESTINATION ${ZANDREL_PROGRAM_DIR})
set(installed_programs ${ZANDREL_PROGRAM_DIR}/zandrel)
if(TARGET zandrel-data)
  install(TARGETS zandrel-data RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  list(APPEND installed_programs ${CMAKE_INSTALL_BINDIR}/zandrel-data)
endif()
# strip keeps the compilers' .comment section, which says only which compiler built the
# file; a stripped install (the package's) drops it too.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(program ${installed_programs})
      execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                              \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${program}\"
                      COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
  endif()
")
install(PROGRAMS ${CMAKE_BINARY_DIR}/install/zandrel DESTINATION ${CMAKE_INSTALL_BINDIR})
# Where bash-completion looks for a command's completion when it is first used.
if(TARGET zandrel-data-reference)
  install(FILES ${data_tool_completion}
          DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME zandrel-data)
endif()
install(FILES ${DISK_PICTURE} DESTINATION ${ZANDREL_PICTURE_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/dist/example.csv DESTINATION ${ZANDREL_SHIPPED_DIR})
foreach(page ${versioned_pages})
  get_filename_component(name ${page} NAME)
  install(FILES ${CMAKE_BINARY_DIR}/install/${name}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
install(FILES ${CMAKE_BINARY_DIR}/install/${ZANDREL_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/install/${ZANDREL_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${ZANDREL_ICON_FOLDER}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${CMAKE_BINARY_DIR}/install/copyright ${CMAKE_BINARY_DIR}/install/changelog.Debian.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_SOURCE_DIR}/dist/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME zandrel)
# Last, once every file is in place.
install(CODE "zandrel_write_install_record()")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zandrel)
set(CPACK_PACKAGE_VENDOR "the Zandrel developers")
set(CPACK_PACKAGE_CONTACT "Zandrel developers <zandrel@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "catalogue of the software packages you own")
# Lines of at most 80 characters, as the package tools show them.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Zandrel keeps a catalogue of software packages: for each one its title,"
  "publisher, type, computer, version, the disk it came on, copyright year and"
  "cost. It draws everything itself in a 640x480, 16-colour window and is worked"
  "with the mouse or with Ctrl and the underlined letter of every button."
  "The catalogue lives in ~/.local/share/zandrel.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
