# What `cmake --install` puts where, and the packages CPack makes of it
# (`make package`):
#
# - Linux: a Debian package brino_X.Y.Z_amd64.deb. Programs in bin/, manual
#   pages gzipped in share/man/man1/, the demo data the build drew in
#   share/brino/demo/, README, changelog, licence and Debian's copyright
#   file in share/doc/brino/, a desktop entry in share/applications/ that
#   offers "Open with Brino" for folders and ISO and CUE images (hidden from
#   the menus: brino needs a disc to run). Run-time dependencies come from the shared
#   libraries the programs link (dpkg-shlibdeps), never typed by hand.
# - Windows (the win32 cross build): brino-X.Y.Z-win32.zip. The .exe files
#   at the top, the demo data in demo/ with a brino.exe of its own beside
#   it, README.txt, LICENSE.txt, CHANGELOG.txt and COPYRIGHT.txt (the
#   notices of the libraries built in) with CR LF line ends. The
#   cross build cannot draw the demo, so it takes the data the Linux build
#   drew (BRINO_DEMO_DATA).
#
# Programs are installed only where their targets exist, so a build without
# one of them still installs and packages the rest.
set(BRINO_PROGRAMS brino brino-pak brino-check brino-make)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_PACKAGE_NAME brino)
set(CPACK_PACKAGE_VENDOR "Brino developers")
set(CPACK_PACKAGE_CONTACT "Brino developers <brino@example.org>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "data-driven launcher screen for CDs and other media")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

if(WIN32)
  foreach(program IN LISTS BRINO_PROGRAMS)
    if(TARGET ${program})
      install(TARGETS ${program} RUNTIME DESTINATION .)
    endif()
  endforeach()

  set(BRINO_DEMO_DATA "${CMAKE_SOURCE_DIR}/build/demo-data" CACHE PATH
      "The demo data drawn by the Linux build, shipped in the Windows zip")
  if(EXISTS "${BRINO_DEMO_DATA}/FILES/BRINO.INI")
    install(TARGETS brino RUNTIME DESTINATION demo)
    install(DIRECTORY "${BRINO_DEMO_DATA}/" DESTINATION demo USE_SOURCE_PERMISSIONS)
  else()
    message(STATUS "The Windows zip will hold no demo: build the Linux preset first "
                   "(${BRINO_DEMO_DATA} has no FILES/BRINO.INI)")
  endif()

  set(_text ${CMAKE_BINARY_DIR}/package-text)
  configure_file(${CMAKE_SOURCE_DIR}/docs/README-win32.txt ${_text}/README.txt @ONLY
                 NEWLINE_STYLE CRLF)
  configure_file(${CMAKE_SOURCE_DIR}/LICENSE ${_text}/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
  configure_file(${CMAKE_SOURCE_DIR}/CHANGELOG.md ${_text}/CHANGELOG.txt @ONLY NEWLINE_STYLE CRLF)
  # The notices of the libraries built into the programs.
  configure_file(${CMAKE_SOURCE_DIR}/docs/debian/copyright ${_text}/COPYRIGHT.txt @ONLY
                 NEWLINE_STYLE CRLF)
  install(FILES ${_text}/README.txt ${_text}/LICENSE.txt ${_text}/CHANGELOG.txt
                ${_text}/COPYRIGHT.txt
          DESTINATION .)

  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME brino-${PROJECT_VERSION}-win32)
  # The zip unpacks into one folder of the same name.
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
else()
  include(GNUInstallDirs)
  set(_doc ${CMAKE_INSTALL_DATADIR}/doc/brino)
  foreach(program IN LISTS BRINO_PROGRAMS)
    if(TARGET ${program})
      install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
      if(program IN_LIST BRINO_MANPAGES)
        install(FILES ${BRINO_MAN_DIR}/${program}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
      endif()
    endif()
  endforeach()

  if(TARGET demo)
    install(DIRECTORY ${CMAKE_BINARY_DIR}/demo-data/
            DESTINATION ${CMAKE_INSTALL_DATADIR}/brino/demo USE_SOURCE_PERMISSIONS)
  endif()

  install(FILES docs/desktop/brino.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

  # Debian's changelog of the package, gzipped as its policy asks; the
  # project's own changelog beside it.
  configure_file(${CMAKE_SOURCE_DIR}/docs/debian/changelog.in ${CMAKE_BINARY_DIR}/debian/changelog
                 @ONLY)
  execute_process(COMMAND gzip -9n -c ${CMAKE_BINARY_DIR}/debian/changelog
                  OUTPUT_FILE ${CMAKE_BINARY_DIR}/debian/changelog.gz)
  install(FILES README.md CHANGELOG.md LICENSE docs/debian/copyright
                ${CMAKE_BINARY_DIR}/debian/changelog.gz
          DESTINATION ${_doc})
  if(EXISTS ${CMAKE_SOURCE_DIR}/docs/images)
    # The README's pictures, where its links find them.
    install(DIRECTORY docs/images DESTINATION ${_doc}/docs)
  endif()

  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_SECTION misc)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  # udisks2: a disc image is mounted (read-only, no root) when a program
  # starts from it, instead of being unpacked into the cache.
  set(CPACK_DEBIAN_PACKAGE_SUGGESTS "wine, xdg-utils, udisks2")
  # Opened at run time when a screen reader listens, never linked.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libatk-bridge2.0-0")
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
  # The synopsis line is CPACK_PACKAGE_DESCRIPTION_SUMMARY; this is the rest.
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
      "Brino opens one window that plays an introduction animation from a pak\n"
      "image archive, waits for a click on one of up to ten buttons drawn in\n"
      "the picture, plays that button's animation with sound cues, then starts\n"
      "the chosen program in its own directory. Everything comes from the\n"
      "medium's FILES\\BRINO.INI and the archive.\n"
      "\n"
      "The package holds the launcher, brino-check (checks a data directory),\n"
      "brino-pak (makes and inspects archives), brino-make (builds a data\n"
      "directory from a readable project) and a demo.")
  string(REPLACE ";" "" CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}")
endif()

# Values go into CPackConfig.cmake as written (the description's backslash
# in FILES\BRINO.INI is text, not an escape).
set(CPACK_VERBATIM_VARIABLES ON)
include(CPack)
