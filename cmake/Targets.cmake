# With FARM_SKIP_INCOMPLETE=ON (for work in progress in a shared checkout) a target whose
# sources are not all there yet is left out with a warning instead of failing the configure.
option(FARM_SKIP_INCOMPLETE "Leave out targets whose source files are missing" OFF)
function(farm_sources_complete name out)
  set(${out} TRUE PARENT_SCOPE)
  if(NOT FARM_SKIP_INCOMPLETE)
    return()
  endif()
  foreach(src IN LISTS ARGN)
    if(NOT IS_ABSOLUTE "${src}")
      set(src "${CMAKE_CURRENT_SOURCE_DIR}/${src}")
    endif()
    if(NOT EXISTS "${src}")
      message(WARNING "${name} left out: ${src} is missing")
      set(${out} FALSE PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

# farm_library(NAME SOURCES ... DEPENDS ...): one library per folder, with the project's
# warnings and the repository root as include root ("platform/core/world.h").
function(farm_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;PRIVATE_DEPENDS" ${ARGN})
  farm_sources_complete(${name} complete ${ARG_SOURCES})
  if(NOT complete)
    return()
  endif()
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS} PRIVATE farm_warnings ${ARG_PRIVATE_DEPENDS})
endfunction()

# farm_test(NAME SOURCES ... DEPENDS ... [DISPLAY_TESTS pattern ...]): a GoogleTest executable
# whose cases CTest runs one by one (in parallel with ctest -j). The cases matching a
# DISPLAY_TESTS pattern open a display when there is one (xvfb-run ctest): the system's GL
# driver and D-Bus client then leave allocations that LeakSanitizer reports at exit, from a
# driver already unloaded, so no suppression can name them; those cases run without leak
# checks, the others keep them.
function(farm_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;DISPLAY_TESTS" ${ARGN})
  farm_sources_complete(${name} complete ${ARG_SOURCES})
  if(NOT complete)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} farm_warnings GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE FARM_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    FARM_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures")
  if(ARG_DISPLAY_TESTS)
    list(JOIN ARG_DISPLAY_TESTS ":" display_filter)
    gtest_discover_tests(${name} TEST_FILTER "${display_filter}" DISCOVERY_TIMEOUT 60
      PROPERTIES TIMEOUT 600 ENVIRONMENT ASAN_OPTIONS=detect_leaks=0)
    gtest_discover_tests(${name} TEST_FILTER "-${display_filter}" DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600)
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600)
  endif()
endfunction()

# farm_benchmark(NAME SOURCES ... DEPENDS ...): a Google Benchmark executable.
function(farm_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  farm_sources_complete(${name} complete ${ARG_SOURCES})
  if(NOT complete)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} farm_warnings benchmark::benchmark benchmark::benchmark_main)
endfunction()
