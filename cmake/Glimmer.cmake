# Helpers shared by every folder's CMakeLists.txt.

# Adds each named folder (relative to the current one) that has a CMakeLists.txt.
function(glimmer_add_subdirectories)
  foreach(dir ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# Adds every direct subfolder of the current folder that has a CMakeLists.txt.
function(glimmer_add_all_subdirectories)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# Warnings for our own code: on, and errors.
function(glimmer_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Werror)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # -Wrestrict misfires inside libstdc++'s std::string at -O2 and above (GCC 12).
    target_compile_options(${target} PRIVATE -Wshadow=local -Wno-restrict)
  endif()
endfunction()

# glimmer_collect_sources(<out> [<dir>...])
# Every .cpp below the given folders (default: the current folder).
function(glimmer_collect_sources out)
  set(dirs ${ARGN})
  if(NOT dirs)
    set(dirs ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  set(sources)
  foreach(dir ${dirs})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# glimmer_add_library(<name> [DIRS <dir>...] [DEPS <target>...] [INCLUDE <dir>])
# A static library of every .cpp below the given folders (default: the current folder).
# INCLUDE is the include root that users write their #include paths from.
function(glimmer_add_library name)
  cmake_parse_arguments(ARG "" "INCLUDE" "DIRS;DEPS" ${ARGN})
  glimmer_collect_sources(sources ${ARG_DIRS})
  add_library(${name} STATIC ${sources})
  if(ARG_INCLUDE)
    target_include_directories(${name} PUBLIC ${ARG_INCLUDE})
  endif()
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  glimmer_warnings(${name})
endfunction()

# glimmer_add_test(<name> [DIRS <dir>...] [DEPS <target>...])
# A GoogleTest executable of every .cpp below the given folders, its tests registered with CTest.
function(glimmer_add_test name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS" ${ARGN})
  glimmer_collect_sources(sources ${ARG_DIRS})
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE GLIMMER_DATA_DIR="${GLIMMER_DATA_DIR}"
                                              GLIMMER_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  glimmer_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endfunction()

# glimmer_add_benchmark(<name> SOURCES <file>... DEPS <target>...)
function(glimmer_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  target_compile_definitions(${name} PRIVATE GLIMMER_DATA_DIR="${GLIMMER_DATA_DIR}")
  glimmer_warnings(${name})
endfunction()

# glimmer_add_fuzzer(<name> SOURCES <file>... DEPS <target>... CORPUS <dir>)
# With GLIMMER_FUZZ (clang) a libFuzzer binary; otherwise the same target linked to a replay driver
# that runs it over every file of its corpus, registered as a test.
function(glimmer_add_fuzzer name)
  cmake_parse_arguments(ARG "" "CORPUS" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  glimmer_warnings(${name})
  if(GLIMMER_FUZZ)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  else()
    target_sources(${name} PRIVATE ${CMAKE_SOURCE_DIR}/fuzz/ReplayDriver.cpp)
    add_test(NAME ${name}.replay COMMAND ${name} ${ARG_CORPUS})
  endif()
endfunction()
