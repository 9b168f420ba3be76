# The portable build's package, for a judging machine: cpack makes
# grpdist-testgen-VERSION-linux-CPU.tar.gz of both programs, linked
# statically, their manual pages, a README of its own, the sample instance
# and the licence.
include(${CMAKE_CURRENT_LIST_DIR}/package-common.cmake)
string(TOLOWER "${CMAKE_SYSTEM_PROCESSOR}" processor)
set(CPACK_PACKAGE_FILE_NAME "${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-linux-${processor}")
set(CPACK_GENERATOR TGZ)
set(CPACK_STRIP_FILES ON)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/solver/sample.txt DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/cmake/portable-readme.txt DESTINATION . RENAME README)
include(CPack)
