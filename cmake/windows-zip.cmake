# A zip of the Windows programs, with their manuals as plain text in CR LF
# lines: cpack in the build tree.
find_program(GROFF groff REQUIRED)
set(manuals "")
foreach(page generator/testgen.1 solver/grpdist.1)
  get_filename_component(name ${page} NAME_WE)
  set(text ${CMAKE_BINARY_DIR}/${name}.txt)
  add_custom_command(OUTPUT ${text}
    COMMAND ${CMAKE_COMMAND} -DGROFF=${GROFF} -DPAGE=${PROJECT_SOURCE_DIR}/${page} -DOUT=${text}
            -P ${PROJECT_SOURCE_DIR}/cmake/plain-manual.cmake
    DEPENDS ${PROJECT_SOURCE_DIR}/${page} ${PROJECT_SOURCE_DIR}/cmake/plain-manual.cmake
    VERBATIM)
  list(APPEND manuals ${text})
endforeach()
add_custom_target(manuals ALL DEPENDS ${manuals})
install(FILES ${manuals} DESTINATION .)

set(CPACK_PACKAGE_NAME grpdist-testgen)
set(CPACK_SYSTEM_NAME win32)
set(CPACK_GENERATOR ZIP)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)
