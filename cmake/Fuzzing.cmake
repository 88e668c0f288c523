# ZANDREL_FUZZ builds the fuzz targets of fuzz/ with clang's libFuzzer; use it with
# ZANDREL_SANITIZE and clang (the fuzz preset does both). The layers that read and use the
# outside bytes (the store, the screens and the data tool) carry the fuzzer's coverage
# instrumentation, so the fuzzer steers by their branches, and so does the bit-image decoder
# of the platform layer, which decides what a picture file draws; the rest of the drawing
# layers do not, which keeps the executions many without hiding anything the readers decide.
option(ZANDREL_FUZZ "Build the fuzz targets (clang and libFuzzer)" OFF)

if(ZANDREL_FUZZ AND NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "ZANDREL_FUZZ needs clang (cmake --preset fuzz)")
endif()

# Called once the layers exist.
function(zandrel_fuzz_instrument)
  foreach(layer ${ARGN})
    target_compile_options(${layer} PRIVATE -fsanitize=fuzzer-no-link)
  endforeach()
endfunction()

# Instruments single sources of a layer that otherwise goes without: call it from the folder
# that defines the layer.
function(zandrel_fuzz_instrument_sources)
  set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS -fsanitize=fuzzer-no-link)
endfunction()
