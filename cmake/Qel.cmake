# Shared build rules: one library target per folder, its tests beside it.
#
#   qel_library(NAME <target> [STATIC|SHARED] [DEPS ...] [PRIVATE_DEPS ...] [EXCLUDE files]
#               [SUBDIRS folders])
#     Builds every .cpp of the calling folder (not tests/, not fuzz/) and of the SUBDIRS it
#     names (a library grouped in folders) into <target>, a shared library unless STATIC is
#     given: classes register themselves with their registries from static initialisers,
#     which a static archive would drop when nothing names the object file.
#   qel_tests(NAME <exe> [DEPS ...])
#     Builds tests/*.cpp of the calling folder into one GoogleTest program, run by CTest;
#     QEL_TEST_DATA names the folder's tests/data.
#   qel_fuzz(NAME <name> SOURCE <file> CORPUS <dir> DEPS ...)
#     The fuzz entry point built twice: as a CTest test that replays the seed corpus
#     (always), and as a libFuzzer binary when QEL_FUZZ is on.

# Every test's labels, which pick the sanitizer runs that take it (cmake/TestLabels.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/TestLabels.cmake)

set(QEL_WARNINGS -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)
# The tree compiles with GCC; a plain build may use clang instead (QEL_COMPILER=clang in
# scripts/common.sh), held to GCC's warnings. These are the ones clang's -Wall and -Wextra add that
# GCC's do not: a lambda's unused capture, a class declared once as struct (which matters to
# another platform's ABI only), a member function hiding its base's overloads, a private
# field no code reads yet, override written on some members only, a test's deliberate
# self-assignment, and typeid of an expression that calls a function.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  list(APPEND QEL_WARNINGS -Wno-unused-lambda-capture -Wno-mismatched-tags -Wno-overloaded-virtual
       -Wno-unused-private-field -Wno-inconsistent-missing-override -Wno-self-assign-overloaded
       -Wno-potentially-evaluated-expression)
endif()
if(QEL_WERROR)
  list(APPEND QEL_WARNINGS -Werror)
endif()

# A library's calls to its own functions go to its own definitions: nothing replaces them
# from outside, so the compiler may inline them (a race step calls many small steps of the
# cars, their graphics and their drivers across each library's files).
add_compile_options(-fno-semantic-interposition)

# Sanitizer builds (each in a build folder of its own, see scripts/common.sh): every target,
# tests and fuzz corpus replays included, is instrumented, and the first report ends the
# program. AddressSanitizer with UndefinedBehaviorSanitizer builds unoptimised: at -O1 its
# checks make the compiler take about twice as long, and most tests run quickly either way
# (the libraries the long program runs spend their time in are the exception, below);
# ThreadSanitizer needs -O1 to run at a usable speed and compiles fast with it. Line tables
# (-g1) put file and line in every report.
set(QEL_SANITIZE "" CACHE STRING "Sanitizer build: address (with undefined behaviour and leaks) or thread")
set_property(CACHE QEL_SANITIZE PROPERTY STRINGS "" address thread)
if(QEL_SANITIZE STREQUAL "address")
  set(_qel_sanitize -fsanitize=address,undefined -fno-sanitize-recover=all)
  set(_qel_sanitize_opt -O0)
elseif(QEL_SANITIZE STREQUAL "thread")
  set(_qel_sanitize -fsanitize=thread)
  set(_qel_sanitize_opt -O1)
elseif(NOT QEL_SANITIZE STREQUAL "")
  message(FATAL_ERROR "QEL_SANITIZE is address or thread, not '${QEL_SANITIZE}'")
endif()
if(_qel_sanitize)
  if(QEL_FUZZ)
    message(FATAL_ERROR "QEL_FUZZ brings its own AddressSanitizer: build it without QEL_SANITIZE")
  endif()
  add_compile_options(${_qel_sanitize} ${_qel_sanitize_opt} -g1 -fno-omit-frame-pointer)
  add_link_options(${_qel_sanitize})
endif()

