if(ZX_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # clang links its sanitizer runtimes into executables only: a shared library (the JNI
  # library, loaded by a JVM) names the shared runtime instead, which its host preloads.
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,SHARED_LIBRARY>:-shared-libasan>)
  endif()
endif()
