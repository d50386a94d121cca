# The Debian package: `cpack -G DEB` in the build folder writes tabikagami_<version>_amd64.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tabikagami)
set(CPACK_PACKAGE_VENDOR "The Tabikagami developers")
set(CPACK_PACKAGE_CONTACT "The Tabikagami developers <tabikagami@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Shinkansen and domestic flight timetable viewer")
# Lines of the long description stay under 80 characters for terminals of that width.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
       "A railway map of Japan shows every Shinkansen train of 1997 at its place for"
       "the current minute, from the computer's clock or from a simulated clock that"
       "runs, stops, steps and can be set. Clicking a train opens its stops, times,"
       "rolling-stock picture and running days; clicking a station or an airport"
       "opens its timetable.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://tabikagami.github.io/")
# The shared libraries' packages come from dpkg-shlibdeps; the fonts are opened by name only, and
# the toolkit's Japanese texts for its dialogs (qtbase_ja.qm) come from qt6-translations-l10n.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-ipafont-mincho, fonts-ipafont-gothic, fonts-liberation, qt6-translations-l10n")
include(CPack)
