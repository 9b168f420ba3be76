# A Debian package of both programs and their manual pages: cpack -G DEB.
include(${CMAKE_CURRENT_LIST_DIR}/package-common.cmake)
set(CPACK_PACKAGE_VENDOR "grpdist-testgen developers")
# Who answers for the package is whoever builds it: the project has no
# address of its own to give. Debian's tools take the builder from
# DEBFULLNAME and DEBEMAIL; without them the field names an address under
# .invalid, the domain kept for addresses that reach no one.
if(DEFINED ENV{DEBFULLNAME} AND DEFINED ENV{DEBEMAIL})
  set(builder "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
else()
  set(builder "grpdist-testgen local build <nobody@build.invalid>")
endif()
set(PACKAGE_MAINTAINER "${builder}" CACHE STRING
    "The Debian package's maintainer, \"Name <address>\"")
set(CPACK_PACKAGE_CONTACT "${PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "digit-deletion test suites and a group-distance solver")
set(CPACK_PACKAGE_DESCRIPTION
    "testgen writes a suite of 50 test files for a digit-deletion task, each
holding a number and the largest value left after deleting one of its
digits; the suite is decided by the clock second it runs in.

grpdist reads groups of elements and a start and an end value, and prints
the least number of moves between overlapping groups that leads from the
start to the end.")
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

# Debian wants a copyright file and a changelog beside every package.
set(doc ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_PACKAGE_NAME})
set(changelog ${CMAKE_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${changelog}
  COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/debian/changelog > ${changelog}
  DEPENDS ${PROJECT_SOURCE_DIR}/debian/changelog
  VERBATIM)
add_custom_target(changelog ALL DEPENDS ${changelog})
install(FILES ${PROJECT_SOURCE_DIR}/debian/copyright DESTINATION ${doc})
# Where lintian cannot see the hardening, the package says why. clang
# fortifies none of the C library's calls that take a variable number of
# arguments (glibc's checked forms need GCC's __va_arg_pack), which are
# the only ones of grpdist's that have sizes to check.
file(READ ${PROJECT_SOURCE_DIR}/debian/lintian-overrides overrides)
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  string(APPEND overrides "# clang fortifies none of the variadic calls that grpdist makes.\n"
                          "hardening-no-fortify-functions [usr/bin/grpdist]\n")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/debian/lintian-overrides)
file(WRITE ${CMAKE_BINARY_DIR}/lintian-overrides "${overrides}")
install(FILES ${CMAKE_BINARY_DIR}/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME ${CPACK_PACKAGE_NAME})
install(FILES ${changelog} DESTINATION ${doc})

include(CPack)
