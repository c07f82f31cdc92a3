# Removes the files the last `cmake --install` wrote, as listed in its install_manifest.txt:
#   cmake -DMANIFEST=<build>/install_manifest.txt -P Uninstall.cmake
if(NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "Nothing to uninstall: ${MANIFEST} is written by cmake --install")
endif()
file(STRINGS "${MANIFEST}" installed)
foreach(path IN LISTS installed)
  message(STATUS "Removing ${path}")
  # `rm -f` passes over a file already gone and fails on one that stays; file(REMOVE) says neither.
  execute_process(COMMAND "${CMAKE_COMMAND}" -E rm -f "${path}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "Could not remove ${path} (installed with sudo? uninstall with sudo)")
  endif()
endforeach()
