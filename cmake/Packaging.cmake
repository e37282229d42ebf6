# A Debian package of the application: cpack in the build folder, or the
# "package" target.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME faultlevel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Fault Level developers <faultlevel@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "three-phase fault level at a transformer's secondary bus")
set(CPACK_PACKAGE_DESCRIPTION "\
Computes the three-phase fault level (MVA) and fault current (kA) at the
secondary bus of a substation transformer by the per-unit method on a 1 MVA
base, for one transformer or two in parallel, and shows the results on a
one-line diagram of the substation. The command-line program
faultlevel-batch computes many cases from a CSV file with the same digits.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://faultlevel.github.io/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The pages substitute Liberation Sans for their design font; no shared
# library reveals that, so it is named here and the rest is added by shlibdeps.
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-liberation2)

include(CPack)
