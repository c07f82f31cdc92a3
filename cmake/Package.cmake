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
include(CPack)
