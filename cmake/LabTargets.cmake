# Shared target set-up: warnings, the Qt modules each target uses, include roots that follow the
# layering, the precompiled headers, unity builds and the check that every header compiles alone.
#
# Layers: platform/ (interfaces) <- backends/ (their implementations) and lab/ (the laboratory);
# app/ and the tests wire them together. A folder may use the folders before it in LAB_FOLDERS of its
# own layer and platform/, never a folder after it, and lab/ never uses backends/ nor backends/ lab/.
# lab_library enforces this on its DEPS when CMake runs; the include roots enforce it when a file
# includes a header (a target sees only the folders of the libraries it links); the layering test
# (tests/layering) reads every #include of the tree.

option(LAB_CHECK_HEADERS "Compile every header on its own, without the precompiled header" ON)

set(LAB_INCLUDE_ROOTS "${CMAKE_BINARY_DIR}/include-roots")
# The Qt modules in the order their umbrella headers build on each other.
set(LAB_QT_ORDER Core Gui Widgets PrintSupport Sql)

# The layer of a folder path relative to the source tree: platform, backends, lab, app, tests, bench.
function(lab_layer_of rel out)
  string(REGEX MATCH "^[^/]+" first "${rel}")
  set(${out} "${first}" PARENT_SCOPE)
endfunction()

# Makes `rel` (a folder of the source tree) reachable, and only it, under the include root `root`:
# `root/rel` is a link to the folder, so that includes are still written from the top
# ("lab/shared/globals.h").
function(lab_include_view root rel)
  set(link "${root}/${rel}")
  get_filename_component(parent "${link}" DIRECTORY)
  file(MAKE_DIRECTORY "${parent}")
  if(NOT IS_SYMLINK "${link}")
    file(CREATE_LINK "${CMAKE_SOURCE_DIR}/${rel}" "${link}" SYMBOLIC)
  endif()
endfunction()

# Refuses a dependency that points the wrong way (see the top of this file).
function(lab_check_deps name rel)
  lab_layer_of("${rel}" layer)
  foreach(dep ${ARGN})
    if(NOT dep MATCHES "^lab_")
      continue()
    endif()
    if(NOT TARGET ${dep})
      message(FATAL_ERROR "${name} (${rel}) uses ${dep}, which is not built before it: a folder may use only "
                          "the folders before it in LAB_FOLDERS.")
    endif()
    get_target_property(dep_folder ${dep} LAB_FOLDER)
    if(NOT dep_folder)
      continue()
    endif()
    lab_layer_of("${dep_folder}" dep_layer)
    set(allowed TRUE)
    if(layer STREQUAL "platform" AND NOT dep_layer STREQUAL "platform")
      set(allowed FALSE)
    elseif(layer STREQUAL "backends" AND dep_layer STREQUAL "lab")
      set(allowed FALSE)
    elseif(layer STREQUAL "lab" AND dep_layer STREQUAL "backends")
      set(allowed FALSE)
    endif()
    if(NOT allowed)
      message(FATAL_ERROR "${name} (${rel}) may not use ${dep} (${dep_folder}): ${layer}/ does not depend on ${dep_layer}/.")
    endif()
  endforeach()
endfunction()

# lab_target_defaults(<name> [QT <modules>] [DEPS <targets>]): warnings, the Qt modules the target
# uses (its own QT and those of the lab targets in DEPS), the precompiled header of that set of
# modules, unity builds.
function(lab_target_defaults name)
  cmake_parse_arguments(L "" "" "QT;DEPS" ${ARGN})
  set(modules Core ${L_QT})
  foreach(dep ${L_DEPS})
    if(TARGET ${dep})
      get_target_property(dep_modules ${dep} LAB_QT)
      if(dep_modules)
        list(APPEND modules ${dep_modules})
      endif()
    endif()
  endforeach()
  if("PrintSupport" IN_LIST modules)
    list(APPEND modules Widgets)
  endif()
  if("Widgets" IN_LIST modules)
    list(APPEND modules Gui)
  endif()
  set(ordered "")
  foreach(m ${LAB_QT_ORDER})
    if(m IN_LIST modules)
      list(APPEND ordered ${m})
    endif()
  endforeach()
  set_property(TARGET ${name} PROPERTY LAB_QT ${ordered})
  get_target_property(type ${name} TYPE)
  set(scope PUBLIC)
  if(type STREQUAL "INTERFACE_LIBRARY")
    set(scope INTERFACE)
  endif()
  foreach(m ${ordered})
    target_link_libraries(${name} ${scope} Qt6::${m})
  endforeach()
  if(type STREQUAL "INTERFACE_LIBRARY")
    return()
  endif()
  target_compile_options(${name} PRIVATE -Wall -Wextra)
  lab_pch_holder(holder "${ordered}")
  target_precompile_headers(${name} REUSE_FROM ${holder})
  if(LAB_UNITY_BUILD)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
  endif()
endfunction()

