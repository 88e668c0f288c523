# ZANDREL_SANITIZE builds every target with AddressSanitizer and UndefinedBehaviorSanitizer.
# Undefined behaviour stops the program at the first report instead of going on, so a test
# that meets it fails.
option(ZANDREL_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

if(ZANDREL_SANITIZE)
  set(ZANDREL_SANITIZER_FLAGS
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_compile_options(${ZANDREL_SANITIZER_FLAGS})
  add_link_options(${ZANDREL_SANITIZER_FLAGS})
endif()
