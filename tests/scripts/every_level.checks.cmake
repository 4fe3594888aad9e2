# What every_level.farm leaves behind (included by cmake/run_farm_script.cmake): a log without errors.
include(${CMAKE_CURRENT_LIST_DIR}/script_checks.cmake)
expect_no_errors()
