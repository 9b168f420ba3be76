# A Debian package of both programs and their manual pages: cpack -G DEB.
include(${CMAKE_CURRENT_LIST_DIR}/package-common.cmake)
set(CPACK_PACKAGE_VENDOR "grpdist-testgen developers")
# Who answers for the package is whoever makes it: the project has no
# address of its own to give. It is settled when cpack runs, by
# debian-package.cmake, from PACKAGE_MAINTAINER where that is given.
set(PACKAGE_MAINTAINER "" CACHE STRING
    "The Debian package's maintainer, \"Name <address>\"; empty for whoever runs cpack")
set(CPACK_PACKAGE_MAINTAINER_GIVEN "${PACKAGE_MAINTAINER}")
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/debian-package.cmake)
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

# Debian wants a copyright file and a changelog beside every package; the
# changelog is signed by the maintainer, and so written when cpack runs.
# It and lintian's overrides are the Debian package's alone: a plain
# install leaves them out.
set(doc ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_PACKAGE_NAME})
install(FILES ${PROJECT_SOURCE_DIR}/debian/copyright DESTINATION ${doc})
set(CPACK_DEBIAN_CHANGELOG_TEMPLATE ${PROJECT_SOURCE_DIR}/debian/changelog.in)
set(CPACK_DEBIAN_CHANGELOG ${CMAKE_BINARY_DIR}/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/changelog.gz DESTINATION ${doc}
        COMPONENT debian EXCLUDE_FROM_ALL)
# Where lintian cannot see the hardening, the package says why, for
# either compiler: neither program makes a call into the C library whose
# size is known when it is compiled.
file(READ ${PROJECT_SOURCE_DIR}/debian/lintian-overrides overrides)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/debian/lintian-overrides)
file(WRITE ${CMAKE_BINARY_DIR}/lintian-overrides "${overrides}")
install(FILES ${CMAKE_BINARY_DIR}/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME ${CPACK_PACKAGE_NAME}
        COMPONENT debian EXCLUDE_FROM_ALL)
set(CPACK_COMPONENTS_ALL Unspecified debian)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)

include(CPack)
