# The Debian package, vorvel_<version>_amd64.deb, made by scripts/package.sh
# with CPack from the build's install rules. The version is project()'s.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vorvel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${VORVEL_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "print award certificates for a whole roster")
# The synopsis is the summary; CPack indents these lines below it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Vorvel (证书批量打印) fills a Word certificate template once for every record
of a roster (pasted from a spreadsheet or imported from a workbook) and prints
the copies through CUPS or saves them as PDF. LibreOffice does the work of the
word processor and the spreadsheet. vorvel print and vorvel export do the same
without a window or a display.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries it links, found by dpkg-shlibdeps; then what it drives at
# run time: the office (full builds, the -nogui ones cannot print; draw for
# the shapes photos are put in), the CUPS client, the faces of the font map,
# Qt's display plugins.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libreoffice-writer, libreoffice-calc, libreoffice-draw, cups-client, fontconfig, fonts-noto-cjk, fonts-lxgw-wenkai, qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "printer-driver-cups-pdf, qt6-translations-l10n, xdg-utils")
set(CPACK_STRIP_FILES ON)
include(CPack)
