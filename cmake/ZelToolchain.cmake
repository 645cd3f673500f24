# Compiler, linker and cache settings shared by every target.

find_program(ZEL_CCACHE ccache)
if(ZEL_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER ${ZEL_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${ZEL_CCACHE})
endif()

# mold links fastest; lld is the fallback.
find_program(ZEL_MOLD mold)
find_program(ZEL_LLD ld.lld)
if(ZEL_MOLD)
  add_link_options(-fuse-ld=mold)
elseif(ZEL_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# -pthread everywhere, so that the shared precompiled headers stay valid for
# targets that link threads.
add_compile_options(-pthread -Wall -Wextra -Wno-missing-field-initializers)
if(ZEL_TESTS)
  # The app's tests share one link of its code, a shared library
  # (zel_share_link), so every object is position-independent: the same
  # flag everywhere keeps the precompiled headers valid for every target.
  add_compile_options(-fPIC)
endif()
add_link_options(-pthread)
if(CMAKE_BUILD_TYPE STREQUAL "Debug")
  # Line tables are enough for backtraces and keep objects small.
  add_compile_options(-g1 -O0)
endif()

if(ZEL_FUZZ)
  # Every library instrumented for coverage; the fuzz programs add libFuzzer's main.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
elseif(ZEL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Unity builds in batches; file-scope names must stay distinct across files.
# Sixteen files a batch: each batch parses its headers and emits their inline
# code once, which is most of what a file costs to compile.
set(ZEL_UNITY_BATCH 16)
set(CMAKE_UNITY_BUILD ON)
set(CMAKE_UNITY_BUILD_BATCH_SIZE ${ZEL_UNITY_BATCH})
