# The demo: a fresh suite from testgen in SUITE, a few of its files with
# their two lines, and grpdist's answer to the sample instance with the
# route behind it, which tells its groups from its start and end. Every
# line is within 80 columns but those that name a path, which stand
# alone. EMULATOR, where set, runs the programs of a cross build.
# cmake -DTESTGEN=... -DGRPDIST=... -DSUITE=... -DSAMPLE=... [-DEMULATOR=...] -P demo.cmake
file(REMOVE_RECURSE ${SUITE})
file(MAKE_DIRECTORY ${SUITE})
execute_process(COMMAND ${EMULATOR} ${TESTGEN} WORKING_DIRECTORY ${SUITE} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "testgen ended with ${status}")
endif()
file(GLOB written RELATIVE ${SUITE} ${SUITE}/*)
list(LENGTH written count)
message("testgen wrote ${count} files, each a number and the largest that striking out")
message("one of its digits leaves, in ascending order, into")
message("  ${SUITE}")
message("The first and the last always hold 10 and 99999; most of those between")
message("are drawn from the clock's second. Four of them:")
foreach(number 01 10 25 50)
  file(STRINGS ${SUITE}/Varns.test.${number} lines)
  list(JOIN lines "  " shown)
  message("  Varns.test.${number}:  ${shown}")
endforeach()

execute_process(COMMAND ${EMULATOR} ${GRPDIST} --explain INPUT_FILE ${SAMPLE}
                OUTPUT_VARIABLE explained RESULT_VARIABLE status)
string(REPLACE "\r" "" explained "${explained}")
string(STRIP "${explained}" explained)
string(FIND "${explained}" "\n" end)
string(SUBSTRING "${explained}" 0 ${end} answer)
math(EXPR end "${end} + 1")
string(SUBSTRING "${explained}" ${end} -1 route)
string(REPLACE "\n" "\n  " route "${route}")
message("grpdist answers the sample instance")
message("  ${SAMPLE}")
message("with ${answer} (status ${status}), the least number of moves between groups; its")
message("route, as grpdist --explain shows it:\n  ${route}")
