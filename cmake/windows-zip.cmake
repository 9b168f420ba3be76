# The Windows programs in a zip, with their manuals as plain text, the
# sample instance that README answers and the licence.
include(cmake/text-manuals.cmake)
text_manual(generator/testgen.1 testgen.txt)
text_manual(solver/grpdist.1 grpdist.txt)
text_file(solver/sample.txt sample.txt)
text_file(LICENSE LICENSE.txt)
set(ZIP_SYSTEM win32)
include(cmake/zip.cmake)
