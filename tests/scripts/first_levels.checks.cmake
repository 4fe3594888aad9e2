# What the first two levels leave behind (included by cmake/run_farm_script.cmake): the record
# as `farm save to-json` reads it, the analytics events, and the game's log.
include(${CMAKE_CURRENT_LIST_DIR}/script_checks.cmake)
read_save()
expect_json(1250 playerCash)
expect_json(2 routeCompleted)
expect_json(2 maps 0 levelCompleted)
expect_json(OFF isBackgroundMusicOn)

expect_level_events(
  "v2.2 level_select :1" "v2.2 level_start :1" "v2.2 level_complete :1" "v2.2 level_start :2"
  "v2.2 level_complete :2")

if(NOT OUTPUT MATCHES "Scene \"GreenValley\" loaded")
  message(FATAL_ERROR "the log has no line Scene \"GreenValley\" loaded")
endif()
expect_no_errors()
