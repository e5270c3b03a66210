# kelvanor_add_library(<name> [DEPS <kelvanor libs>...] [PUBLIC_LIBS <targets>...]
#                      [PRIVATE_LIBS <targets>...] [TEST_LIBS <targets>...]
#                      [TEST_ENV <NAME=value>...] [NO_FUZZ_SOURCES <folders>...]
#                      [OWN_LIBRARIES <folders>...] [PRECOMPILE <headers>...]
#                      [SEPARATE_TESTS <test files>...] [NO_UNITY_TESTS]
#                      [SEPARATE_SOURCES <source files>...] [NO_UNITY_SOURCES]
#                      [UNITY_BATCH_SIZE <files>]
#                      [TEST_GROUPS <name>=<test filter>...]
#                      [WAITING_TEST_GROUPS <name>=<test filter>...])
#
# Makes lib/<name> the one way every library is made:
#   - target kelvanor_<name> (hyphens become underscores), static;
#   - sources: every .cpp below src/ (picked up at configure time, so adding a
#     file needs no edit here);
#   - public headers: every header below include/, declared as a header set and
#     compiled alone by the all_verify_interface_header_sets target;
#   - DEPS are other kelvanor libraries by folder name, linked PUBLIC: our
#     headers include each other's, so the dependency is part of the contract;
#   - NO_FUZZ_SOURCES are folders below src/ that the fuzz build leaves out:
#     code clang 14 cannot build (Asio's coroutines), which no reader of
#     outside bytes needs;
#   - OWN_LIBRARIES are folders below src/ that are libraries of their own
#     (made by their own kelvanor_add_library call), never part of this one;
#   - tests/: one GoogleTest binary kelvanor_<name>_tests, one CTest test;
#     TEST_ENV adds to the environment it runs in;
#   - PRECOMPILE names headers that nearly every source and test includes and
#     that cost most of each file's compile time; with
#     KELVANOR_PRECOMPILED_HEADERS they are parsed once for the library and
#     once for its tests;
#   - SEPARATE_TESTS are test files (relative to tests/) that the unity build
#     of the tests compiles on their own: their local names clash with those
#     of other test files of the binary (see kelvanor_test_target);
#     NO_UNITY_TESTS compiles every test file of the library on its own, for
#     tests whose files share too many local names to batch;
#   - with KELVANOR_UNITY_SOURCES the library's own sources are compiled a
#     batch at a time as well (see kelvanor_unity_sources); SEPARATE_SOURCES
#     are sources (relative to src/) compiled on their own; NO_UNITY_SOURCES
#     compiles every source of the library on its own;
#   - UNITY_BATCH_SIZE is the number of files per batch of the library's
#     sources and tests (default KELVANOR_UNITY_BATCH_SIZE);
#   - TEST_GROUPS split the one test binary's run into several CTest tests:
#     each <name>=<filter> (a GoogleTest filter) runs as test
#     kelvanor_<name>_<group>_tests, and the binary's own test runs the rest.
#     Tests that take minutes then run beside the others instead of after
#     them. The groups are listed longest first and start in that order,
#     before every other test, with the binary's own test second: on a
#     machine of two cores the longest runs start first and the cores stay
#     busy to the end;
#   - WAITING_TEST_GROUPS are groups of the same form whose tests spend most
#     of their time waiting out a server's deadline: they claim no core (see
#     kelvanor_claim_cores) and start before the others, so that the wait
#     passes beside the tests that work. A test is in the first group whose
#     filter it matches, the waiting groups first.
function(kelvanor_add_library name)
  cmake_parse_arguments(ARG "NO_UNITY_TESTS;NO_UNITY_SOURCES" "UNITY_BATCH_SIZE" "DEPS;PUBLIC_LIBS;PRIVATE_LIBS;TEST_LIBS;TEST_ENV;TEST_GROUPS;WAITING_TEST_GROUPS;NO_FUZZ_SOURCES;OWN_LIBRARIES;PRECOMPILE;SEPARATE_TESTS;SEPARATE_SOURCES" ${ARGN})
  string(REPLACE "-" "_" id ${name})
  set(target kelvanor_${id})
  # Seen by kelvanor_unity_sources and kelvanor_test_target below.
  if(ARG_UNITY_BATCH_SIZE)
    set(KELVANOR_UNITY_BATCH_SIZE ${ARG_UNITY_BATCH_SIZE})
  endif()

  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/include/*.hpp)
  foreach(dir IN LISTS ARG_OWN_LIBRARIES)
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/src/${dir}/")
  endforeach()
  if(KELVANOR_FUZZ)
    foreach(dir IN LISTS ARG_NO_FUZZ_SOURCES)
      list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/src/${dir}/")
    endforeach()
  endif()
  if(NOT sources)
    # A library whose first sources have not landed yet: a static library
    # needs at least one translation unit.
    set(sources ${CMAKE_CURRENT_BINARY_DIR}/${target}_empty.cpp)
    file(CONFIGURE OUTPUT ${sources} CONTENT "// no sources yet\n")
  endif()
  add_library(${target} STATIC ${sources})
  target_sources(${target} PUBLIC FILE_SET HEADERS
    BASE_DIRS ${CMAKE_CURRENT_SOURCE_DIR}/include FILES ${headers})
  set_target_properties(${target} PROPERTIES
    VERIFY_INTERFACE_HEADER_SETS ON LINKER_LANGUAGE CXX)
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
  foreach(dep IN LISTS ARG_DEPS)
    string(REPLACE "-" "_" dep_id ${dep})
    target_link_libraries(${target} PUBLIC kelvanor_${dep_id})
  endforeach()
  target_link_libraries(${target} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
  kelvanor_fuzz_hooks(${target})
  kelvanor_reach_sections(${target})
  if(NOT ARG_NO_UNITY_SOURCES)
    list(TRANSFORM ARG_SEPARATE_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/src/)
    kelvanor_unity_sources(${target} ${ARG_SEPARATE_SOURCES})
  endif()
  if(KELVANOR_PRECOMPILED_HEADERS AND ARG_PRECOMPILE)
    target_precompile_headers(${target} PRIVATE ${ARG_PRECOMPILE})
    target_compile_options(${target} PRIVATE
      $<$<CXX_COMPILER_ID:Clang>:SHELL:-Xclang -fno-pch-timestamp>)
  endif()

  if(KELVANOR_TESTS AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/tests)
    file(GLOB_RECURSE test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
    if(test_sources)
      add_executable(${target}_tests ${test_sources})
      kelvanor_test_target(${target}_tests)
      if(KELVANOR_PRECOMPILED_HEADERS AND ARG_PRECOMPILE)
        target_precompile_headers(${target}_tests PRIVATE ${ARG_PRECOMPILE})
      endif()
      if(ARG_NO_UNITY_TESTS)
        set_target_properties(${target}_tests PROPERTIES UNITY_BUILD OFF)
      endif()
      if(ARG_SEPARATE_TESTS)
        list(TRANSFORM ARG_SEPARATE_TESTS PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/tests/)
        set_source_files_properties(${ARG_SEPARATE_TESTS} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
      target_include_directories(${target}_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src
        ${CMAKE_CURRENT_SOURCE_DIR}/tests)
      target_link_libraries(${target}_tests PRIVATE ${target} ${ARG_PRIVATE_LIBS} ${ARG_TEST_LIBS}
        kelvanor_test_support GTest::gtest GTest::gmock kelvanor_test_main)
      set(test_names ${target}_tests)
      set(grouped "")
      # CTest starts the costliest first where it has no times of its own yet
      # (a fresh build folder): the groups in their listed order, the waiting
      # ones before every other.
      set(cost 2000)
      set(waiting ${ARG_WAITING_TEST_GROUPS})
      foreach(group IN LISTS ARG_WAITING_TEST_GROUPS ARG_TEST_GROUPS)
        string(REGEX MATCH "^([a-z_]+)=([^-]+)$" matched "${group}")
        if(NOT matched)
          message(FATAL_ERROR "${target}: test group '${group}' is not <name>=<filter>, "
            "a filter without exclusions")
        endif()
        set(test_name ${target}_${CMAKE_MATCH_1}_tests)
        set(filter ${CMAKE_MATCH_2})
        if(grouped)
          # The tests of an earlier group are left out of this one.
          list(JOIN grouped ":" earlier)
          set(filter "${filter}-${earlier}")
        endif()
        add_test(NAME ${test_name} COMMAND ${target}_tests --gtest_filter=${filter})
        if(group IN_LIST waiting)
          set_tests_properties(${test_name} PROPERTIES COST ${cost} LABELS waiting)
        else()
          if(cost GREATER 1000)
            set(cost 1000)
          endif()
          set_tests_properties(${test_name} PROPERTIES COST ${cost})
        endif()
        math(EXPR cost "${cost} - 2")
        list(APPEND test_names ${test_name})
        list(APPEND grouped ${CMAKE_MATCH_2})
      endforeach()
      if(grouped)
        list(JOIN grouped ":" grouped_filter)
        add_test(NAME ${target}_tests COMMAND ${target}_tests --gtest_filter=-${grouped_filter})
        # Second, after the longest group.
        set_tests_properties(${target}_tests PROPERTIES COST 999)
      else()
        add_test(NAME ${target}_tests COMMAND ${target}_tests)
      endif()
      set_tests_properties(${test_names} PROPERTIES
        ENVIRONMENT "KELVANOR_TEST_DATA=${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
      kelvanor_claim_cores()
      if(ARG_TEST_ENV)
        foreach(test_name IN LISTS test_names)
          set_property(TEST ${test_name} APPEND PROPERTY ENVIRONMENT ${ARG_TEST_ENV})
        endforeach()
      endif()
    endif()
  endif()
endfunction()

# kelvanor_add_program(<target> SOURCES <sources>... LIBS <libraries>...): a
# program target with the project's warnings, linked with its libraries. Its
# sources are compiled once, into the object library <target>-objects. With
# KELVANOR_REACH_CHECK the same program is linked a second time as
# <target>-reach, from the same objects, with the linker's garbage collection
# of unused sections: it keeps only what main reaches, and scripts/unreached
# names the library functions it left out.
function(kelvanor_add_program target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${target}-objects OBJECT ${ARG_SOURCES})
  # Keeps the sanitizers on these objects (see the top CMakeLists.txt).
  set_target_properties(${target}-objects PROPERTIES KELVANOR_PROGRAM_OBJECTS ON)
  # The libraries' include folders and definitions, for the sources.
  target_link_libraries(${target}-objects PRIVATE ${ARG_LIBS})
  add_executable(${target} $<TARGET_OBJECTS:${target}-objects>)
  target_link_libraries(${target} PRIVATE ${ARG_LIBS})
  if(KELVANOR_REACH_CHECK)
    add_executable(${target}-reach $<TARGET_OBJECTS:${target}-objects>)
    target_link_libraries(${target}-reach PRIVATE ${ARG_LIBS})
    target_link_options(${target}-reach PRIVATE -Wl,--gc-sections)
    # Built only when asked for (scripts/unreached), never by "all".
    set_target_properties(${target}-reach PROPERTIES EXCLUDE_FROM_ALL ON)
  endif()
endfunction()

# kelvanor_reach_sections(<target>): with KELVANOR_REACH_CHECK every function
# of the library gets a section of its own, so that the linker can leave out
# each one the program never reaches (see kelvanor_add_program). The check
# build is already -O0, where nothing is inlined: a function the program calls
# stays in it as a function of its own.
function(kelvanor_reach_sections target)
  if(KELVANOR_REACH_CHECK)
    target_compile_options(${target} PRIVATE -ffunction-sections)
  endif()
endfunction()

# kelvanor_fuzz_hooks(<target>): in a check build that also makes the fuzz
# targets, the library's code carries libFuzzer's coverage hooks. Only the
# code under fuzzing needs them; tests and programs are built without, which
# keeps the test sources' compile time down. They are the edge counters
# alone: the check runs each target for seconds, where the comparison and
# indirect-call hooks, which cost a tenth of the libraries' compile time and
# slow every test that runs their code, have little to add. The fuzz build
# (scripts/fuzz) compiles everything with libFuzzer's full set.
function(kelvanor_fuzz_hooks target)
  if(KELVANOR_FUZZ_TARGETS)
    target_compile_options(${target} PRIVATE -fsanitize-coverage=inline-8bit-counters,pc-table)
  endif()
endfunction()

# Files per batch of a unity build. Each batch parses the headers its files
# share once, and instantiates the templates they share once: a batch of
# sixty-four files compiles in about four fifths of the time of two batches
# of thirty-two, which take five sixths of the time of four of sixteen (the
# client's tests, which share GoogleTest's templates and the client's headers,
# gain most; a batch of them takes about 3 GB of memory to compile). The check
# is sized for a machine of two cores, where what counts is the compile time
# summed over the batches, not how many run at once. A library whose files'
# local names are only checked in smaller batches, or whose sources compile
# slower in larger ones, names its own size (UNITY_BATCH_SIZE of
# kelvanor_add_library).
set(KELVANOR_UNITY_BATCH_SIZE 64)

# kelvanor_unity_sources(<target> [<sources compiled alone>...]): with
# KELVANOR_UNITY_SOURCES (the check build), the library's sources are compiled
# KELVANOR_UNITY_BATCH_SIZE at a time, one generated file including several:
# the headers they share, most of each file's compile time, are parsed once
# per batch. Names local to one source (anonymous namespaces, statics) then
# share a batch with other files' ("redefinition of ..."): give them names of
# their own, or list the file among the sources compiled alone. The programs'
# builds compile every file on its own, so a source that misses an include
# still fails there.
function(kelvanor_unity_sources target)
  if(KELVANOR_UNITY_SOURCES)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON
      UNITY_BUILD_BATCH_SIZE ${KELVANOR_UNITY_BATCH_SIZE})
    if(ARGN)
      set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endif()
endfunction()

# kelvanor_test_target(<target>): what every GoogleTest binary shares. Test
# code is compiled without optimisation (the code under test keeps the build's
# level) and with GoogleTest's and GoogleMock's headers precompiled once per
# binary: both cut the check build's time, most of which is test sources.
# With KELVANOR_UNITY_TESTS the test sources are also compiled a batch at a
# time, one file including several, which halves their compile time: the
# headers, GoogleTest's templates and the library's inline code are compiled
# once per batch instead of once per file. Names local to one test file
# (anonymous namespaces, statics, using-declarations) then share a batch with
# other files: a new test file whose local names clash with another's fails to
# compile ("redefinition of ..."); rename them, or name the file in its
# library's SEPARATE_TESTS.
function(kelvanor_test_target target)
  kelvanor_claim_cores()
  # A test target's build, where the client's test seams exist
  # (kelvanor/client_core/test_seams.hpp) and their headers compile: set
  # here alone, never by a source or another build file
  # (tools/check_send_doors.py refuses both).
  target_compile_definitions(${target} PRIVATE KELVANOR_TEST_SEAMS)
  # Without a timestamp in it, ccache can reuse the precompiled header.
  target_compile_options(${target} PRIVATE -O0
    $<$<CXX_COMPILER_ID:Clang>:SHELL:-Xclang -fno-pch-timestamp>)
  # The g++ pass makes no code, so it has no precompiled header to read.
  if(NOT KELVANOR_WARNINGS_ONLY)
    target_precompile_headers(${target} PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
  endif()
  if(KELVANOR_UNITY_TESTS)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON
      UNITY_BUILD_BATCH_SIZE ${KELVANOR_UNITY_BATCH_SIZE})
  endif()
endfunction()

# kelvanor_string_list(<target> <data file> NAMESPACE <ns> FUNCTION <name>
#                      INCLUDE <header> COMMENT <text>): a data file of one
# entry a line becomes a constant array at build time, returned by
# <ns>::<name>() as the header declares it, and compiled into <target>.
function(kelvanor_string_list target data)
  cmake_parse_arguments(ARG "" "NAMESPACE;FUNCTION;INCLUDE;COMMENT" "" ${ARGN})
  get_filename_component(stem ${data} NAME_WE)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/generated/${stem}.cpp)
  add_custom_command(
    OUTPUT ${out}
    COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tools/gen_string_list.py ${data} ${out}
            --namespace ${ARG_NAMESPACE} --function ${ARG_FUNCTION} --include ${ARG_INCLUDE}
    DEPENDS ${PROJECT_SOURCE_DIR}/tools/gen_string_list.py ${data}
    COMMENT ${ARG_COMMENT}
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
endfunction()

# kelvanor_add_data_tables(<name>): the library's tables kept as data
# (data/tables/<file>.tsv for game, data/<file>.tsv elsewhere: the folder is
# passed as DIR) become <file>_table.inc in the build tree through
# tools/gen_game_tables.py, fragments of constant arrays that the source
# declaring the row types includes. A skill or effect name the enumeration
# tables do not know fails the build.
function(kelvanor_add_data_tables name)
  cmake_parse_arguments(ARG "" "DIR" "" ${ARGN})
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  set(target kelvanor_${name})
  set(out ${CMAKE_CURRENT_BINARY_DIR}/generated/tables)
  set(gen ${PROJECT_SOURCE_DIR}/tools/gen_game_tables.py)
  set(skills ${PROJECT_SOURCE_DIR}/lib/models/data/skill_enums.tsv)
  set(effects ${PROJECT_SOURCE_DIR}/lib/models/data/effect_id.tsv)
  file(GLOB tables CONFIGURE_DEPENDS ${ARG_DIR}/*.tsv)
  set(fragments)
  foreach(table IN LISTS tables)
    get_filename_component(file ${table} NAME_WE)
    set(fragment ${out}/${file}_table.inc)
    add_custom_command(OUTPUT ${fragment}
      COMMAND Python3::Interpreter -B ${gen} ${table} ${fragment}
              --skills ${skills} --effects ${effects}
      DEPENDS ${gen} ${PROJECT_SOURCE_DIR}/tools/gen_string_list.py ${table} ${skills} ${effects}
      COMMENT "Generating the ${name} table ${file}" VERBATIM)
    list(APPEND fragments ${fragment})
  endforeach()
  target_sources(${target} PRIVATE ${fragments})
  target_include_directories(${target} PRIVATE ${out})
endfunction()

# kelvanor_claim_cores(): every test of the calling folder claims one core of
# the machine while it runs, save those labelled "waiting" (tests that mostly
# wait out a deadline, see WAITING_TEST_GROUPS). The claim is the CTest
# resource "cores:1"; scripts/test gives CTest a resource file of as many
# cores as jobs and as many more jobs as there are waiting tests, so that
# these run beside the others while the tests that work never outnumber the
# cores. Plain "ctest" without a resource file ignores the claims. Every
# folder that adds tests calls this (the library and test-target functions
# do); kelvanor_check_core_claims, at the end of the top folder, fails the
# configure step on a folder with tests that did not.
function(kelvanor_claim_cores)
  get_property(claimed DIRECTORY PROPERTY KELVANOR_CLAIMS_CORES)
  if(NOT claimed)
    set_property(DIRECTORY PROPERTY KELVANOR_CLAIMS_CORES ON)
    # At the end of the folder, when all its tests are there.
    cmake_language(DEFER CALL kelvanor_set_core_claims)
  endif()
endfunction()

function(kelvanor_set_core_claims)
  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(test IN LISTS tests)
    get_test_property(${test} LABELS labels)
    if(NOT "waiting" IN_LIST labels)
      set_tests_properties(${test} PROPERTIES RESOURCE_GROUPS "cores:1")
    endif()
  endforeach()
endfunction()

# kelvanor_check_core_claims(): at the end of the top folder, fails on a
# folder whose tests claim no core (it never called kelvanor_claim_cores).
function(kelvanor_check_core_claims)
  set(folders ${CMAKE_CURRENT_SOURCE_DIR})
  while(folders)
    list(POP_FRONT folders folder)
    get_property(tests DIRECTORY ${folder} PROPERTY TESTS)
    get_property(claimed DIRECTORY ${folder} PROPERTY KELVANOR_CLAIMS_CORES)
    if(tests AND NOT claimed)
      message(FATAL_ERROR "${folder} adds tests (${tests}) that claim no core: call "
        "kelvanor_claim_cores() there")
    endif()
    get_property(below DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    list(APPEND folders ${below})
  endwhile()
endfunction()
