# Shared target set-up: warnings, the Qt precompiled header, unity builds.

set(LAB_PCH_HEADER "${CMAKE_SOURCE_DIR}/cmake/lab_pch.h")

# lab_library(<name> SOURCES ... [DEPS ...] [RESOURCES ...])
# Creates a static library whose folder is its include root (includes are written from the top, e.g. "platform/database.h").
function(lab_library name)
  cmake_parse_arguments(L "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${L_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR})
  target_link_libraries(${name} PUBLIC ${L_DEPS})
  lab_target_defaults(${name})
endfunction()

function(lab_target_defaults name)
  target_compile_options(${name} PRIVATE -Wall -Wextra)
  # Every target sees the same Qt modules so that the one precompiled header fits them all.
  target_link_libraries(${name} PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Sql Qt6::PrintSupport)
  if(NOT name STREQUAL "lab_pch_holder")
    target_precompile_headers(${name} REUSE_FROM lab_pch_holder)
  endif()
  if(LAB_UNITY_BUILD)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
  endif()
endfunction()

# lab_folder_library(<name> [DEPS ...]): a library of every .cpp/.h in the calling folder and below
# it, so that adding a window or a record needs no edit of a shared list.
function(lab_folder_library name)
  cmake_parse_arguments(L "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  lab_library(${name} SOURCES ${srcs} DEPS ${L_DEPS})
endfunction()

# lab_folder_test(<name> DEPS ...): one test executable of every .cpp in the calling folder and below.
function(lab_folder_test name)
  cmake_parse_arguments(L "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  lab_test(${name} SOURCES ${srcs} DEPS ${L_DEPS})
endfunction()

# lab_test(<name> SOURCES ... DEPS ...): one GoogleTest executable per folder, run by CTest.
function(lab_test name)
  cmake_parse_arguments(L "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${L_SOURCES})
  target_link_libraries(${name} PRIVATE ${L_DEPS} lab_testsupport GTest::gtest GTest::gmock)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR})
  lab_target_defaults(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LAB_PROGRAM_FOLDER=${CMAKE_SOURCE_DIR}")
endfunction()

# A tiny library that owns the precompiled header; every target reuses it.
add_library(lab_pch_holder STATIC "${CMAKE_SOURCE_DIR}/cmake/lab_pch.cpp")
target_link_libraries(lab_pch_holder PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Sql Qt6::PrintSupport)
target_compile_options(lab_pch_holder PRIVATE -Wall -Wextra)
target_precompile_headers(lab_pch_holder PRIVATE "${LAB_PCH_HEADER}")
