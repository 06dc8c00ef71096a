# The JNI headers of the JDK whose javac builds the Java test host, so that the native
# side and the Java side always agree on one JDK. Sets ZX_HAVE_JNI and, with a JDK,
# ZX_JNI_INCLUDE_DIRS, Java_JAVAC_EXECUTABLE and Java_JAVA_EXECUTABLE. Without a JDK the
# JNI backend, the Java host's library and its test are left out (with a message); the
# engine, the game and the desktop program need none.
set(ZX_HAVE_JNI OFF)
if(DEFINED ZX_JNI_INCLUDE_DIRS)
  find_package(Java 17 COMPONENTS Development Runtime)
  set(ZX_HAVE_JNI ${Java_FOUND})
else()
  find_package(Java 17 COMPONENTS Development Runtime)
  if(Java_FOUND)
    get_filename_component(_zx_javac_real "${Java_JAVAC_EXECUTABLE}" REALPATH)
    get_filename_component(_zx_jdk_bin "${_zx_javac_real}" DIRECTORY)
    get_filename_component(_zx_jdk "${_zx_jdk_bin}" DIRECTORY)
    find_path(ZX_JNI_INCLUDE jni.h HINTS "${_zx_jdk}/include" "$ENV{JAVA_HOME}/include"
              NO_DEFAULT_PATH)
    find_path(ZX_JNI_MD_INCLUDE jni_md.h HINTS "${_zx_jdk}/include/linux"
              "$ENV{JAVA_HOME}/include/linux" NO_DEFAULT_PATH)
    if(ZX_JNI_INCLUDE AND ZX_JNI_MD_INCLUDE)
      set(ZX_JNI_INCLUDE_DIRS ${ZX_JNI_INCLUDE} ${ZX_JNI_MD_INCLUDE})
      set(ZX_HAVE_JNI ON)
    else()
      message(STATUS "jni.h not found next to ${Java_JAVAC_EXECUTABLE}")
    endif()
  endif()
endif()
if(NOT ZX_HAVE_JNI)
  message(STATUS "No JDK 17 (openjdk-17-jdk-headless): the JNI backend, the Java host's "
                 "library and the Java host test are skipped")
endif()
