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

# zel_test_dir(NAME DIR [DEPS ...] [EXCLUDE REGEX]): the same for the tests/
# folder of DIR, less the sources that match EXCLUDE (built into a library).
function(zel_test_dir name dir)
  if(NOT ZEL_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "EXCLUDE" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/tests/*.cpp)
  if(ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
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

# A target takes the precompiled header of its tier (cmake/pch): with the
# view headers when it builds on UIKit, with GoogleTest when it is a test.
# The tier follows from the libraries the target links, so it is chosen
# once every target is declared (zel_assign_pch, at the end of the tree).
function(zel_use_pch target)
  set_property(GLOBAL APPEND PROPERTY ZEL_PCH_TARGETS ${target})
endfunction()

# The targets whose headers TARGET compiles with: the libraries it links and
# those they pass on, not those they link only.
function(zel_compile_closure target out)
  get_target_property(todo ${target} LINK_LIBRARIES)
  set(seen)
  while(todo)
    list(POP_FRONT todo item)
    if(item MATCHES "^\\$<" OR NOT TARGET ${item} OR item IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${item})
    get_target_property(next ${item} INTERFACE_LINK_LIBRARIES)
    if(next)
      list(APPEND todo ${next})
    endif()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

function(zel_assign_pch)
  get_property(targets GLOBAL PROPERTY ZEL_PCH_TARGETS)
  foreach(target IN LISTS targets)
    zel_compile_closure(${target} closure)
    set(test OFF)
    if(TARGET zel_pch_test AND zel_testing IN_LIST closure)
      set(test ON)
    endif()
    if(zel_uikit IN_LIST closure AND test)
      set(tier zel_pch_uitest)
    elseif(zel_uikit IN_LIST closure)
      set(tier zel_pch_ui)
    elseif(test)
      set(tier zel_pch_test)
    else()
      set(tier zel_pch)
    endif()
    target_precompile_headers(${target} REUSE_FROM ${tier})
  endforeach()
endfunction()

set(ZEL_RESOURCES_DIR ${CMAKE_BINARY_DIR}/resources)
