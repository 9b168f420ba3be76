# A Debian package of both programs and their manual pages: cpack -G DEB.
include(${CMAKE_CURRENT_LIST_DIR}/package-common.cmake)
set(CPACK_PACKAGE_VENDOR "grpdist-testgen developers")
set(CPACK_PACKAGE_CONTACT "grpdist-testgen developers <maintainers@grpdist-testgen.org>")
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
install(FILES ${changelog} DESTINATION ${doc})

include(CPack)
