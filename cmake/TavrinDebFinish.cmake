# SPDX-License-Identifier: MIT
# Run by CPack after it has made the packages (CPACK_POST_BUILD_SCRIPTS): each
# .deb gets the control fields that CMake 3.25's CPackDeb cannot write.
# Multi-Arch: same, as its files are those of one architecture (the libraries
# in lib/<triplet>) or the same bytes on every one (headers, gzip -n pages).
# The runtime package's ldconfig runs by the trigger in its control files, so
# the postinst and postrm that CPackDeb writes to call ldconfig by hand go:
# without a postrm, `apt remove` leaves no config-files entry behind.
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  if(NOT deb MATCHES "\\.deb$")
    continue()
  endif()
  set(tree "${deb}.tree")
  file(REMOVE_RECURSE "${tree}")
  execute_process(COMMAND dpkg-deb -R "${deb}" "${tree}" COMMAND_ERROR_IS_FATAL ANY)
  file(READ "${tree}/DEBIAN/control" control)
  if(NOT control MATCHES "(^|\n)Multi-Arch:")
    string(STRIP "${control}" control)
    file(WRITE "${tree}/DEBIAN/control" "${control}\nMulti-Arch: same\n")
  endif()
  if(EXISTS "${tree}/DEBIAN/triggers")
    file(REMOVE "${tree}/DEBIAN/postinst" "${tree}/DEBIAN/postrm")
  endif()
  execute_process(COMMAND dpkg-deb --root-owner-group -Zgzip -b "${tree}" "${deb}"
                  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE "${tree}")
endforeach()
