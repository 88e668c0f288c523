# The kit a display backend is built with: its layer, its entry program when it has one,
# and where that program lands. Every backend made here is listed in the global property
# ZANDREL_BACKENDS, from which tests/layering makes the probes that keep the backend apart
# from its siblings and from the layers above it, so a new backend needs no other line.

# zandrel_program(<target> <source> [OUTPUT <folder>] [LINKS <libraries>...])
# A program from src/entry/<source>. It lands in OUTPUT, by default the top of the build
# tree, where the scripts, the tests and the install rules look for the native programs.
function(zandrel_program target source)
  cmake_parse_arguments(PROGRAM "" "OUTPUT" "LINKS" ${ARGN})
  if(NOT PROGRAM_OUTPUT)
    set(PROGRAM_OUTPUT ${CMAKE_BINARY_DIR})
  endif()
  add_executable(${target} ${CMAKE_SOURCE_DIR}/src/entry/${source})
  target_link_libraries(${target} PRIVATE ${PROGRAM_LINKS})
  zandrel_warnings(${target})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROGRAM_OUTPUT})
endfunction()

# zandrel_backend(<name> [LINKS <libraries>...] [PROGRAM <program> [OUTPUT <folder>]])
# The library zandrel_<name> from src/backends/<name>, on zandrel_backend_common and LINKS;
# its main header is src/backends/<name>/<name>_backend.h. With PROGRAM, also that program
# from src/entry/<name>_main.cpp, linked with the menus and the backend, landing in OUTPUT
# (the top of the build tree unless given).
function(zandrel_backend name)
  cmake_parse_arguments(BACKEND "" "PROGRAM;OUTPUT" "LINKS" ${ARGN})
  if(NOT EXISTS ${CMAKE_SOURCE_DIR}/src/backends/${name}/${name}_backend.h)
    message(FATAL_ERROR "backend ${name}: src/backends/${name}/${name}_backend.h is missing")
  endif()
  zandrel_layer(zandrel_${name} backends/${name} LINKS zandrel_backend_common ${BACKEND_LINKS})
  set_property(GLOBAL APPEND PROPERTY ZANDREL_BACKENDS ${name})
  if(BACKEND_PROGRAM)
    set(output "")
    if(BACKEND_OUTPUT)
      set(output OUTPUT ${BACKEND_OUTPUT})
    endif()
    zandrel_program(${BACKEND_PROGRAM} ${name}_main.cpp ${output}
                    LINKS zandrel_menus zandrel_${name})
  endif()
endfunction()
