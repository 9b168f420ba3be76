# Runs grpdist's DOS tests: lays out the runs in a fresh folder, lets
# DOSBox run them there with the DOS driver, and checks what they left.
# cmake -DDOSBOX=... -DPREPARE=... -DGRPDIST=... -DDRIVER=... -DCONF=... -DWORK=... -P run-dosbox.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY_FILE ${GRPDIST} ${WORK}/GRPDIST.EXE)
file(COPY_FILE ${DRIVER} ${WORK}/DRIVER.EXE)
execute_process(COMMAND ${PREPARE} plan ${WORK} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "prepare plan failed: ${status}")
endif()
# No display and no sound are needed; DOSBox is told where to stop.
set(ENV{SDL_VIDEODRIVER} dummy)
set(ENV{SDL_AUDIODRIVER} dummy)
execute_process(
  COMMAND ${DOSBOX} -conf ${CONF} -c "mount c ${WORK}" -c "c:" -c "DRIVER.EXE" -c "exit"
  WORKING_DIRECTORY ${WORK} TIMEOUT 300
  RESULT_VARIABLE status OUTPUT_FILE ${WORK}/dosbox.log ERROR_FILE ${WORK}/dosbox.log)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "dosbox failed: ${status}; see ${WORK}/dosbox.log")
endif()
execute_process(COMMAND ${PREPARE} check ${WORK} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the DOS runs differ from what was expected")
endif()
