# Configures small trees that use cmake/LabTargets.cmake, with Qt stood in by empty targets: one whose
# dependencies point the right way configures, and each one with a dependency pointing the wrong way
# stops with the message that says why. Run by CTest: cmake -DLAB_SOURCE_DIR=... -DWORK_DIR=... -P <this>.

set(folders "platform backends/localdb lab/shared lab/pricing lab/shell")
set(failures "")

# Writes a tree of `folders` whose `deps_<folder>` give each library's DEPS, configures it and checks
# the result: success when `expected` is empty, else a failure whose output holds `expected`.
function(check_case name expected)
  set(root "${WORK_DIR}/${name}")
  file(REMOVE_RECURSE "${root}")
  file(COPY "${LAB_SOURCE_DIR}/cmake" DESTINATION "${root}")
  set(top "cmake_minimum_required(VERSION 3.21)\nproject(Layering${name} LANGUAGES CXX)\n")
  string(APPEND top "foreach(m Core Gui Widgets PrintSupport Sql)\n  add_library(Qt6::\${m} INTERFACE IMPORTED)\nendforeach()\n")
  string(APPEND top "set(LAB_CHECK_HEADERS OFF)\ninclude(cmake/LabTargets.cmake)\n")
  foreach(folder platform backends/localdb lab/shared lab/pricing lab/shell)
    string(REPLACE "/" "_" lib "lab_${folder}")
    file(WRITE "${root}/${folder}/unit.cpp" "int ${lib}_unit() { return 0; }\n")
    file(WRITE "${root}/${folder}/CMakeLists.txt" "lab_library(${lib} SOURCES unit.cpp DEPS ${deps_${folder}})\n")
    string(APPEND top "add_subdirectory(${folder})\n")
  endforeach()
  file(WRITE "${root}/CMakeLists.txt" "${top}")
  execute_process(COMMAND "${CMAKE_COMMAND}" -S "${root}" -B "${root}/build" -G Ninja
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REPLACE "\n" " " said "${out} ${err}")
  string(REGEX REPLACE " +" " " said "${said}")
  if(expected STREQUAL "")
    if(NOT result EQUAL 0)
      set(failures "${failures}\n${name}: did not configure: ${err}" PARENT_SCOPE)
    endif()
  elseif(result EQUAL 0)
    set(failures "${failures}\n${name}: configured although a dependency points the wrong way" PARENT_SCOPE)
  elseif(NOT said MATCHES "${expected}")
    set(failures "${failures}\n${name}: stopped without saying \"${expected}\": ${err}" PARENT_SCOPE)
  endif()
endfunction()

set(deps_platform "")
set(deps_backends/localdb lab_platform)
set(deps_lab/shared lab_platform)
set(deps_lab/pricing lab_lab_shared)
set(deps_lab/shell lab_lab_shared lab_lab_pricing)
check_case(right_way "")

set(deps_lab/pricing lab_lab_shared lab_lab_shell)
check_case(later_folder "uses lab_lab_shell, which is not built before it")

set(deps_lab/pricing lab_lab_shared)
set(deps_lab/shell lab_lab_shared lab_backends_localdb)
check_case(lab_on_backends "lab/ does not depend on backends/")

set(deps_lab/shell lab_lab_shared)
set(deps_backends/localdb lab_platform lab_lab_shared)
check_case(backends_on_lab "not built before it")

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
