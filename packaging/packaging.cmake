# Installing, and the Debian package built by `make deb` (CPack).
include(GNUInstallDirs)

install(TARGETS ohmwise RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A stripped program also loses the compilers' notes (.comment), as Debian's
# own packages do.
install(CODE "if(CMAKE_INSTALL_DO_STRIP)
  execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                          \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/ohmwise\"
                  COMMAND_ERROR_IS_FATAL ANY)
endif()")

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
install(FILES packaging/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME ohmwise)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ohmwise)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "OHMWISE developers <ohmwise@ohmwise.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "keyboard-driven calculator suite for electronics")
# The long description: paragraphs of plain lines, which CPack puts into the
# control file's form (each line after one space, a blank line as " .").
file(READ ${PROJECT_SOURCE_DIR}/packaging/description CPACK_DEBIAN_PACKAGE_DESCRIPTION)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/packaging/description)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# What the program is linked with (the C library, terminfo, the C++ runtime)
# comes from dpkg-shlibdeps. libpng and libchafa are opened while it runs;
# cpack_project.cmake reads their dependencies from their packages' shlibs
# files. libpng is a Depends: the PNG commands need it, and it is small and
# on nearly every system already. libchafa (with GLib and ICU, some 59 MB) is
# a Recommends: without it the pictures are drawn in braille.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_OHM_OPENED_DEPENDS libpng16.so.16)
set(CPACK_OHM_OPENED_RECOMMENDS libchafa.so.0)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/packaging/cpack_project.cmake)
# Printing goes through the lpr command.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cups-bsd | lpr")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
