# Manual pages as plain text in CR LF lines, for the systems that have no
# man(1): text_manual(PAGE NAME) renders PAGE (relative to the source tree)
# into NAME in the build tree and installs it at the top of the package.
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
  install(FILES ${text} DESTINATION .)
endfunction()
