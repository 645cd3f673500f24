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

# The targets TARGET stands on, TARGET first: the libraries it links and
# those they pass on (the headers it compiles with); with LINK_ONLY also
# those they link only (its whole link).
function(zel_closure target out)
  cmake_parse_arguments(ARG "LINK_ONLY" "" "" ${ARGN})
  set(todo ${target})
  set(seen)
  while(todo)
    list(POP_FRONT todo item)
    if(ARG_LINK_ONLY)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
    endif()
    if(item MATCHES "^\\$<" OR NOT TARGET ${item})
      continue()
    endif()
    get_target_property(real ${item} ALIASED_TARGET)
    if(real)
      set(item ${real})
    endif()
    if(item IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${item})
    if(item STREQUAL target)
      get_target_property(next ${item} LINK_LIBRARIES)
    else()
      get_target_property(next ${item} INTERFACE_LINK_LIBRARIES)
    endif()
    if(next)
      list(APPEND todo ${next})
    endif()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

function(zel_assign_pch)
  get_property(targets GLOBAL PROPERTY ZEL_PCH_TARGETS)
  foreach(target IN LISTS targets)
    zel_closure(${target} closure)
    list(REMOVE_AT closure 0)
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

# The static libraries of TARGET's whole link (TARGET too, when it is one).
function(zel_static_closure target out)
  zel_closure(${target} closure LINK_ONLY)
  set(statics)
  foreach(item IN LISTS closure)
    get_target_property(type ${item} TYPE)
    if(type STREQUAL "STATIC_LIBRARY")
      list(APPEND statics ${item})
    endif()
  endforeach()
  set(${out} ${statics} PARENT_SCOPE)
endfunction()

# zel_share_link(NAME ROOTS ... USERS ...): one shared library NAME holding
# the whole of every static library the ROOTS stand on, linked once; each of
# the USERS links it first, so that its linker takes that code from NAME and
# copies none of it in. A user linking a static library that NAME does not
# hold is refused: it would carry a second copy of that library (and second
# singletons). Position-independent code throughout (ZelToolchain.cmake).
function(zel_share_link name)
  cmake_parse_arguments(ARG "" "" "ROOTS;USERS" ${ARGN})
  set(statics)
  foreach(root IN LISTS ARG_ROOTS)
    zel_static_closure(${root} libs)
    list(APPEND statics ${libs})
  endforeach()
  list(REMOVE_DUPLICATES statics)
  set(source ${CMAKE_BINARY_DIR}/${name}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "// The code the users of ${name} share, in one link.\n")
  add_library(${name} SHARED ${source})
  set(archives)
  foreach(lib IN LISTS statics)
    list(APPEND archives "$<TARGET_FILE:${lib}>")
  endforeach()
  target_link_options(${name} PRIVATE "LINKER:--whole-archive" ${archives} "LINKER:--no-whole-archive")
  # The order of the build, and the system libraries the archives call.
  target_link_libraries(${name} PRIVATE ${ARG_ROOTS})
  foreach(user IN LISTS ARG_USERS)
    zel_static_closure(${user} libs)
    foreach(lib IN LISTS libs)
      if(NOT lib IN_LIST statics)
        message(FATAL_ERROR "${user} links ${lib}, which ${name} does not hold: add it to ${name}'s roots")
      endif()
    endforeach()
    get_target_property(direct ${user} LINK_LIBRARIES)
    set_property(TARGET ${user} PROPERTY LINK_LIBRARIES ${name} ${direct})
  endforeach()
endfunction()

set(ZEL_RESOURCES_DIR ${CMAKE_BINARY_DIR}/resources)
