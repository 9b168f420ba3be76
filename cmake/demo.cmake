# The demo: a fresh suite from testgen in SUITE, a few of its files with
# their two lines, and grpdist's answer to the sample instance shown with
# it. EMULATOR, where set, runs the programs of a cross build.
# cmake -DTESTGEN=... -DGRPDIST=... -DSUITE=... -DSAMPLE=... [-DEMULATOR=...] -P demo.cmake
file(REMOVE_RECURSE ${SUITE})
file(MAKE_DIRECTORY ${SUITE})
execute_process(COMMAND ${EMULATOR} ${TESTGEN} WORKING_DIRECTORY ${SUITE} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "testgen ended with ${status}")
endif()
file(GLOB written RELATIVE ${SUITE} ${SUITE}/*)
list(LENGTH written count)
message("testgen wrote ${count} files into ${SUITE}, each a number and the largest")
message("that striking out one of its digits leaves, in ascending order. The first")
message("and the last always hold 10 and 99999; most of those between are drawn")
message("from the clock's second. Four of them:")
foreach(number 01 10 25 50)
  file(STRINGS ${SUITE}/Varns.test.${number} lines)
  list(JOIN lines "  " shown)
  message("  Varns.test.${number}:  ${shown}")
endforeach()

file(READ ${SAMPLE} instance)
string(STRIP "${instance}" instance)
string(REPLACE "\n" "\n  " instance "${instance}")
execute_process(COMMAND ${EMULATOR} ${GRPDIST} INPUT_FILE ${SAMPLE} OUTPUT_VARIABLE answer
                RESULT_VARIABLE status)
string(STRIP "${answer}" answer)
message("grpdist's answer to ${SAMPLE}:\n  ${instance}\nis ${answer} (status ${status}).")
