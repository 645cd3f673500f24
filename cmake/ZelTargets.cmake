# Helpers for declaring libraries, programs and tests the same way everywhere.

# zel_library(NAME DIR [DEPS ...] [PRIVATE_DEPS ...])
# Sources are every .cpp under DIR/src; public headers live in DIR/include.
function(zel_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include
                                      PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  zel_use_pch(${name})
endfunction()

# zel_test(NAME [DEPS ...]): one test executable from every .cpp in tests/,
# registered with CTest as a single entry.
function(zel_test name)
  zel_test_dir(${name} ${CMAKE_CURRENT_SOURCE_DIR} ${ARGN})
endfunction()

# zel_test_dir(NAME DIR [DEPS ...]): the same for the tests/ folder of DIR.
function(zel_test_dir name dir)
  if(NOT ZEL_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/tests/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} zel_testing)
  add_dependencies(${name} zel_resources)
  target_include_directories(${name} PRIVATE ${dir}/tests)
  zel_use_pch(${name})
  # No environment of ctest's own: a test finds the bundle, the build's
  # programs and the source tree from its place, so it runs the same from
  # any folder (ns/testing/Fixture.h).
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES TIMEOUT 600)
endfunction()

# zel_bench(NAME SOURCES... DEPS ...)
function(zel_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  set_target_properties(${name} PROPERTIES UNITY_BUILD OFF)
endfunction()

function(zel_use_pch target)
  target_precompile_headers(${target} REUSE_FROM zel_pch)
endfunction()

set(ZEL_RESOURCES_DIR ${CMAKE_BINARY_DIR}/resources)
