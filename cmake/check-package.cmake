# A test of a package of both programs: makes it with cpack in the build
# tree, then checks it. A zip or tarball must hold exactly FILES, its paths,
# its texts within 80 columns, as a terminal shows them; with OBJDUMP, the
# programs among them must carry no debugging sections. The
# Debian package must be signed by whoever cpack is told makes it, pass
# lintian, with none of its hardening tags or the tag of a section that
# Debian strips, and install a grpdist that answers; a plain install must
# leave out what only the Debian package holds. With SOURCE, a maintainer
# given to a build of it must be the one that cpack signs with.
# cmake -DCPACK=... -DBUILD=... -DKIND=deb|zip|tar.gz [-DFILES=a;b] [-DOBJDUMP=...]
#       [-DLINTIAN=...] [-DGIVEN=maintainer] [-DSOURCE=...] -P check-package.cmake
file(REMOVE_RECURSE ${BUILD}/package)
if(KIND STREQUAL "deb")
  # The maker is told to cpack alone, as a packager tells it: here the
  # builder's login at this host, which lintian rightly takes for no mail
  # host; those tags alone are let through below.
  execute_process(COMMAND id -un OUTPUT_VARIABLE login OUTPUT_STRIP_TRAILING_WHITESPACE)
  cmake_host_system_information(RESULT host QUERY FQDN)
  set(ENV{DEBFULLNAME} "${login}")
  set(ENV{DEBEMAIL} "${login}@${host}")
  set(maker "${login} <${login}@${host}>")
  if(GIVEN)
    set(maker "${GIVEN}") # the build's own PACKAGE_MAINTAINER
  endif()
endif()
execute_process(COMMAND ${CPACK} WORKING_DIRECTORY ${BUILD} RESULT_VARIABLE failed
                OUTPUT_VARIABLE log ERROR_VARIABLE log)
file(GLOB made ${BUILD}/package/*.${KIND})
if(failed OR NOT made)
  message(FATAL_ERROR "cpack made no .${KIND}:\n${log}")
endif()

if(NOT KIND STREQUAL "deb")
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
  set(unpacked ${BUILD}/package/unpacked)
  file(MAKE_DIRECTORY ${unpacked})
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${made} WORKING_DIRECTORY ${unpacked})
  foreach(name ${FILES})
    if(name MATCHES "\\.(exe|EXE)$" OR name MATCHES "/bin/")
      if(OBJDUMP)
        execute_process(COMMAND ${OBJDUMP} -h ${unpacked}/${name} OUTPUT_VARIABLE sections)
        if(NOT sections MATCHES "\\.text" OR sections MATCHES "\\.debug")
          message(FATAL_ERROR "${name} in ${made} is not stripped:\n${sections}")
        endif()
      endif()
    elseif(NOT name MATCHES "\\.gz$")
      file(STRINGS ${unpacked}/${name} lines)
      foreach(line IN LISTS lines)
        string(REPLACE "\r" "" line "${line}")
        string(LENGTH "${line}" columns)
        if(columns GREATER 80)
          message(FATAL_ERROR "${name} in ${made} has a line of ${columns} columns:\n${line}")
        endif()
      endforeach()
    endif()
  endforeach()
  message("${made} holds ${FILES}")
  return()
endif()

execute_process(COMMAND dpkg-deb -f ${made} Maintainer OUTPUT_VARIABLE signed
                OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT signed STREQUAL maker)
  message(FATAL_ERROR "${made} names ${signed} as its maintainer, not ${maker}")
endif()
set(mail_tags bogus-mail-host,bogus-mail-host-in-debian-changelog,root-in-contact)
execute_process(COMMAND ${LINTIAN} --display-info --fail-on error,warning
                        --suppress-tags ${mail_tags} ${made}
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
set(installed ${BUILD}/package/installed)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${installed}
                OUTPUT_QUIET RESULT_VARIABLE failed)
file(GLOB_RECURSE debian_only ${installed}/*lintian* ${installed}/*changelog*)
if(failed OR debian_only)
  message(FATAL_ERROR "a plain install fails (${failed}) or holds ${debian_only}")
endif()
if(SOURCE)
  # A packager's maintainer, given when the build is configured, goes into
  # cpack's configuration, and cpack signs with it.
  set(packager "Given Packager <packager@example.org>")
  set(given_build ${BUILD}/package/given-build)
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${given_build} -DBUILD_TESTING=OFF
                          "-DPACKAGE_MAINTAINER=${packager}"
                  RESULT_VARIABLE failed OUTPUT_QUIET ERROR_VARIABLE log)
  file(STRINGS ${given_build}/CPackConfig.cmake configured REGEX "CPACK_PACKAGE_MAINTAINER_GIVEN")
  if(failed OR NOT configured MATCHES "\"${packager}\"")
    message(FATAL_ERROR "a build given PACKAGE_MAINTAINER configures cpack with ${configured}:\n${log}")
  endif()
  file(REMOVE_RECURSE ${BUILD}/package)
  execute_process(COMMAND ${CPACK} -D "CPACK_PACKAGE_MAINTAINER_GIVEN=${packager}"
                  WORKING_DIRECTORY ${BUILD} RESULT_VARIABLE failed OUTPUT_QUIET ERROR_QUIET)
  file(GLOB made ${BUILD}/package/*.deb)
  execute_process(COMMAND dpkg-deb -f ${made} Maintainer OUTPUT_VARIABLE signed
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(failed OR NOT signed STREQUAL packager)
    message(FATAL_ERROR "given ${packager}, cpack signs with ${signed}")
  endif()
endif()
message("${made} is signed by ${maker}, passes lintian, and its grpdist answers")
