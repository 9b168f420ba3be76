# A test of a package of both programs: makes it with cpack in the build
# tree, then checks it. A zip must hold exactly FILES, its paths; with
# OBJDUMP, the programs among them must carry no debugging sections. The
# Debian package must pass lintian, with none of its hardening tags or the
# tag of a section that Debian strips, and install a grpdist that answers.
# cmake -DCPACK=... -DBUILD=... -DKIND=deb|zip [-DFILES=a;b] [-DOBJDUMP=...]
#       [-DLINTIAN=...] -P check-package.cmake
file(REMOVE_RECURSE ${BUILD}/package)
execute_process(COMMAND ${CPACK} WORKING_DIRECTORY ${BUILD} RESULT_VARIABLE failed
                OUTPUT_VARIABLE log ERROR_VARIABLE log)
file(GLOB made ${BUILD}/package/*.${KIND})
if(failed OR NOT made)
  message(FATAL_ERROR "cpack made no .${KIND}:\n${log}")
endif()

if(KIND STREQUAL "zip")
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar tf ${made} OUTPUT_VARIABLE listing)
  string(REGEX REPLACE "\n$" "" listing "${listing}")
  string(REPLACE "\n" ";" listing "${listing}")
  # The folders' own entries, where the zip has them, are no files.
  list(FILTER listing EXCLUDE REGEX "/$")
  list(SORT listing)
  set(expected ${FILES})
  list(SORT expected)
  if(NOT listing STREQUAL expected)
    message(FATAL_ERROR "${made} holds\n  ${listing}\nnot\n  ${expected}")
  endif()
  if(OBJDUMP)
    set(unpacked ${BUILD}/package/unpacked)
    file(MAKE_DIRECTORY ${unpacked})
    execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${made} WORKING_DIRECTORY ${unpacked})
    foreach(name ${FILES})
      if(name MATCHES "\\.exe$")
        execute_process(COMMAND ${OBJDUMP} -h ${unpacked}/${name} OUTPUT_VARIABLE sections)
        if(NOT sections MATCHES "\\.text" OR sections MATCHES "\\.debug")
          message(FATAL_ERROR "${name} in ${made} is not stripped:\n${sections}")
        endif()
      endif()
    endforeach()
  endif()
  message("${made} holds ${FILES}")
  return()
endif()

execute_process(COMMAND ${LINTIAN} --display-info --fail-on error,warning ${made}
                RESULT_VARIABLE failed OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(failed OR log MATCHES ": (hardening-[a-z-]+|binary-has-unneeded-section) ")
  message(FATAL_ERROR "lintian finds fault with ${made}:\n${log}")
endif()
set(unpacked ${BUILD}/package/unpacked)
execute_process(COMMAND dpkg-deb -x ${made} ${unpacked} RESULT_VARIABLE failed)
file(WRITE ${BUILD}/package/instance "5 1 1 7 7 7")
# Through a file, as CMake would take the CR out of a variable.
execute_process(COMMAND ${unpacked}/usr/bin/grpdist INPUT_FILE ${BUILD}/package/instance
                OUTPUT_FILE ${BUILD}/package/answer RESULT_VARIABLE status)
file(READ ${BUILD}/package/answer answer HEX)
if(failed OR NOT status EQUAL 0 OR NOT answer STREQUAL "300d0a")
  message(FATAL_ERROR "the packaged grpdist ends with ${status} and answers ${answer} (hex)")
endif()
message("${made} passes lintian, and its grpdist answers")