# Test programs and corpus replays of the plain build compile unoptimised: the libraries
# they drive keep the release optimisation, and optimising the test code itself took a third
# of each test file's compile, the largest share of the CI build. Benchmarks stay at -O2.
set(_qel_test_opt)
if(NOT _qel_sanitize AND CMAKE_BUILD_TYPE STREQUAL "Release")
  set(_qel_test_opt -O0)
endif()
# GCC collects its own garbage whenever its heap has grown by a share since the last
# collection, the first time at 128 MB. A test program's unity batch grows to 700 to 900 MB,
# and its collections took 9 % of its compile; from a first collection at 512 MB it collects
# once or twice, compiles in a tenth less time and peaks about 100 MB higher, and the objects
# are byte for byte the same. A benchmark's file (300 to 450 MB) compiles in 5 to 13 % less.
# Every program takes it (qel_collect_late_in_programs, below); the optimised library
# batches gained 1 to 4 % for 250 to 550 MB more at their peak (the database's 1.2 GB), so
# they keep the default.
set(_qel_test_collect)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(_qel_test_collect --param=ggc-min-heapsize=524288)
endif()
list(APPEND _qel_test_opt ${_qel_test_collect})
# Sets OUT to every target of the build, each folder's in turn from the top, once every folder
# has been read (called deferred).
function(qel_every_target OUT)
  set(_all)
  set(_dirs ${PROJECT_SOURCE_DIR})
  while(_dirs)
    list(POP_FRONT _dirs _dir)
    get_property(_subdirs DIRECTORY ${_dir} PROPERTY SUBDIRECTORIES)
    list(APPEND _dirs ${_subdirs})
    get_property(_targets DIRECTORY ${_dir} PROPERTY BUILDSYSTEM_TARGETS)
    list(APPEND _all ${_targets})
  endwhile()
  set(${OUT} ${_all} PARENT_SCOPE)
endfunction()

# Every program of the build (test programs, corpus replays, benchmarks, tools, the game),
# when every folder has been read.
function(qel_collect_late_in_programs)
  if(NOT _qel_test_collect)
    return()
  endif()
  qel_every_target(_targets)
  foreach(_t IN LISTS _targets)
    get_target_property(_type ${_t} TYPE)
    if(_type STREQUAL "EXECUTABLE")
      target_compile_options(${_t} PRIVATE ${_qel_test_collect})
    endif()
  endforeach()
endfunction()
cmake_language(DEFER CALL qel_collect_late_in_programs)

# Fuzzing builds instrument every library for coverage and AddressSanitizer, not only the
# entry points, so that the fuzzer sees the parsers it is feeding.
if(QEL_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address)
  # Every fuzz binary, built by one target (scripts/fuzz_build.sh compiles it in CI).
  add_custom_target(qel_fuzzers)
  # Each fuzz binary's name and seed corpus, a line each, for scripts/fuzz_run.sh.
  file(WRITE ${CMAKE_BINARY_DIR}/fuzz_targets.txt "")
endif()

# A unity build compiles each library and each test program as one batch of all its files (0):
# every batch reads the same headers again and compiles again every inline function and
# template its files share, which at a batch of 32 files was a fifth of a library's compile.
# The files' helpers, fixtures and constants in nameless namespaces carry their file's subject
# in their names so that they do not clash in one batch.
set(QEL_UNITY_LIBRARY_BATCH 0 CACHE STRING "Files in a library's unity batch (0: all of them)")
set(QEL_UNITY_TEST_BATCH 0 CACHE STRING "Files in a test program's unity batch (0: all of them)")
# Test programs that keep batches of 32 files (none today).
set(QEL_UNITY_BATCHED_TESTS)

