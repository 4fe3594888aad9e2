# What the harvest and the unloading leave behind (included by cmake/run_farm_script.cmake): the
# record as `farm save to-json` reads it, the analytics events, and the game's log.
include(${CMAKE_CURRENT_LIST_DIR}/script_checks.cmake)
read_save()
expect_json(1550 playerCash)
expect_json(2 routeCompleted)
expect_json(5 maps 0 levelCompleted)

expect_level_events(
  "v2.2 level_select :4" "v2.2 level_start :4" "v2.2 level_complete :4" "v2.2 level_start :5"
  "v2.2 level_complete :5")

expect_no_errors()
