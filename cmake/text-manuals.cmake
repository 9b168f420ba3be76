# Manual pages as plain text in CR LF lines, for the systems that have no
# man(1): text_manual(PAGE NAME) renders PAGE (relative to the source tree)
# into NAME in the build tree and installs it beside the programs.
if(NOT GROFF)
  message(FATAL_ERROR "groff is needed for the manuals in the zip: install groff-base")
endif()
function(text_manual page name)
  set(text ${CMAKE_BINARY_DIR}/${name})
  add_custom_command(OUTPUT ${text}
    COMMAND ${CMAKE_COMMAND} -DGROFF=${GROFF} -DPAGE=${PROJECT_SOURCE_DIR}/${page} -DOUT=${text}
            -P ${PROJECT_SOURCE_DIR}/cmake/plain-manual.cmake
    DEPENDS ${PROJECT_SOURCE_DIR}/${page} ${PROJECT_SOURCE_DIR}/cmake/plain-manual.cmake
    VERBATIM)
  add_custom_target(manual-${name} ALL DEPENDS ${text})
  install(FILES ${text} DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()

# A text file of the source tree (relative to it) in CR LF lines as NAME,
# installed beside the programs: what the systems of the zips take as text.
function(text_file source name)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${source})
  file(READ ${PROJECT_SOURCE_DIR}/${source} text)
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${CMAKE_BINARY_DIR}/${name} "${text}")
  install(FILES ${CMAKE_BINARY_DIR}/${name} DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()
