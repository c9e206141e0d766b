# `make package`: a Debian package (.deb) of what `cmake --install` places,
# made with CPack from the normal build. Its library dependencies are read
# from the programs (dpkg-shlibdeps); the SoundFont, the fonts and the SVG
# support are added by name, since the programs load them at run time.

set(FW_MAINTAINER "Fretwright developers <maintainers@fretwright.org>"
    CACHE STRING "The package's maintainer, as Debian writes it: name <address>")

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "fretwright")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Fretwright")
set(CPACK_PACKAGE_CONTACT "${FW_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor and player for guitar tablature")
set(CPACK_PACKAGE_DESCRIPTION
    "Fretwright writes, plays and prints guitar tablature: up to 256 tracks of fretted instruments \
(one to seven strings, any tuning, capo) or drums, tablature with standard notation under it, \
the common guitar effects, playback through a synthesizer with a mixer, metronome, loops and a \
speed trainer, MIDI, ASCII tablature and MusicXML exchange, printing, and chord, scale, tuner and \
transposition tools. fretwright-cli converts, edits, prints and plays scores without a display.")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/COPYING")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_FILE_NAME "fretwright_${PROJECT_VERSION}")
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${FW_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION "sound")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${FW_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fluid-soundfont-gm, lilypond-fonts, fonts-liberation2, fonts-dejavu-core, libqt6svg6")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")

# The changelog entry of this version and the copyright file, where Debian
# keeps them.
execute_process(COMMAND date -u -R -d "${FW_RELEASE_DATE} 12:00"
                OUTPUT_VARIABLE FW_RELEASE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE)
set(FW_DEB_DOC "${PROJECT_BINARY_DIR}/share/doc")
file(WRITE "${FW_DEB_DOC}/changelog.Debian"
"fretwright (${PROJECT_VERSION}) stable; urgency=medium

  * Fretwright ${PROJECT_VERSION}.

 -- ${FW_MAINTAINER}  ${FW_RELEASE_RFC2822}
")
file(WRITE "${FW_DEB_DOC}/copyright"
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: Fretwright
Source: ${FW_HOMEPAGE}

Files: *
Copyright: 2026 The Fretwright developers
License: GPL-3.0-or-later
 This program is free software: you can redistribute it and/or modify it
 under the terms of the GNU General Public License as published by the Free
 Software Foundation, either version 3 of the License, or (at your option)
 any later version.
 .
 On Debian systems, the complete text of the GNU General Public License
 version 3 can be found in \"/usr/share/common-licenses/GPL-3\".
")
add_custom_command(OUTPUT "${FW_DEB_DOC}/changelog.Debian.gz"
                   COMMAND gzip -9nkf "${FW_DEB_DOC}/changelog.Debian"
                   DEPENDS "${PROJECT_BINARY_DIR}/CMakeCache.txt" VERBATIM)
add_custom_target(fw_package_doc ALL DEPENDS "${FW_DEB_DOC}/changelog.Debian.gz")
install(FILES "${FW_DEB_DOC}/changelog.Debian.gz" "${FW_DEB_DOC}/copyright"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/fretwright")

include(CPack)
