# Checks shared by the scripts' *.checks.cmake files (each included by cmake/run_farm_script.cmake,
# which sets FARM, DATA and OUTPUT).

# read_save(): `json` becomes the save file as `farm save to-json` reads it.
macro(read_save)
  execute_process(COMMAND ${FARM} save to-json ${DATA}/GameState.Gd OUTPUT_VARIABLE json RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "farm save to-json could not read the save file: ${json}")
  endif()
endmacro()

# expect_json(EXPECTED KEY...): the value at KEY... of the save file read by read_save().
function(expect_json expected)
  string(JSON value GET "${json}" ${ARGN})
  if(NOT value STREQUAL expected)
    message(FATAL_ERROR "save file: ${ARGN} is ${value}, expected ${expected}")
  endif()
endfunction()

# expect_level_events(EVENT...): analytics.jsonl holds exactly these events, in this order, each
# written "<name>:<level_index>" and each with level_index as its only parameter.
function(expect_level_events)
  file(STRINGS ${DATA}/analytics.jsonl events)
  set(seen "")
  foreach(line IN LISTS events)
    string(JSON event GET "${line}" name)
    string(JSON index GET "${line}" params level_index)
    string(JSON params LENGTH "${line}" params)
    if(NOT params EQUAL 1)
      message(FATAL_ERROR "analytics: ${line} has ${params} parameters, expected level_index alone")
    endif()
    list(APPEND seen "${event}:${index}")
  endforeach()
  if(NOT seen STREQUAL ARGN)
    message(FATAL_ERROR "analytics: the events were\n  ${seen}\nexpected\n  ${ARGN}")
  endif()
endfunction()

# expect_no_errors([EXCEPT REGEX]): the game's log has no error line, apart from those REGEX matches.
function(expect_no_errors)
  cmake_parse_arguments(ARG "" "EXCEPT" "" ${ARGN})
  string(REGEX MATCHALL "\\[error\\][^\n]*" lines "${OUTPUT}")
  if(ARG_EXCEPT)
    list(FILTER lines EXCLUDE REGEX "${ARG_EXCEPT}")
  endif()
  if(lines)
    string(REPLACE ";" "\n" lines "${lines}")
    message(FATAL_ERROR "the log has errors:\n${lines}")
  endif()
endfunction()
