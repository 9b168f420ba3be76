# Builds the whole suite once more under AddressSanitizer and
# UndefinedBehaviorSanitizer, in a tree of its own under the calling build,
# and runs it: cmake -DSOURCE=... -DBINARY=... -P sanitized.cmake
set(flags "-O1 -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer")
foreach(step
    "${CMAKE_COMMAND};-S;${SOURCE};-B;${BINARY};-G;Ninja;-DCMAKE_BUILD_TYPE=Debug;-DCMAKE_CXX_FLAGS=${flags};-DBASELINE_CPU_TEST=OFF"
    "${CMAKE_COMMAND};--build;${BINARY}"
    "${CMAKE_CTEST_COMMAND};--test-dir;${BINARY};--output-on-failure;-j;8;--no-tests=error")
  execute_process(COMMAND ${step} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "sanitized suite: step failed (${status}): ${step}")
  endif()
endforeach()
