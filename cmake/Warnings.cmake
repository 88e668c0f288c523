# Warning flags shared by every target of the project; ZANDREL_WERROR makes them fatal.
option(ZANDREL_WERROR "Treat compiler warnings as errors" OFF)

function(zandrel_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wsuggest-override -Wnon-virtual-dtor -Wimplicit-fallthrough -Wshadow
    -Wsign-conversion)
  if(ZANDREL_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
