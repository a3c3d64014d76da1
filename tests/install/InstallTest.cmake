# Script mode: cmake -DBUILD=<build folder> -DSCRIPTS=<tests/scripts> -DWORK=<scratch dir> [-DSHIPS_BAKES=1]
#   -P tests/install/InstallTest.cmake
# The installed game as a player gets it: installed into a fresh prefix, started from another folder
# with no hint of the source tree, it finds its own assets and wins the first level, taking the
# level's navigation mesh from the bake shipped beside the assets (it bakes nothing, so nothing is
# kept in its data directory); the installed tree still runs when moved; without its assets it says in one line where it looked.
cmake_minimum_required(VERSION 3.25)
set(failures "")
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/elsewhere)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${WORK}/prefix
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}):\n${out}")
endif()

foreach(f bin/blockrescue bin/blockrescue-tables bin/blockrescue-save bin/blockrescue-analytics bin/blockrescue-level
          bin/blockrescue-strings
          share/blockrescue/settings.yaml share/blockrescue/scenes/Boot.yaml share/blockrescue/Resources/Data/LEVEL.bytes
          share/applications/blockrescue.desktop share/icons/hicolor/48x48/apps/blockrescue.png
          share/icons/hicolor/256x256/apps/blockrescue.png)
  if(NOT EXISTS ${WORK}/prefix/${f})
    string(APPEND failures "\n  not installed: ${f}")
  endif()
endforeach()
if(SHIPS_BAKES AND NOT EXISTS ${WORK}/prefix/share/blockrescue/navmesh/Level_01.navbake)
  string(APPEND failures "\n  not installed: share/blockrescue/navmesh/Level_01.navbake (the build's bakes)")
endif()
foreach(f source-assets.path share/blockrescue/tables)
  if(EXISTS ${WORK}/prefix/${f})
    string(APPEND failures "\n  installed, but only the build tree or the designers need it: ${f}")
  endif()
endforeach()

# Runs an installed program from a folder of its own, with no assets override in the environment.
function(run_installed expect says)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=BLOCKRESCUE_ASSETS_DIR --unset=BLOCKRESCUE_DATA_DIR
                          SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ${ARGN}
                  WORKING_DIRECTORY ${WORK}/elsewhere RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc STREQUAL "${expect}")
    string(APPEND failures "\n  ${ARGN}: exit ${rc}, expected ${expect}:\n${out}")
  elseif(says)
    string(FIND "${out}" "${says}" at)
    if(at LESS 0)
      string(APPEND failures "\n  ${ARGN}: the output does not say '${says}':\n${out}")
    endif()
  endif()
  set(failures "${failures}" PARENT_SCOPE)
  set(output "${out}" PARENT_SCOPE)
endfunction()

file(COPY ${SCRIPTS}/level_01_win.txt DESTINATION ${WORK}/elsewhere)
run_installed(0 "" ${WORK}/prefix/bin/blockrescue --headless --script level_01_win.txt --data-dir ${WORK}/data)
if(SHIPS_BAKES AND EXISTS ${WORK}/data/navmesh)
  string(APPEND failures "\n  the installed game baked a level instead of taking its shipped bake (${WORK}/data/navmesh)")
endif()
# The level checker's scripts jump to the level with load-level, a command of development builds.
if(DEVELOPMENT)
  run_installed(0 "levels pass" ${WORK}/prefix/bin/blockrescue-level check Level_01)
endif()

# Moved whole, the tree still holds together.
file(RENAME ${WORK}/prefix ${WORK}/moved)
run_installed(0 "ran 5 frames headless" ${WORK}/moved/bin/blockrescue --headless --frames 5 --data-dir ${WORK}/data)

# Without its assets: one line, naming where it looked, exit 2.
file(RENAME ${WORK}/moved/share/blockrescue ${WORK}/moved/share/gone)
run_installed(2 "no assets found: tried ${WORK}/moved/share/blockrescue"
              ${WORK}/moved/bin/blockrescue --headless --frames 5 --data-dir ${WORK}/data)
string(STRIP "${output}" line)
if(line MATCHES "\n")
  string(APPEND failures "\n  more than one line without assets:\n${output}")
endif()

if(failures)
  message(FATAL_ERROR "the installed game:${failures}")
endif()
file(REMOVE_RECURSE ${WORK})
