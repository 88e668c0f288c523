# Run by `cmake --install`: the record of what the install makes under its prefix, which
# scripts/uninstall reads to take exactly that away again. It lists, relative to the prefix,
# the files the install wrote (itself last) and the folders that were not there before it,
# each ending in "/", children before their parents ("./" for a prefix the install made). The folders are noted before anything is
# copied; an install over an earlier one keeps the folders the earlier record names. A staged
# install (DESTDIR, as the package's) makes no record: the package manager keeps its own.
#
# Expects zandrel_record (the record's path under the prefix) and zandrel_destinations (the
# folders the install copies into, relative to the prefix).

# The folders of zandrel_destinations that do not exist yet, with every missing parent below
# the prefix, added to the list `made`.
macro(zandrel_note_missing_folders)
  foreach(destination ${zandrel_destinations})
    set(folder "${CMAKE_INSTALL_PREFIX}/${destination}")
    while(NOT EXISTS "${folder}" AND NOT folder STREQUAL CMAKE_INSTALL_PREFIX)
      file(RELATIVE_PATH relative "${CMAKE_INSTALL_PREFIX}" "${folder}")
      list(APPEND made "${relative}/")
      get_filename_component(folder "${folder}" DIRECTORY)
    endwhile()
  endforeach()
endmacro()

# The folders an earlier install's record names that are still there, added to `made`, and
# whether it made the prefix.
macro(zandrel_keep_earlier_folders record_path)
  if(EXISTS "${record_path}")
    file(STRINGS "${record_path}" earlier)
    foreach(entry ${earlier})
      if(entry STREQUAL "./")
        set(zandrel_made_prefix ON)
      elseif(entry MATCHES "/$" AND IS_DIRECTORY "${CMAKE_INSTALL_PREFIX}/${entry}")
        list(APPEND made "${entry}")
      endif()
    endforeach()
  endif()
endmacro()

# Writes the record once every file is in place and lists it in the install's manifest. A
# macro, so that it extends the manifest of the install script that runs it.
macro(zandrel_write_install_record)
  if(zandrel_recording)
    set(record_path "${CMAKE_INSTALL_PREFIX}/${zandrel_record}")
    set(lines "")
    foreach(file ${CMAKE_INSTALL_MANIFEST_FILES})
      file(RELATIVE_PATH relative "${CMAKE_INSTALL_PREFIX}" "${file}")
      list(APPEND lines "${relative}")
    endforeach()
    list(APPEND lines "${zandrel_record}")
    list(REMOVE_DUPLICATES zandrel_made_folders)
    # A folder's path begins with its parent's, so in descending order it comes first.
    list(SORT zandrel_made_folders ORDER DESCENDING)
    list(APPEND lines ${zandrel_made_folders})
    if(zandrel_made_prefix)
      list(APPEND lines "./")
    endif()
    list(JOIN lines "\n" text)
    message(STATUS "Installing: ${record_path}")
    file(WRITE "${record_path}" "${text}\n")
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${record_path}")
  endif()
endmacro()

set(zandrel_recording OFF)
if("$ENV{DESTDIR}" STREQUAL "")
  set(zandrel_recording ON)
  set(made "")
  set(zandrel_made_prefix OFF)
  if(NOT EXISTS "${CMAKE_INSTALL_PREFIX}")
    set(zandrel_made_prefix ON)
  endif()
  zandrel_keep_earlier_folders("${CMAKE_INSTALL_PREFIX}/${zandrel_record}")
  zandrel_note_missing_folders()
  set(zandrel_made_folders ${made})
endif()
