# A zip of the programs for a system without packages (Windows, DOS), with
# their manuals as plain text: cpack in the build tree. ZIP_SYSTEM names
# the system in the file name.
include(${CMAKE_CURRENT_LIST_DIR}/package-common.cmake)
set(CPACK_SYSTEM_NAME ${ZIP_SYSTEM})
set(CPACK_GENERATOR ZIP)
set(CPACK_STRIP_FILES OFF)
include(CPack)
