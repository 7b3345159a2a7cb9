# Build helpers shared by every folder of the tree.

function(zv_setup_quality_switches)
  if(ZV_ASAN)
    add_compile_options(-fsanitize=address -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address)
  endif()
  if(ZV_UBSAN)
    add_compile_options(-fsanitize=undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    add_link_options(-fsanitize=undefined)
  endif()
  if(ZV_TSAN)
    if(ZV_ASAN)
      message(FATAL_ERROR "ZV_TSAN and ZV_ASAN cannot be combined")
    endif()
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
  endif()
  if(ZV_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
      message(FATAL_ERROR "ZV_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link,address -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address)
  endif()
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    add_compile_options(-Wall -Wextra -Wno-unused-parameter)
  endif()
endfunction()

# zv_collect_sources(<out-var> <dir>): the .cpp and .h files of one folder (not its sub-folders),
# without the program entry point main.cpp.
function(zv_collect_sources out dir)
  file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h ${dir}/*.c ${dir}/*.ui)
  list(FILTER found EXCLUDE REGEX "/main\\.cpp$")
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# zv_add_library(<name> [DIR <dir>] [DEFINITIONS ...] [LINKS ...])
# One static library per folder; the folder's headers are included by their path from the repository root.
# A folder without sources yet becomes an interface library carrying its links.
function(zv_add_library name)
  cmake_parse_arguments(ARG "" "DIR" "DEFINITIONS;LINKS" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  zv_collect_sources(srcs ${ARG_DIR})
  set(has_cpp FALSE)
  foreach(s ${srcs})
    if(s MATCHES "\\.(cpp|c)$")
      set(has_cpp TRUE)
    endif()
  endforeach()
  if(has_cpp)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
    target_compile_definitions(${name} PUBLIC ${ARG_DEFINITIONS})
    target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
    target_compile_definitions(${name} INTERFACE ${ARG_DEFINITIONS})
    target_link_libraries(${name} INTERFACE ${ARG_LINKS})
  endif()
endfunction()

# zv_add_test(<name> [DIR <dir>] [PARALLEL] [GL] [ALONE <gtest filter>] [LINKS ...] [SOURCES ...])
# One GoogleTest program per library. Each program runs in its own output folder (the program folder
# holds the error file), and its cases run one after the other unless PARALLEL is given: cases that
# read the error file back must not race. GL suites run on the X server that scripts/test.sh starts.
# ALONE names the cases that time how long the window waits (a stall bound of half a second, longer on a slower
# machine: tests/machinespeed.h): on a machine that other test programs keep busy, the scheduler alone takes that
# long. Each ":"-separated pattern of it runs as one CTest test, "<name>.alone.<pattern>", while nothing else
# runs; a group of rows that share one window stays one program. Each group has its own time limit, three times
# that of other tests: a group's steps are minutes of a software renderer's work on a slow machine, each of its
# waits is bounded by the test itself, and the limit only ends a process that hangs.
function(zv_add_test name)
  cmake_parse_arguments(ARG "PARALLEL;GL" "DIR;ALONE" "LINKS;SOURCES" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  zv_collect_sources(srcs ${ARG_DIR})
  add_executable(${name} ${srcs} ${ARG_SOURCES} $<TARGET_OBJECTS:zvresources>)
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} zvtestmain)
  target_compile_definitions(${name} PRIVATE TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/${name})
  if(ARG_GL)
    set(env "QT_QPA_PLATFORM=xcb")
  else()
    set(env "QT_QPA_PLATFORM=offscreen")
  endif()
  set(props ENVIRONMENT "${env};LANG=C.UTF-8;LC_ALL=C.UTF-8" TIMEOUT 600)
  if(NOT ARG_PARALLEL)
    list(APPEND props RESOURCE_LOCK ${name})
  endif()
  set(filter "")
  if(ARG_ALONE)
    set(filter TEST_FILTER "-${ARG_ALONE}")
    string(REPLACE ":" ";" patterns "${ARG_ALONE}")
    foreach(pattern IN LISTS patterns)
      string(REGEX REPLACE "\\.?\\*$" "" group "${pattern}")
      add_test(NAME ${name}.alone.${group} COMMAND ${name} --gtest_filter=${pattern})
      set_tests_properties(${name}.alone.${group} PROPERTIES ${props} RUN_SERIAL TRUE TIMEOUT 1800)
    endforeach()
  endif()
  gtest_discover_tests(${name} TEST_PREFIX "${name}." ${filter} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES ${props})
endfunction()

# zv_add_bench(<name> SOURCES ... LINKS ...)
function(zv_add_bench name)
  cmake_parse_arguments(ARG "" "" "LINKS;SOURCES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES} $<TARGET_OBJECTS:zvresources>)
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} benchmark::benchmark)
  target_compile_definitions(${name} PRIVATE TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
endfunction()

# zv_add_fuzzer(<name> SOURCES ... LINKS ...): a libFuzzer target, only in ZV_FUZZ builds.
# Name fuzz targets fuzz_<what>: scripts/fuzz.sh runs every program of that name. Each also runs as a CTest
# test for ZV_FUZZ_SECONDS on its corpus folder (the one scripts/fuzz.sh uses): ctest --preset fuzz.
set(ZV_FUZZ_SECONDS 30 CACHE STRING "Run time of each fuzz target under CTest, in seconds")
function(zv_add_fuzzer name)
  if(NOT ZV_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "LINKS;SOURCES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES} $<TARGET_OBJECTS:zvresources>)
  target_link_libraries(${name} PRIVATE ${ARG_LINKS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_property(GLOBAL APPEND PROPERTY ZV_FUZZERS ${name})
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/corpus/${name})
  add_test(NAME ${name}
           COMMAND ${name} -max_total_time=${ZV_FUZZ_SECONDS} -rss_limit_mb=4096 -timeout=60
                   -artifact_prefix=${CMAKE_CURRENT_BINARY_DIR}/${name}-
                   ${CMAKE_BINARY_DIR}/corpus/${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8;LC_ALL=C.UTF-8;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
    TIMEOUT 900)
endfunction()

# zv_compile_catalogues(<out-var> <dest-dir> <ts-file>...): compiles translation sources with lrelease into
# <dest-dir>/<name>.qm at build time; <out-var> receives the .qm paths.
find_program(ZV_LRELEASE NAMES lrelease lrelease-qt5 HINTS /usr/lib/qt5/bin REQUIRED)
function(zv_compile_catalogues out dest)
  set(qms)
  foreach(ts ${ARGN})
    get_filename_component(stem ${ts} NAME_WE)
    set(qm ${dest}/${stem}.qm)
    add_custom_command(OUTPUT ${qm}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${dest}
      COMMAND ${ZV_LRELEASE} -silent ${ts} -qm ${qm}
      DEPENDS ${ts} VERBATIM)
    list(APPEND qms ${qm})
  endforeach()
  set(${out} ${qms} PARENT_SCOPE)
endfunction()

# zv_write_if_changed(<path> <content>...): writes a file made at configure time (the content pieces joined, as
# file(WRITE) joins them) only when its content differs from what the file holds, so that a configure run leaves
# the file's time stamp, and everything built from it, alone. Unlike file(CONFIGURE) it takes the content as it
# is (no ${} or @@ substitution).
function(zv_write_if_changed path)
  set(content "")
  math(EXPR last "${ARGC} - 1")
  if(last GREATER_EQUAL 1)
    # Each piece by its ARGV<n> name: a piece holding ";" would fall apart as a list element of ARGN.
    foreach(i RANGE 1 ${last})
      string(APPEND content "${ARGV${i}}")
    endforeach()
  endif()
  # Compared as bytes through a scratch copy: file(READ) drops carriage returns.
  file(WRITE "${path}.new" "${content}")
  if(EXISTS "${path}")
    file(SHA256 "${path}" old)
    file(SHA256 "${path}.new" new)
    if(old STREQUAL new)
      file(REMOVE "${path}.new")
      return()
    endif()
  endif()
  file(RENAME "${path}.new" "${path}")
endfunction()
