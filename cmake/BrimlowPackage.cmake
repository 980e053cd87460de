# The Debian package, made by CPack from the install rules (cmake/BrimlowInstall.cmake):
#   cpack -G DEB     in a build folder (scripts/package.sh builds a Release one and runs it)
# The maker, contact and home page come from cmake/BrimlowProduct.cmake.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${BRIMLOW_COMMAND_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR ${BRIMLOW_MAKER})
set(CPACK_PACKAGE_CONTACT "${BRIMLOW_MAKER} <${BRIMLOW_MAKER_EMAIL}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${BRIMLOW_PRODUCT_SUMMARY} (VST3, LV2, standalone)")
# Lines of the extended description stay under 80 columns, as Debian's tools expect.
set(CPACK_PACKAGE_DESCRIPTION
"${BRIMLOW_PRODUCT_NAME} models an analog British overdrive pedal: two op-amp
stages, an anti-parallel diode clipper solved per sample, tone and volume,
three circuit types, a 2x oversampled HQ mode, a noise gate and a wet/dry mix.
.
This package holds the VST3 and LV2 plug-ins, a standalone app, the factory
presets (copied into each user's preset folder when the plug-in first starts)
and brimlow-render, which renders audio files through the plug-in from the
command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT) # the-brimlow_<version>_<architecture>.deb
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${BRIMLOW_MAKER_WEBSITE})
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# Depends: what the binaries link, found by dpkg-shlibdeps, and the X11 libraries that JUCE opens
# at run time (the editor's windows), which no binary names.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libx11-6, libxext6, libxcursor1, libxinerama1, libxrandr2, libxrender1")
# JUCE opens libcurl only when the news feed goes online, and JACK only when the standalone app uses it.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "libcurl4, libjack-jackd2-0 | libjack0")

include(CPack)
