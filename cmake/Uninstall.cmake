# Removes the files the last `cmake --install` wrote, as listed in its install_manifest.txt:
#   cmake -DMANIFEST=<build>/install_manifest.txt -P Uninstall.cmake
if(NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "Nothing to uninstall: ${MANIFEST} is written by cmake --install")
endif()
file(STRINGS "${MANIFEST}" installed)
foreach(path IN LISTS installed)
  message(STATUS "Removing ${path}")
  file(REMOVE "${path}") # a file already gone is no error
  if(EXISTS "${path}" OR IS_SYMLINK "${path}")
    message(FATAL_ERROR "Could not remove ${path} (installed with sudo? uninstall with sudo)")
  endif()
endforeach()