# Libraries whose benchmarks run as fast at -O1 as at -O2 compile at -O1 in the plain build,
# in about a third less time: the menu pages' data views and look-ups and the pages' creators
# (docs/build.md). The others measured lost 7 to 37 % of their benchmarks' speed at -O1 (the
# database's look-ups, the online screens and sessions, the standings pages, saves' codec,
# the content browser) and keep -O2 with every library not measured.
set(QEL_LIGHT_OPT_LIBRARIES dataviews menuviews registration)
set(_qel_light_opt)
if(NOT _qel_sanitize AND CMAKE_BUILD_TYPE STREQUAL "Release")
  set(_qel_light_opt -O1)
endif()

# Libraries the AddressSanitizer build compiles at -O1, every check of its kept: the ones the
# program's long runs spend their time in (a profile of a career's championship under the
# sanitizer: the run's report 17 %, the render device 12 %, the scene's sections 6 %, the
# engine base 5 %, much of it calls of one-line functions, each with its frame on the
# sanitizer's own stack, which -O1 folds into their callers). docs/build.md gives the cost and
# the gain.
set(QEL_ADDRESS_OPT_LIBRARIES flowreports EngineRender renderlib Engine)
set(_qel_address_opt)
if(QEL_SANITIZE STREQUAL "address")
  set(_qel_address_opt -O1)
endif()

