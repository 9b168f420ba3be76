# Says why each test that the last run skipped did not run, from the JUnit
# file that CTest wrote of it (the presets ask for one): the reason that a
# test registered as skipped printed, or the message of a GoogleTest test
# that skipped itself. Without that file, as after a plain ctest, it gives
# the reasons known when the build was configured.
# With ALLOWED (a regular expression), it names only the tests whose
# reason does not match it, and fails if there are any: once every tool is
# installed, no test may quietly stop running.
# cmake -DJUNIT=... [-DREASONS=...] [-DALLOWED=...] -P skipped.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT EXISTS "${JUNIT}")
  if(DEFINED ALLOWED)
    message(FATAL_ERROR "${JUNIT} is missing: did the tests run?")
  endif()
  if(EXISTS "${REASONS}")
    file(READ "${REASONS}" known)
    message("Why they did not run:\n${known}")
  endif()
  return()
endif()

file(READ "${JUNIT}" junit)
set(said "")
set(refused "")
string(FIND "${junit}" "<testcase " at)
while(at GREATER_EQUAL 0)
  string(SUBSTRING "${junit}" ${at} -1 junit)
  string(FIND "${junit}" "</testcase>" end)
  if(end LESS 0)
    set(end -1)
  endif()
  string(SUBSTRING "${junit}" 0 ${end} test)
  if(test MATCHES "<skipped")
    string(REGEX MATCH "name=\"([^\"]*)\"" _ "${test}")
    set(name "${CMAKE_MATCH_1}")
    # A registered skip prints "skipped: why"; GoogleTest writes the
    # message after "FILE:LINE: Skipped".
    set(why "no reason given")
    if(test MATCHES "skipped: ([^\n<]*)")
      set(why "${CMAKE_MATCH_1}")
    elseif(test MATCHES ": Skipped\n([^\n<]*)")
      set(why "${CMAKE_MATCH_1}")
    endif()
    foreach(entity "&lt;;<" "&gt;;>" "&quot;;\"" "&apos;;'" "&amp;;&")
      list(GET entity 0 coded)
      list(GET entity 1 plain)
      string(REPLACE "${coded}" "${plain}" why "${why}")
    endforeach()
    string(APPEND said "  ${name}: ${why}\n")
    if(DEFINED ALLOWED AND (ALLOWED STREQUAL "" OR NOT why MATCHES "${ALLOWED}"))
      string(APPEND refused "  ${name}: ${why}\n")
    endif()
  endif()
  if(end LESS 0)
    break()
  endif()
  string(SUBSTRING "${junit}" ${end} -1 junit)
  string(FIND "${junit}" "<testcase " at)
endwhile()

# With ALLOWED, the run's own summary has said why already.
if(NOT said STREQUAL "" AND NOT DEFINED ALLOWED)
  message("Why they did not run:\n${said}")
endif()
if(NOT refused STREQUAL "")
  message(FATAL_ERROR "Skipped, where every tool is installed:\n${refused}")
endif()
