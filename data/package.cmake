# The Debian package, built with `cpack` in the build folder: the program and everything it installs, under /usr,
# depending on the libraries it links (found by dpkg-shlibdeps) and on what it loads at run time.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestrilo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Kestrilo developers <kestrilo@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "random passwords and their strength, in a Russian window")
# Debian shows the description as written: lines under 80 characters.
set(CPACK_PACKAGE_DESCRIPTION "Kestrilo is a small program with one window, in Russian, that makes up
random passwords of 1 to 255 characters, from the kinds of characters chosen
or from an alphabet of one's own, one at a time or as a list, and rates their
strength as a whole percent. It also rates passwords typed or pasted in.

Kestrilo is not a cryptographic password generator: it picks characters with
a strong, deliberate bias.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://github.com/kestrilo/kestrilo)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so no library dependency names them: the Wayland platform plugin and Qt's Russian texts.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-wayland, qt6-translations-l10n")
# The font the window was designed with; without it the window measures a fallback font to fit its captions.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-wine)
include(CPack)
