# Installing Tarsel Documentation and packaging it as a .deb.
#
#   cmake --install <build> [--prefix DIR]   programs, templates, desktop entry, icons, manuals
#   cpack --config <build>/CPackConfig.cmake -G DEB
#
# The programs find their templates beside themselves (a build tree), else in
# ../share/tarseldoc/templates next to their bin folder (a moved prefix), else in the data folder
# they were configured for; see findTemplateFolder. Everything below keeps to that layout.

set(TARSEL_APP_ID org.tarseldoc.TarselDocumentation)

install(TARGETS tarseldoc RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/templates/
        DESTINATION ${CMAKE_INSTALL_DATADIR}/tarseldoc/templates)

set(TARSEL_MAN_PAGES tarseldoc.1)

# The window with its applications menu entry and icon, named after the application id as
# desktops expect.
if(TARGET tarseldoc-gui)
  install(TARGETS tarseldoc-gui RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${CMAKE_SOURCE_DIR}/data/${TARSEL_APP_ID}.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${CMAKE_SOURCE_DIR}/data/icons/tarseldoc.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
          RENAME ${TARSEL_APP_ID}.svg)
  foreach(size 16 32 48 64 128 256)
    install(FILES ${CMAKE_SOURCE_DIR}/data/icons/tarseldoc-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${TARSEL_APP_ID}.png)
  endforeach()
  list(APPEND TARSEL_MAN_PAGES tarseldoc-gui.1)
endif()

# Manual pages, compressed as Debian ships them when gzip is at hand (man reads both).
find_program(TARSEL_GZIP gzip)
set(TARSEL_MAN_FILES)
foreach(page ${TARSEL_MAN_PAGES})
  set(source ${CMAKE_SOURCE_DIR}/data/man/${page})
  if(TARSEL_GZIP)
    set(packed ${CMAKE_BINARY_DIR}/man/${page}.gz)
    # -n leaves out the name and time, so that rebuilding gives the same bytes.
    add_custom_command(OUTPUT ${packed}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
      COMMAND ${TARSEL_GZIP} -9 -n -c ${source} > ${packed}
      DEPENDS ${source}
      COMMENT "Compressing the manual page ${page}")
    list(APPEND TARSEL_MAN_FILES ${packed})
  else()
    list(APPEND TARSEL_MAN_FILES ${source})
  endif()
endforeach()
add_custom_target(tarsel_man_pages ALL DEPENDS ${TARSEL_MAN_FILES})
install(FILES ${TARSEL_MAN_FILES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The Debian package. Its library dependencies come from dpkg-shlibdeps (package dpkg-dev); the
# Qt platform plugins are loaded at run time, so no library names them: they are listed by hand.
set(CPACK_PACKAGE_NAME tarseldoc)
set(CPACK_PACKAGE_VENDOR "Tarsel Documentation")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# Debian wants the long description in lines of at most 80 characters.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Tarsel Documentation follows the #include directives of a Tarsel game-script\n"
       "project from its main script, collects the declarations documented with\n"
       "comments, and writes a small static HTML site: an index page, a UML diagram\n"
       "page and one page per script file.\n")
if(TARGET tarseldoc-gui)
  string(APPEND CPACK_PACKAGE_DESCRIPTION
         "It holds the window, tarseldoc-gui, and the command line for build scripts,\n"
         "tarseldoc.")
else()
  string(APPEND CPACK_PACKAGE_DESCRIPTION "It holds the command line for build scripts, tarseldoc.")
endif()
set(CPACK_PACKAGE_HOMEPAGE_URL "https://tarseldoc.org/")
set(CPACK_PACKAGE_CONTACT "Tarsel Documentation developers <team@tarseldoc.org>")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(TARGET tarseldoc-gui)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
endif()

# A source archive holds the tracked sources, not build folders or the repository.
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/" "/out/" "\\\\.swp$")
include(CPack)