# The target that owns the precompiled header of one set of Qt modules (created on first use): the
# standard library and the umbrella headers of Core, Gui and Widgets as far as the set has them. A
# target reuses the header of exactly its own set, so that no target sees a Qt module it does not link.
function(lab_pch_holder out modules)
  string(JOIN "_" key ${modules})
  set(holder "lab_pch_${key}")
  if(NOT TARGET ${holder})
    set(dir "${CMAKE_BINARY_DIR}/pch/${key}")
    set(header "${dir}/lab_pch_modules.h")
    set(content "// The Qt umbrella headers of the modules ${key}.\n#pragma once\n#include \"${CMAKE_SOURCE_DIR}/cmake/lab_pch.h\"\n#ifdef __cplusplus\n")
    foreach(m Core Gui Widgets)
      if(m IN_LIST modules)
        string(APPEND content "#include <Qt${m}>\n")
      endif()
    endforeach()
    string(APPEND content "#endif\n")
    file(CONFIGURE OUTPUT "${header}" CONTENT "${content}" @ONLY)
    add_library(${holder} STATIC "${CMAKE_SOURCE_DIR}/cmake/lab_pch.cpp")
    foreach(m ${modules})
      target_link_libraries(${holder} PUBLIC Qt6::${m})
    endforeach()
    target_compile_options(${holder} PRIVATE -Wall -Wextra)
    target_precompile_headers(${holder} PRIVATE "${header}")
  endif()
  set(${out} ${holder} PARENT_SCOPE)
endfunction()

# lab_check_headers(<name> [LINK <targets>] HEADERS <files>): compiles each header of `files` on
# its own (included twice, which also checks its include guard), with the usage requirements of the
# LINK targets (default: <name>) and without any precompiled header. Other files are skipped.
function(lab_check_headers name)
  if(NOT LAB_CHECK_HEADERS)
    return()
  endif()
  cmake_parse_arguments(L "" "" "LINK;HEADERS" ${ARGN})
  if(NOT L_LINK)
    set(L_LINK ${name})
  endif()
  set(units "")
  foreach(h ${L_HEADERS})
    if(NOT h MATCHES "\\.h$")
      continue()
    endif()
    get_filename_component(h "${h}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}" "${h}")
    string(MAKE_C_IDENTIFIER "${rel}" id)
    set(unit "${CMAKE_CURRENT_BINARY_DIR}/header-check/${id}.cpp")
    file(CONFIGURE OUTPUT "${unit}" CONTENT "#include \"${rel}\"\n#include \"${rel}\"\n" @ONLY)
    list(APPEND units "${unit}")
  endforeach()
  if(NOT units)
    return()
  endif()
  add_library(${name}_headers OBJECT ${units})
  target_link_libraries(${name}_headers PRIVATE ${L_LINK})
  file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
  if(rel MATCHES "^tests")
    target_include_directories(${name}_headers PRIVATE "${LAB_INCLUDE_ROOTS}/tests")
  endif()
  target_compile_options(${name}_headers PRIVATE -Wall -Wextra)
  set_target_properties(${name}_headers PROPERTIES AUTOMOC OFF AUTORCC OFF UNITY_BUILD OFF)
endfunction()

# lab_library(<name> SOURCES ... [DEPS ...] [QT <modules>])
# A static library of one folder (the calling one). Includes are written from the top
# ("platform/database.h"); the library shows its own folder, and through its DEPS theirs, nothing else.
function(lab_library name)
  cmake_parse_arguments(L "" "" "SOURCES;DEPS;QT" ${ARGN})
  file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
  lab_check_deps(${name} "${rel}" ${L_DEPS})
  add_library(${name} STATIC ${L_SOURCES})
  set_property(TARGET ${name} PROPERTY LAB_FOLDER "${rel}")
  lab_layer_of("${rel}" layer)
  if(layer STREQUAL "tests")
    target_include_directories(${name} PUBLIC "${LAB_INCLUDE_ROOTS}/tests")
  else()
    lab_include_view("${LAB_INCLUDE_ROOTS}/${name}" "${rel}")
    target_include_directories(${name} PUBLIC "${LAB_INCLUDE_ROOTS}/${name}")
  endif()
  target_link_libraries(${name} PUBLIC ${L_DEPS})
  lab_target_defaults(${name} QT ${L_QT} DEPS ${L_DEPS})
  lab_check_headers(${name} HEADERS ${L_SOURCES})
endfunction()

# lab_folder_library(<name> [DEPS ...] [QT ...]): a library of every .cpp/.h in the calling folder and
# below it, so that adding a window or a record needs no edit of a shared list.
function(lab_folder_library name)
  cmake_parse_arguments(L "" "" "DEPS;QT" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  lab_library(${name} SOURCES ${srcs} DEPS ${L_DEPS} QT ${L_QT})
endfunction()

# lab_folder_test(<name> DEPS ...): one test executable of every .cpp in the calling folder and below.
function(lab_folder_test name)
  cmake_parse_arguments(L "" "" "DEPS;QT" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  lab_test(${name} SOURCES ${srcs} DEPS ${L_DEPS} QT ${L_QT})
endfunction()

# lab_test(<name> SOURCES ... DEPS ...): one GoogleTest executable per folder, run by CTest. Tests
# see the tests tree and the folders of what they link.
function(lab_test name)
  cmake_parse_arguments(L "" "" "SOURCES;DEPS;QT" ${ARGN})
  add_executable(${name} ${L_SOURCES})
  set(deps ${L_DEPS} lab_testsupport)
  target_link_libraries(${name} PRIVATE ${deps} GTest::gtest GTest::gmock)
  target_include_directories(${name} PRIVATE "${LAB_INCLUDE_ROOTS}/tests")
  lab_target_defaults(${name} QT ${L_QT} DEPS ${deps})
  lab_check_headers(${name} LINK ${deps} GTest::gtest GTest::gmock HEADERS ${L_SOURCES})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LAB_PROGRAM_FOLDER=${CMAKE_SOURCE_DIR}")
endfunction()

# The tests tree, seen by the test support library, the tests and the benchmarks.
lab_include_view("${LAB_INCLUDE_ROOTS}/tests" "tests")
