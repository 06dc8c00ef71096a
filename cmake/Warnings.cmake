# Warnings for the project's own targets; third-party headers are included as SYSTEM.
function(zx_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  if(ZX_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
