# Installation as a desktop application and the Debian package.
#
#   cmake --install <build> --prefix <prefix>
#     bin/tobbelwerk
#     share/applications/org.example.Tobbelwerk.desktop
#     share/metainfo/org.example.Tobbelwerk.metainfo.xml
#     share/mime/packages/org.example.Tobbelwerk.xml   (application/x-spelthema)
#     share/icons/hicolor/<n>x<n>/apps/org.example.Tobbelwerk.png  (16 ... 256)
#     share/icons/hicolor/scalable/apps/org.example.Tobbelwerk.svg
#     share/doc/tobbelwerk/NOTICE
#   cpack -G DEB   (in the build folder) makes tobbelwerk_<version>_<arch>.deb
#
# The icons are drawn at build time from the wizard picture's vector
# drawing, so each size is sharp; packaging/check-install.sh validates the
# installed files and the package.

include(GNUInstallDirs)

set(TOBBELWERK_APP_ID "org.example.Tobbelwerk")
set(TOBBELWERK_ICON_SIZES 16 22 24 32 48 64 128 256)

install(TARGETS tobbelwerk RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/packaging/${TOBBELWERK_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/packaging/${TOBBELWERK_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The file type of theme files (.spelthema), so that the file manager opens
# them with the program (the desktop entry's MimeType).
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/packaging/${TOBBELWERK_APP_ID}.mime.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME ${TOBBELWERK_APP_ID}.xml)
if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/NOTICE)
    install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/NOTICE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tobbelwerk)
endif()

# The icon: PNGs drawn by tobbelwerk-icon through the picture catalogue, and
# the wizard's own SVG drawing for the scalable size.
add_executable(tobbelwerk-icon packaging/icontool.cpp)
target_link_libraries(tobbelwerk-icon PRIVATE tobbelwerk_themes)
set_target_properties(tobbelwerk-icon PROPERTIES AUTOMOC OFF)

set(TOBBELWERK_ICON_DIR "${PROJECT_BINARY_DIR}/icons/hicolor")
set(TOBBELWERK_ICON_FILES "")
foreach(size IN LISTS TOBBELWERK_ICON_SIZES)
    list(APPEND TOBBELWERK_ICON_FILES "${TOBBELWERK_ICON_DIR}/${size}x${size}/apps/${TOBBELWERK_APP_ID}.png")
endforeach()
set(TOBBELWERK_ICON_SVG_SOURCE "${PROJECT_BINARY_DIR}/art/pictures/icon_wizard.svg")
set(TOBBELWERK_ICON_SVG "${TOBBELWERK_ICON_DIR}/scalable/apps/${TOBBELWERK_APP_ID}.svg")
add_custom_command(
    OUTPUT ${TOBBELWERK_ICON_FILES}
    COMMAND tobbelwerk-icon "${TOBBELWERK_ICON_DIR}" "${TOBBELWERK_APP_ID}" ${TOBBELWERK_ICON_SIZES}
    DEPENDS tobbelwerk-icon
    COMMENT "Drawing the application icon"
    VERBATIM
)
add_custom_command(
    OUTPUT "${TOBBELWERK_ICON_SVG}"
    COMMAND ${CMAKE_COMMAND} -E copy "${TOBBELWERK_ICON_SVG_SOURCE}" "${TOBBELWERK_ICON_SVG}"
    DEPENDS "${TOBBELWERK_ICON_SVG_SOURCE}" tobbelwerk_art_drawings
    VERBATIM
)
# Built with the program, so that installing never finds them missing.
add_custom_target(tobbelwerk_icons ALL DEPENDS ${TOBBELWERK_ICON_FILES} "${TOBBELWERK_ICON_SVG}")
add_dependencies(tobbelwerk_icons tobbelwerk_art_drawings)

install(DIRECTORY "${TOBBELWERK_ICON_DIR}/" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

# --- the Debian package -----------------------------------------------------

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "tobbelwerk")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Tobbelwerk-team")
set(CPACK_PACKAGE_CONTACT "Tobbelwerk-team <tobbelwerk@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Dutch spelling program for kindergarten children")
# No semicolons here: CMake would read them as list separators.
set(CPACK_PACKAGE_DESCRIPTION
    "Tobbelwerk is a Dutch spelling program for children in their last year of
kindergarten. The child picks a theme, presses a word button, sees the
word's picture and spells it with on-screen letter keys or the keyboard.
The built-in themes, pictures and voice are part of the program. Teachers
can make and share their own themes and print worksheets. It uses no network.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tobbelwerk-team <tobbelwerk@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.example.org/tobbelwerk")
# The libraries come from dpkg-shlibdeps when it is there; Qt's platform
# plugins (X11, and Wayland when installed) are loaded at run time, so no
# library scan finds them.
find_program(TOBBELWERK_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(TOBBELWERK_DPKG_SHLIBDEPS)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    # The SVG image plug-in (in libqt6svg6) is loaded at run time too. Qt's
    # Dutch translations make its own buttons and dialogs speak Dutch.
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6svg6 (>= 6.4), qt6-translations-l10n")
else()
    set(CPACK_DEBIAN_PACKAGE_DEPENDS
        "libc6 (>= 2.36), libstdc++6 (>= 12), libgcc-s1, libqt6core6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6widgets6 (>= 6.4), libqt6svg6 (>= 6.4), qt6-qpa-plugins, qt6-translations-l10n")
endif()
# The voice plays through libpulse-simple, loaded on the first sound (the
# program stays silent without it), and the theme editor records through
# libpulse and libpulse-simple (without them it finds no microphone); both
# come with libpulse0. espeak-ng gives own words without a recording the
# program's voice.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, libpulse0, espeak-ng")
include(CPack)
