# Read by cpack when it makes the Debian package, so that the package is
# signed by whoever makes it then: PACKAGE_MAINTAINER where the build was
# given one; else DEBFULLNAME and DEBEMAIL, as Debian's own tools take
# them; else, as those tools do then, the builder's login at this host.
# The changelog is written here, signed by the same.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
if(CPACK_PACKAGE_MAINTAINER_GIVEN)
  set(maintainer "${CPACK_PACKAGE_MAINTAINER_GIVEN}")
elseif(DEFINED ENV{DEBFULLNAME} AND DEFINED ENV{DEBEMAIL})
  set(maintainer "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
else()
  set(login $ENV{LOGNAME})
  if(NOT login)
    execute_process(COMMAND id -un OUTPUT_VARIABLE login OUTPUT_STRIP_TRAILING_WHITESPACE)
  endif()
  cmake_host_system_information(RESULT host QUERY FQDN)
  set(maintainer "${login} <${login}@${host}>")
endif()
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${maintainer}")
set(MAINTAINER "${maintainer}")
configure_file(${CPACK_DEBIAN_CHANGELOG_TEMPLATE} ${CPACK_DEBIAN_CHANGELOG}.text @ONLY)
execute_process(COMMAND gzip -9 -n -c ${CPACK_DEBIAN_CHANGELOG}.text
                OUTPUT_FILE ${CPACK_DEBIAN_CHANGELOG} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "gzip could not compress the changelog")
endif()
