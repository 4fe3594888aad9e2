# Runs one committed script through the game as a player's machine would run it:
#   cmake -DFARM=<farm> -DSCRIPT=<file.farm> -DFOLDER=<scratch folder> [-DOPTION=<one more option>]
#         -P run_farm_script.cmake
# from an empty data folder, or from the save file SCRIPT's name with ".Gd" for ".farm" when
# there is one; then, when SCRIPT's name with ".checks.cmake" exists, that file is included to
# check what the run left (DATA is the data folder, OUTPUT what the game printed, its log with
# its error lines included).
get_filename_component(dir ${SCRIPT} DIRECTORY)
get_filename_component(name ${SCRIPT} NAME_WE)
set(DATA ${FOLDER}/data)
file(REMOVE_RECURSE ${FOLDER})
file(MAKE_DIRECTORY ${DATA})
if(EXISTS ${dir}/${name}.Gd)
  file(COPY_FILE ${dir}/${name}.Gd ${DATA}/GameState.Gd)
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env FARM_DATA_DIR=${DATA} FARM_CACHE_DIR=${FOLDER}/cache
          FARM_DESKTOP_DIR=${FOLDER}/desktop ${FARM} --headless ${OPTION} --script ${SCRIPT}
  OUTPUT_VARIABLE OUTPUT ERROR_VARIABLE OUTPUT RESULT_VARIABLE status)
message("${OUTPUT}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${name}.farm: the game ended with status ${status}")
endif()
if(EXISTS ${dir}/${name}.checks.cmake)
  include(${dir}/${name}.checks.cmake)
endif()
