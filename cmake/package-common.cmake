# What every package of both programs shares, the Debian package and the
# zips alike: its name and the folder that cpack writes it into.
set(CPACK_PACKAGE_NAME grpdist-testgen)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