function(qel_library)
  cmake_parse_arguments(Q "SHARED;STATIC" "NAME" "DEPS;PRIVATE_DEPS;EXCLUDE;SUBDIRS" ${ARGN})
  set(_globs ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  foreach(_d ${Q_SUBDIRS})
    list(APPEND _globs ${CMAKE_CURRENT_SOURCE_DIR}/${_d}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${_d}/*.c)
  endforeach()
  file(GLOB _src CONFIGURE_DEPENDS ${_globs})
  foreach(_x ${Q_EXCLUDE})
    list(REMOVE_ITEM _src ${CMAKE_CURRENT_SOURCE_DIR}/${_x})
  endforeach()
  if(Q_STATIC)
    add_library(${Q_NAME} STATIC ${_src})
  else()
    add_library(${Q_NAME} SHARED ${_src})
  endif()
  target_include_directories(${Q_NAME} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${Q_NAME} PRIVATE ${QEL_WARNINGS})
  if(Q_NAME IN_LIST QEL_LIGHT_OPT_LIBRARIES)
    target_compile_options(${Q_NAME} PRIVATE ${_qel_light_opt})
  endif()
  if(Q_NAME IN_LIST QEL_ADDRESS_OPT_LIBRARIES)
    target_compile_options(${Q_NAME} PRIVATE ${_qel_address_opt})
  endif()
  target_link_libraries(${Q_NAME} PUBLIC ${Q_DEPS} PRIVATE ${Q_PRIVATE_DEPS})
  if(QEL_UNITY)
    set_target_properties(${Q_NAME} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${QEL_UNITY_LIBRARY_BATCH})
  endif()
endfunction()

# Every test program reuses one precompiled header of GoogleTest and the standard headers
# most tests include: parsing them took about four seconds of each unity batch's compile.
# Built with the test programs' own options so that each of them can use it.
add_library(qel_test_pch OBJECT ${CMAKE_CURRENT_LIST_DIR}/TestPrecompiled.cpp)
target_compile_options(qel_test_pch PRIVATE ${QEL_WARNINGS} ${_qel_test_opt})
target_link_libraries(qel_test_pch PRIVATE GTest::gtest Threads::Threads)
# Compiled as the test programs are (position-independent executable code), or GCC refuses
# the header.
set_target_properties(qel_test_pch PROPERTIES POSITION_INDEPENDENT_CODE OFF)
target_compile_options(qel_test_pch PRIVATE -fPIE)
# clang stamps a precompiled header with its headers' times unless told not to, and ccache
# then could not hand it to another checkout.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set(_qel_pch_stamp "SHELL:-Xclang -fno-pch-timestamp")
endif()
target_compile_options(qel_test_pch PRIVATE ${_qel_pch_stamp})
target_precompile_headers(qel_test_pch PRIVATE
  <gtest/gtest.h> <algorithm> <atomic> <chrono> <cmath> <cstring> <filesystem> <fstream>
  <functional> <map> <memory> <set> <string> <thread> <vector>)

# The test programs' own warning switches (below; -Wno-subobject-linkage is GCC's alone).
set(_qel_test_warnings -Wno-dangling-else)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND _qel_test_warnings -Wno-subobject-linkage)
endif()

# WHOLE_DISK: the tests read and write files anywhere, the whole disk being their
# installation folder (cmake/WholeDiskRoot.cpp).
function(qel_tests)
  cmake_parse_arguments(Q "WHOLE_DISK" "NAME" "DEPS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(Q_WHOLE_DISK)
    list(APPEND _src ${PROJECT_SOURCE_DIR}/cmake/WholeDiskRoot.cpp)
  endif()
  add_executable(${Q_NAME} ${_src})
  # GoogleTest's assertion macros are an if-else of their own (an assertion under a bare if
  # reads as a dangling else), and a unity batch makes every test file but the first an
  # included one, whose fixtures in anonymous namespaces GCC then reports.
  target_compile_options(${Q_NAME} PRIVATE ${QEL_WARNINGS} ${_qel_test_opt} ${_qel_test_warnings})
  target_link_libraries(${Q_NAME} PRIVATE ${Q_DEPS} GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads)
  target_compile_definitions(${Q_NAME} PRIVATE QEL_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/tests/data"
                                               QEL_BINARY_DIR="${PROJECT_BINARY_DIR}")
  target_precompile_headers(${Q_NAME} REUSE_FROM qel_test_pch)
  if(QEL_UNITY)
    set(_batch ${QEL_UNITY_TEST_BATCH})
    if(Q_NAME IN_LIST QEL_UNITY_BATCHED_TESTS)
      set(_batch 32)
    endif()
    set_target_properties(${Q_NAME} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${_batch})
  endif()
  add_test(NAME ${Q_NAME} COMMAND ${Q_NAME} --gtest_brief=1)
  set_tests_properties(${Q_NAME} PROPERTIES TIMEOUT 600)
endfunction()

# The other programs and libraries of several files (the tools, the sample's loader, the
# program's window checks) build as one batch each as well, when every folder has been read:
# those made with add_executable or add_library directly rather than by the functions above.
function(qel_unity_other_targets)
  if(NOT QEL_UNITY)
    return()
  endif()
  qel_every_target(_targets)
  foreach(_t IN LISTS _targets)
    get_target_property(_type ${_t} TYPE)
    get_target_property(_unity ${_t} UNITY_BUILD)
    if(_unity OR NOT _type MATCHES "^(EXECUTABLE|SHARED_LIBRARY|STATIC_LIBRARY)$")
      continue()
    endif()
    get_target_property(_sources ${_t} SOURCES)
    list(FILTER _sources INCLUDE REGEX "\\.cpp$")
    list(LENGTH _sources _count)
    if(_count GREATER 1)
      set_target_properties(${_t} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 0)
    endif()
  endforeach()
endfunction()

# The fuzz entry point is a plain function `LLVMFuzzerTestOneInput`; the replay driver feeds
# it every file of the seed corpus so that CI exercises the same code without clang.
# The replay driver is compiled once and linked into every replay program.
add_library(qel_fuzz_replay_main OBJECT ${CMAKE_CURRENT_LIST_DIR}/FuzzReplayMain.cpp)
target_compile_options(qel_fuzz_replay_main PRIVATE ${QEL_WARNINGS} ${_qel_test_opt})
target_include_directories(qel_fuzz_replay_main PRIVATE ${PROJECT_SOURCE_DIR})
# The replay programs' entry points reuse this precompiled header of the standard headers,
# built with their options (unoptimised in the plain build, position-independent
# executable code), as the test programs reuse theirs; it holds no GoogleTest, which
# they do not link.
set_target_properties(qel_fuzz_replay_main PROPERTIES POSITION_INDEPENDENT_CODE OFF)
target_compile_options(qel_fuzz_replay_main PRIVATE -fPIE)
target_compile_options(qel_fuzz_replay_main PRIVATE ${_qel_pch_stamp})
target_precompile_headers(qel_fuzz_replay_main PRIVATE
  <algorithm> <cmath> <cstdint> <cstdio> <cstdlib> <cstring> <filesystem> <fstream>
  <functional> <map> <memory> <string> <string_view> <vector>)

# A fuzz target: its entry point's file (SOURCE), its seed corpus, the libraries it drives
# (DEPS), other files it is built with (SOURCES: a library's test set-up) and its own compile
# definitions (DEFINITIONS, NAME="value"). Its corpus replays as the test NAME_corpus, run by
# the folder's replay program (libs/iolib's libs_iolib_replay NAME CORPUS): every fuzz target of a folder is
# replayed by one program, made when the folder has been read (qel_fuzz_replay_batch), which
# compiles their entry points as one batch, each under a name of its own
# (cmake/FuzzReplayTargets.h); the libFuzzer build makes a fuzzer of each, alone, but of those
# marked REPLAY_ONLY (the replay programs' own check, cmake/tests/fuzzreplay).
# The replay program of the folder being read: its path in the checkout, "_" for "/".
function(_qel_fuzz_replay_program OUT)
  file(RELATIVE_PATH _path ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" _path "${_path}")
  set(${OUT} ${_path}_replay PARENT_SCOPE)
endfunction()

# Its source, made by qel_fuzz_replay_batch: unity_ in its name so that the scan of the unity
# batches' file-internal names reads it.
function(_qel_fuzz_replay_source OUT)
  _qel_fuzz_replay_program(_replay)
  set(${OUT} ${CMAKE_CURRENT_BINARY_DIR}/fuzz_replay/unity_${_replay}_cxx.cxx PARENT_SCOPE)
endfunction()

function(qel_fuzz)
  cmake_parse_arguments(Q "REPLAY_ONLY" "NAME;SOURCE;CORPUS" "DEPS;SOURCES;DEFINITIONS" ${ARGN})
  _qel_fuzz_replay_program(_replay)
  get_property(_targets DIRECTORY PROPERTY QEL_FUZZ_REPLAY_TARGETS)
  if(NOT _targets)
    # The program is there from the folder's first target on, so that each test naming it
    # finds it (cmake/TestLabels.cmake builds the programs a label's tests name); its source
    # is written when the folder has been read.
    _qel_fuzz_replay_source(_source)
    add_executable(${_replay} ${_source} $<TARGET_OBJECTS:qel_fuzz_replay_main>)
    target_include_directories(${_replay} PRIVATE ${PROJECT_SOURCE_DIR})
    target_compile_options(${_replay} PRIVATE ${QEL_WARNINGS} ${_qel_test_opt})
    target_precompile_headers(${_replay} REUSE_FROM qel_fuzz_replay_main)
    cmake_language(DEFER CALL qel_fuzz_replay_batch)
  endif()
  target_link_libraries(${_replay} PRIVATE ${Q_DEPS})
  set_property(DIRECTORY APPEND PROPERTY QEL_FUZZ_REPLAY_TARGETS ${Q_NAME})
  foreach(_k SOURCE SOURCES DEFINITIONS)
    set_property(DIRECTORY PROPERTY QEL_FUZZ_${Q_NAME}_${_k} "${Q_${_k}}")
  endforeach()
  add_test(NAME ${Q_NAME}_corpus COMMAND ${_replay} ${Q_NAME} ${Q_CORPUS})
  if(QEL_FUZZ AND NOT Q_REPLAY_ONLY)
    add_executable(${Q_NAME}_fuzz ${Q_SOURCE} ${Q_SOURCES})
    target_link_libraries(${Q_NAME}_fuzz PRIVATE ${Q_DEPS})
    target_compile_definitions(${Q_NAME}_fuzz PRIVATE ${Q_DEFINITIONS})
    target_compile_options(${Q_NAME}_fuzz PRIVATE -fsanitize=fuzzer,address)
    target_link_options(${Q_NAME}_fuzz PRIVATE -fsanitize=fuzzer,address)
    add_dependencies(qel_fuzzers ${Q_NAME}_fuzz)
    file(APPEND ${CMAKE_BINARY_DIR}/fuzz_targets.txt "${Q_NAME}_fuzz ${Q_CORPUS}\n")
  endif()
endfunction()

# The source of the replay program of a folder's fuzz targets (deferred to the folder's end by
# qel_fuzz): one batch of their entry points, each taken with its own definitions and renamed after its
# target, and the table that the replay driver looks the named target up in. A program a
# folder rather than one a target: each target's own entry point compiled alone parsed the
# library's headers again, and each was linked on its own.
function(qel_fuzz_replay_batch)
  _qel_fuzz_replay_source(_source)
  get_property(_targets DIRECTORY PROPERTY QEL_FUZZ_REPLAY_TARGETS)
  set(_support)
  set(_entries)
  set(_table)
  foreach(_t IN LISTS _targets)
    foreach(_k SOURCE SOURCES DEFINITIONS)
      get_property(_${_k} DIRECTORY PROPERTY QEL_FUZZ_${_t}_${_k})
    endforeach()
    foreach(_s IN LISTS _SOURCES)
      if(NOT _s IN_LIST _support)
        list(APPEND _support ${_s})
      endif()
    endforeach()
    string(APPEND _entries "\n// ${_t}\n#define LLVMFuzzerTestOneInput QelFuzzReplayEntry_${_t}\n")
    set(_undefs "#undef LLVMFuzzerTestOneInput\n")
    foreach(_def IN LISTS _DEFINITIONS)
      if(NOT _def MATCHES "^([A-Za-z_][A-Za-z0-9_]*)=(.*)$")
        message(FATAL_ERROR "qel_fuzz(${_t}): definition ${_def} is not NAME=value")
      endif()
      string(APPEND _entries "#define ${CMAKE_MATCH_1} ${CMAKE_MATCH_2}\n")
      string(APPEND _undefs "#undef ${CMAKE_MATCH_1}\n")
    endforeach()
    string(APPEND _entries "#include \"${_SOURCE}\"\n${_undefs}")
    string(APPEND _table "    {\"${_t}\", &QelFuzzReplayEntry_${_t}},\n")
  endforeach()
  set(_text "// Made by the build (qel_fuzz_replay_batch in cmake/Qel.cmake): the entry points of\n")
  string(APPEND _text "// the fuzz targets ${_targets} replayed by one program.\n")
  string(APPEND _text "#include \"cmake/FuzzReplayTargets.h\"\n")
  # The files the targets share from the library's tests, once, ahead of the entry points.
  foreach(_s IN LISTS _support)
    string(APPEND _text "#include \"${_s}\"\n")
  endforeach()
  string(APPEND _text "${_entries}\nconst QelFuzzReplayTarget kQelFuzzReplayTargets[] = {\n${_table}};\n")
  string(APPEND _text "const size_t kQelFuzzReplayTargetCount = std::size(kQelFuzzReplayTargets);\n")
  file(GENERATE OUTPUT ${_source} CONTENT "${_text}")
endfunction()

# A benchmark program: its files, the libraries it links (DEPS), its own compile definitions
# (DEFINITIONS, NAME="value"), the targets it needs built first (NEEDS) and the area whose
# batch compiles it (AREA). The programs are made by qel_bench_batches once every fragment
# has declared its own.
function(qel_bench)
  cmake_parse_arguments(Q "" "NAME;AREA" "SOURCES;DEPS;DEFINITIONS;NEEDS" ${ARGN})
  if(NOT Q_AREA)
    message(FATAL_ERROR "qel_bench(${Q_NAME}): no AREA")
  endif()
  set_property(GLOBAL APPEND PROPERTY QEL_BENCH_PROGRAMS ${Q_NAME})
  foreach(_k AREA SOURCES DEPS DEFINITIONS NEEDS)
    set_property(GLOBAL PROPERTY QEL_BENCH_${Q_NAME}_${_k} "${Q_${_k}}")
  endforeach()
endfunction()

# The benchmark programs of one area compile as one batch, one program (benchmarks_AREA):
# each program's file alone spent most of its compile on the headers the area's files share
# (Google Benchmark's, the standard library's, the engine's). The batch's source, made here,
# takes each program's files in turn with the program's own definitions, its `main` under a
# name of its own and its benchmarks held for it (bench/BenchPrograms.h); each program's name
# is a link to the batch in the programs' folder, and the batch run under that name runs that
# program alone, as its own main would. Without unity builds every program is a batch of its
# own, under its own name. SUPPORT: the batch's other files (bench_support).
function(qel_bench_batches SUPPORT)
  find_package(benchmark REQUIRED)
  get_property(_programs GLOBAL PROPERTY QEL_BENCH_PROGRAMS)
  set(_batches)
  foreach(_p IN LISTS _programs)
    if(QEL_UNITY)
      get_property(_area GLOBAL PROPERTY QEL_BENCH_${_p}_AREA)
      set(_b benchmarks_${_area})
    else()
      set(_b ${_p})
    endif()
    if(NOT _b IN_LIST _batches)
      list(APPEND _batches ${_b})
      set(_members_${_b})
    endif()
    list(APPEND _members_${_b} ${_p})
  endforeach()
  foreach(_b IN LISTS _batches)
    set(_support)
    set(_deps)
    set(_needs)
    set(_text "// Made by the build (qel_bench_batches in cmake/Qel.cmake): the benchmark programs\n")
    string(APPEND _text "// ${_members_${_b}} compiled as one.\n#include \"bench/BenchPrograms.h\"\n")
    set(_programs_text)
    foreach(_p IN LISTS _members_${_b})
      get_property(_sources GLOBAL PROPERTY QEL_BENCH_${_p}_SOURCES)
      get_property(_d GLOBAL PROPERTY QEL_BENCH_${_p}_DEPS)
      get_property(_n GLOBAL PROPERTY QEL_BENCH_${_p}_NEEDS)
      get_property(_defs GLOBAL PROPERTY QEL_BENCH_${_p}_DEFINITIONS)
      list(APPEND _deps ${_d})
      list(APPEND _needs ${_n})
      string(APPEND _programs_text "\n// ${_p}\n#define RegisterBenchmarkInternal(bench) QelBenchHoldFor(\"${_p}\", bench)\n")
      string(APPEND _programs_text "#define main QelBenchMain_${_p}\n")
      set(_undefs "#undef main\n#undef RegisterBenchmarkInternal\n")
      foreach(_def IN LISTS _defs)
        if(NOT _def MATCHES "^([A-Za-z_][A-Za-z0-9_]*)=(.*)$")
          message(FATAL_ERROR "qel_bench(${_p}): definition ${_def} is not NAME=value")
        endif()
        string(APPEND _programs_text "#define ${CMAKE_MATCH_1} ${CMAKE_MATCH_2}\n")
        string(APPEND _undefs "#undef ${CMAKE_MATCH_1}\n")
      endforeach()
      foreach(_s IN LISTS _sources)
        if(_s MATCHES "^${PROJECT_SOURCE_DIR}/bench/")
          string(APPEND _programs_text "#include \"${_s}\"\n")
        elseif(NOT _s IN_LIST _support)
          list(APPEND _support ${_s})
        endif()
      endforeach()
      string(APPEND _programs_text "${_undefs}")
      string(APPEND _table "    {\"${_p}\", &QelBenchMain_${_p}},\n")
    endforeach()
    # The files the programs share from the libraries' tests, once, ahead of the programs.
    foreach(_s IN LISTS _support)
      string(APPEND _text "#include \"${_s}\"\n")
    endforeach()
    string(APPEND _text "${_programs_text}\nnamespace {\nconst QelBench::Program kQelBenchBatchPrograms[] = {\n${_table}};\n}\n")
    string(APPEND _text "\nint main(int argc, char** argv)\n{\n")
    string(APPEND _text "    return QelBench::RunBatch(\"${_b}\", kQelBenchBatchPrograms, std::size(kQelBenchBatchPrograms), argc, argv);\n}\n")
    set(_table)
    # unity_ in its name so that the scan of the unity batches' file-internal names reads it.
    set(_source ${CMAKE_CURRENT_BINARY_DIR}/batches/unity_${_b}_cxx.cxx)
    file(GENERATE OUTPUT ${_source} CONTENT "${_text}")
    add_executable(${_b} ${_source})
    set_source_files_properties(${_source} PROPERTIES OBJECT_DEPENDS "${_support}")
    list(REMOVE_DUPLICATES _deps)
    target_link_libraries(${_b} PRIVATE ${_deps} ${SUPPORT} benchmark::benchmark Threads::Threads)
    target_compile_options(${_b} PRIVATE ${QEL_WARNINGS})
    # The checkout, for benchmarks that read the sample installation's sources (__FILE__ is
    # relative to the build folder under ccache's base directory).
    target_compile_definitions(${_b} PRIVATE QEL_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    if(_needs)
      add_dependencies(${_b} ${_needs})
    endif()
    if(QEL_UNITY)
      foreach(_p IN LISTS _members_${_b})
        add_custom_command(TARGET ${_b} POST_BUILD
                           COMMAND ${CMAKE_COMMAND} -E create_symlink $<TARGET_FILE_NAME:${_b}> $<TARGET_FILE_DIR:${_b}>/${_p})
      endforeach()
    endif()
  endforeach()
endfunction()

# Adds every direct subfolder that has a CMakeLists.txt, in name order, so that a new
# library folder joins the build without editing its parent.
macro(qel_add_subdirs)
  file(GLOB _qel_children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  list(SORT _qel_children)
  foreach(_c ${_qel_children})
    get_filename_component(_d ${_c} DIRECTORY)
    add_subdirectory(${_d})
  endforeach()
endmacro()

# Tests that run their program on a virtual X server (cmake/OnVirtualDisplay.sh) each get a
# server of their own, so several may run at once; but each draws with Mesa's software
# rasteriser on every core and some wait on wall-clock time, so at most
# QEL_VIRTUAL_DISPLAYS of them run together. Each test takes one of that many locks in
# turn, in the order the tests are added; with ALONE, each of the tests named takes all of
# them (the runs that drive the window with real input and give the game seconds of the
# wall clock to answer). Under ThreadSanitizer they run one at a time: with several at once
# the rasterizer's worker threads relock a mutex it has destroyed, which stops the
# sanitizer's own deadlock detector.
if(QEL_SANITIZE STREQUAL "thread")
  set(_qel_displays 1)
else()
  set(_qel_displays 3)
endif()
set(QEL_VIRTUAL_DISPLAYS ${_qel_displays} CACHE STRING "How many virtual-display tests may run at once")
function(qel_on_virtual_display)
  cmake_parse_arguments(Q "ALONE" "" "" ${ARGN})
  get_property(_next GLOBAL PROPERTY QEL_VIRTUAL_DISPLAY_NEXT)
  if(NOT _next)
    set(_next 0)
  endif()
  set(_all "")
  math(EXPR _last "${QEL_VIRTUAL_DISPLAYS} - 1")
  foreach(_slot RANGE ${_last})
    list(APPEND _all virtual_display_${_slot})
  endforeach()
  foreach(_test IN LISTS Q_UNPARSED_ARGUMENTS)
    if(Q_ALONE)
      set_tests_properties(${_test} PROPERTIES RESOURCE_LOCK "${_all}")
    else()
      math(EXPR _slot "${_next} % ${QEL_VIRTUAL_DISPLAYS}")
      set_tests_properties(${_test} PROPERTIES RESOURCE_LOCK virtual_display_${_slot})
      math(EXPR _next "${_next} + 1")
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY QEL_VIRTUAL_DISPLAY_NEXT ${_next})
endfunction()
