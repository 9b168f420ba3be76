# A zip of the programs for a system without packages (Windows, DOS), with
# their manuals as plain text: cpack in the build tree. ZIP_SYSTEM names
# the system in the file name, ZIP_NAME, which is also the name of the
# folder that the zip holds unless it is told to hold none. Programs that
# the build links are stripped of their debugging sections, which the
# toolchain's own libraries bring.
include(${CMAKE_CURRENT_LIST_DIR}/package-common.cmake)
set(CPACK_SYSTEM_NAME ${ZIP_SYSTEM})
set(ZIP_NAME ${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-${ZIP_SYSTEM})
set(CPACK_PACKAGE_FILE_NAME ${ZIP_NAME})
set(CPACK_GENERATOR ZIP)
set(CPACK_STRIP_FILES ON)
include(CPack)
