# Renders a manual page as plain ASCII text with CR LF line ends, for systems
# that have no man(1):
# cmake -DGROFF=... -DPAGE=... -DOUT=... -P plain-manual.cmake
execute_process(COMMAND ${GROFF} -man -Tascii -P-c -P-b -P-u -rLL=78n ${PAGE}
                OUTPUT_VARIABLE text ERROR_VARIABLE warnings RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
  message(FATAL_ERROR "${PAGE}: groff exits ${status}:\n${warnings}")
endif()
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUT} "${text}")
