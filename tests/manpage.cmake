# Checks a manual page with groff, failing on any warning:
# cmake -DGROFF=... -DPAGE=... -P manpage.cmake
execute_process(COMMAND ${GROFF} -man -ww -z ${PAGE}
                RESULT_VARIABLE status ERROR_VARIABLE warnings)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
  message(FATAL_ERROR "${PAGE}: groff exits ${status}:\n${warnings}")
endif()
