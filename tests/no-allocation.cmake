# Runs grpdist under valgrind on one instance and passes when it allocated
# nothing at all.
# cmake -DVALGRIND=... -DGRPDIST=... -DINPUT=... -P no-allocation.cmake
execute_process(COMMAND ${VALGRIND} --error-exitcode=1 ${GRPDIST}
                INPUT_FILE ${INPUT} OUTPUT_VARIABLE answer ERROR_VARIABLE log RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "grpdist under valgrind ended with ${status}:\n${log}")
endif()
if(NOT log MATCHES "total heap usage: 0 allocs")
  message(FATAL_ERROR "grpdist allocated memory:\n${log}")
endif()
message("grpdist answered ${answer} and allocated nothing")
