# The Debian package, from what `cmake --install` installs: `cpack -G DEB` in a build folder
# (scripts/package makes one for /usr) writes mirelo_<version>_<architecture>.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME mirelo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Mirelo developers")
set(MIRELO_PACKAGE_MAINTAINER "The Mirelo developers <maintainers@mirelo.invalid>"
  CACHE STRING "The Maintainer field of the Debian package")
set(CPACK_PACKAGE_CONTACT ${MIRELO_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "analog or digital desktop clock with chimes and alarms")
# Lines of at most 79 characters, as Debian's tools show them.
set(CPACK_PACKAGE_DESCRIPTION
  "Mirelo shows the time in a resizable window, as an analog clock or as\n\
digital text scaled to fill a box, over a picture of your choosing. The\n\
title can show a caption, the time and the date in your locale. It plays\n\
WAV sounds every hour, minute or second and rings up to 17 alarms.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The faces the clock's fonts map to, and the desktop's viewer for the manual.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2, fonts-dejavu-core, xdg-utils")

# The package's papers in /usr/share/doc/mirelo: the copyright file, and the changelog of this
# version, dated by its release in the AppStream data so that the date is written in one place.
# The package is made here from our own sources, with no Debian revision: a native package, whose
# changelog is changelog.gz (changelog.Debian.gz is for a package of someone else's sources).
set(metainfo ${PROJECT_SOURCE_DIR}/resources/org.mirelo.Mirelo.metainfo.xml)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${metainfo})
file(STRINGS ${metainfo} release REGEX "<release version=\"${PROJECT_VERSION}\" date=\"[0-9-]+\"")
if(NOT release MATCHES "date=\"([0-9]+-[0-9]+-[0-9]+)\"")
  message(FATAL_ERROR "${metainfo} has no release ${PROJECT_VERSION} with its date")
endif()
execute_process(COMMAND date -u -R -d "${CMAKE_MATCH_1} 12:00"
  OUTPUT_VARIABLE MIRELO_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(package_dir ${PROJECT_BINARY_DIR}/package)
configure_file(resources/package/changelog.in ${package_dir}/changelog @ONLY)
add_custom_command(
  OUTPUT ${package_dir}/changelog.gz
  COMMAND gzip -9nf -k changelog
  DEPENDS ${package_dir}/changelog
  WORKING_DIRECTORY ${package_dir}
  VERBATIM)
add_custom_target(mirelo_package_changelog ALL DEPENDS ${package_dir}/changelog.gz)
install(FILES resources/package/copyright ${package_dir}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/mirelo)

include(CPack)
