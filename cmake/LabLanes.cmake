# The build options of CI's lanes (scripts/ci-lanes): warnings as errors, the sanitizers and the
# fuzz targets. All are off for a developer's build.

option(LAB_WERROR "Treat compiler warnings as errors (CI's build)" OFF)
option(LAB_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(LAB_FUZZ "Build the fuzz targets of fuzz/ (clang's libFuzzer)" OFF)

if(LAB_WERROR)
  add_compile_options(-Werror)
endif()

if(LAB_SANITIZE)
  # An undefined behaviour stops the test that met it, as a memory error does.
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

if(LAB_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "The fuzz targets need clang's libFuzzer: configure with CMAKE_CXX_COMPILER=clang++.")
  endif()
  # The libraries report the paths they take to the fuzzer; the fuzz targets link its driver.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
