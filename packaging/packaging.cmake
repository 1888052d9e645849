# Installing, and the Debian package built by `make deb` (CPack).
include(GNUInstallDirs)

install(TARGETS ohmwise RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Debian keeps manual pages and the changelog compressed.
set(OHM_MAN_GZ ${CMAKE_CURRENT_BINARY_DIR}/ohmwise.1.gz)
set(OHM_CHANGELOG_GZ ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${OHM_MAN_GZ}
                   COMMAND gzip -9n -c ${PROJECT_SOURCE_DIR}/packaging/ohmwise.1 > ${OHM_MAN_GZ}
                   DEPENDS ${PROJECT_SOURCE_DIR}/packaging/ohmwise.1)
add_custom_command(OUTPUT ${OHM_CHANGELOG_GZ}
                   COMMAND gzip -9n -c ${PROJECT_SOURCE_DIR}/packaging/changelog > ${OHM_CHANGELOG_GZ}
                   DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog)
add_custom_target(ohm_docs ALL DEPENDS ${OHM_MAN_GZ} ${OHM_CHANGELOG_GZ})

install(FILES ${OHM_MAN_GZ} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES README.md packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES packaging/ohmwise.bash-completion DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
        RENAME ohmwise)
install(FILES ${OHM_CHANGELOG_GZ} DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ohmwise)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "OHMWISE developers <ohmwise@ohmwise.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "keyboard-driven calculator suite for electronics")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "OHMWISE is a full-screen 80x25 terminal program with a scientific calculator
 (engineering notation, SI prefixes, memories), a formula solver that
 tabulates and graphs formulas in X and Y, a complex-number calculator with
 an Argand diagram, a number base converter, an E12 resistor finder and a
 voltage divider designer.")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The picture libraries are opened while the program runs, so shlibdeps,
# which reads what the program is linked with, does not see them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libchafa0 (>= 1.12.4), libpng16-16 (>= 1.6.39)")
# Printing goes through the lpr command.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cups-bsd | lpr")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
