# What the reward popups leave on disk (included by cmake/run_farm_script.cmake): the record as
# `farm save to-json` reads it, and the preferences file as the next start reads it.
include(${CMAKE_CURRENT_LIST_DIR}/script_checks.cmake)
read_save()
# 1000 + 200 + 300 (days 1 and 2) + 100 (gift) + 750 (the spin's piece) + 150 (a social page)
# + 2 x 150 (two shares)
expect_json(2800 playerCash)
expect_json(0 giftCounter)
expect_json(1 luckySpinCounter)
expect_json(ON isCompanyYoutubeClicked)
expect_json(OFF isBackgroundMusicOn)
expect_json(2 quality)

file(READ ${DATA}/preferences.json preferences)
function(expect_preference key kind)
  string(JSON value ERROR_VARIABLE missing GET "${preferences}" ${key} ${kind})
  if(missing)
    message(FATAL_ERROR "preferences.json: no ${kind} ${key} (${missing})")
  endif()
  if(ARGC GREATER 2 AND NOT value STREQUAL ARGV2)
    message(FATAL_ERROR "preferences.json: ${key} is ${value}, expected ${ARGV2}")
  endif()
endfunction()
foreach(timer HourlyGift LuckySpinWheel ShareReward DailyRewardSavedTime)
  expect_preference(${timer} string)
endforeach()
expect_preference(DailyRewardCurrentDay int 3)
expect_preference(LanguageSaveFile string French)

# Headless there is no frame to capture for the share's picture: each share says so (its line
# holds a ';', so it comes as two pieces).
expect_no_errors(EXCEPT "^\\[error\\] (Screenshot: |ShareRewardPopup: no picture to share)|^ sharing the text")
