# Runs a script that takes pictures (screens.farm) through the game in a virtual display:
#   cmake -DFARM=<farm> -DXVFB=<xvfb-run> -DSCRIPT=<file.farm> -DFOLDER=<scratch folder>
#         -P run_farm_screens.cmake
# from the save file SCRIPT's name with ".Gd" for ".farm" when there is one. The pictures land
# in FOLDER/shots (the script names them relative to it); each one the script names must be
# there and be a PNG file.
get_filename_component(dir ${SCRIPT} DIRECTORY)
get_filename_component(name ${SCRIPT} NAME_WE)
set(DATA ${FOLDER}/data)
set(SHOTS ${FOLDER}/shots)
file(REMOVE_RECURSE ${FOLDER})
file(MAKE_DIRECTORY ${DATA} ${SHOTS})
if(EXISTS ${dir}/${name}.Gd)
  file(COPY_FILE ${dir}/${name}.Gd ${DATA}/GameState.Gd)
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env FARM_DATA_DIR=${DATA} FARM_CACHE_DIR=${FOLDER}/cache
          FARM_DESKTOP_DIR=${FOLDER}/desktop SDL_AUDIODRIVER=dummy
          ${XVFB} -n 150 -a -s "-screen 0 2560x1440x24 -noreset" ${FARM} --script ${SCRIPT}
  WORKING_DIRECTORY ${SHOTS}
  OUTPUT_VARIABLE OUTPUT ERROR_VARIABLE OUTPUT RESULT_VARIABLE status)
message("${OUTPUT}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${name}.farm: the game ended with status ${status}")
endif()
file(STRINGS ${SCRIPT} lines REGEX "^screenshot ")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^screenshot +" "" picture "${line}")
  if(NOT EXISTS ${SHOTS}/${picture})
    message(FATAL_ERROR "${name}.farm: no picture ${picture}")
  endif()
  file(READ ${SHOTS}/${picture} head LIMIT 4 HEX)
  if(NOT head STREQUAL "89504e47")
    message(FATAL_ERROR "${name}.farm: ${picture} is not a PNG file")
  endif()
endforeach()
list(LENGTH lines count)
message("${name}.farm: ${count} pictures in ${SHOTS}")
