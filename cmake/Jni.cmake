# The JNI headers of the JDK whose javac builds the Java test host, so that the native
# side and the Java side always agree on one JDK. Sets ZX_JNI_INCLUDE_DIRS, Java_JAVAC_EXECUTABLE
# and Java_JAVA_EXECUTABLE.
if(NOT DEFINED ZX_JNI_INCLUDE_DIRS)
  find_package(Java 17 REQUIRED COMPONENTS Development Runtime)
  get_filename_component(_zx_javac_real "${Java_JAVAC_EXECUTABLE}" REALPATH)
  get_filename_component(_zx_jdk_bin "${_zx_javac_real}" DIRECTORY)
  get_filename_component(_zx_jdk "${_zx_jdk_bin}" DIRECTORY)
  find_path(ZX_JNI_INCLUDE jni.h HINTS "${_zx_jdk}/include" "$ENV{JAVA_HOME}/include" NO_DEFAULT_PATH)
  find_path(ZX_JNI_MD_INCLUDE jni_md.h HINTS "${_zx_jdk}/include/linux"
            "$ENV{JAVA_HOME}/include/linux" NO_DEFAULT_PATH)
  if(NOT ZX_JNI_INCLUDE OR NOT ZX_JNI_MD_INCLUDE)
    message(FATAL_ERROR "jni.h not found next to ${Java_JAVAC_EXECUTABLE} (install openjdk-17-jdk-headless)")
  endif()
  set(ZX_JNI_INCLUDE_DIRS ${ZX_JNI_INCLUDE} ${ZX_JNI_MD_INCLUDE})
endif()
