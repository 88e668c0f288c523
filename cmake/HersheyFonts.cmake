# Embeds the stroked Hershey fonts into the program at build time, so no font file is read
# when it runs: the sans-serif face from futural.jhf and the gothic one from gothiceng.jhf.
find_path(HERSHEY_FONT_DIR futural.jhf
  PATHS /usr/share/hershey-fonts /usr/local/share/hershey-fonts
  NO_CMAKE_FIND_ROOT_PATH
  DOC "Folder of the Hershey .jhf files (Debian package hershey-fonts-data)")
if(NOT HERSHEY_FONT_DIR)
  message(FATAL_ERROR "Hershey font data not found: install the Debian package hershey-fonts-data")
endif()

set(HERSHEY_FONT_SOURCE ${CMAKE_BINARY_DIR}/generated/hershey_data.cpp)
file(READ ${HERSHEY_FONT_DIR}/futural.jhf HERSHEY_SANS_SERIF)
file(READ ${HERSHEY_FONT_DIR}/gothiceng.jhf HERSHEY_GOTHIC)
configure_file(${CMAKE_SOURCE_DIR}/cmake/hershey_data.cpp.in ${HERSHEY_FONT_SOURCE} @ONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${HERSHEY_FONT_DIR}/futural.jhf ${HERSHEY_FONT_DIR}/gothiceng.jhf)
