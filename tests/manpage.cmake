# Checks a manual page with groff, failing on any warning, and that the
# page as text, as man shows it on a terminal of 80 columns, is within
# them:
# cmake -DGROFF=... -DPAGE=... -P manpage.cmake
execute_process(COMMAND ${GROFF} -man -ww -z ${PAGE}
                RESULT_VARIABLE status ERROR_VARIABLE warnings)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
  message(FATAL_ERROR "${PAGE}: groff exits ${status}:\n${warnings}")
endif()
execute_process(COMMAND ${GROFF} -man -Tascii -P-c -P-b -P-u -rLL=78n ${PAGE}
                OUTPUT_VARIABLE text RESULT_VARIABLE status)
string(REPLACE "\n" ";" lines "${text}")
foreach(line IN LISTS lines)
  string(LENGTH "${line}" columns)
  if(columns GREATER 80)
    message(FATAL_ERROR "${PAGE} as text has a line of ${columns} columns:\n${line}")
  endif()
endforeach()
