# Installs like a Debian desktop game and packs a .deb and a .tar.gz (`make package`).
# The binary finds its assets at ../share/lumidor from wherever it is installed.

set(LUMIDOR_DATA_DIR ${CMAKE_INSTALL_DATADIR}/lumidor)
set(PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)
set(GENERATED_PACKAGING ${CMAKE_BINARY_DIR}/generated/packaging)

# Debian keeps games in /usr/games; ../share/lumidor from there is still the data folder.
set(LUMIDOR_INSTALL_BINDIR games CACHE STRING "Where the binary is installed, under the prefix")
install(TARGETS lumidor RUNTIME DESTINATION ${LUMIDOR_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/img ${CMAKE_SOURCE_DIR}/assets/sounds
        DESTINATION ${LUMIDOR_DATA_DIR})
# World 2's level files, once there are any.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/levels DESTINATION ${LUMIDOR_DATA_DIR} OPTIONAL)
install(FILES ${PACKAGING_DIR}/lumidor.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 16 24 32 48 64 128 256 512)
  install(FILES ${PACKAGING_DIR}/icons/${size}x${size}/lumidor.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${PACKAGING_DIR}/icons/scalable/lumidor.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

configure_file(${PACKAGING_DIR}/org.example.lumidor.metainfo.xml
               ${GENERATED_PACKAGING}/org.example.lumidor.metainfo.xml @ONLY)
install(FILES ${GENERATED_PACKAGING}/org.example.lumidor.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Debian wants man pages and the changelog compressed with maximum compression, no timestamp.
find_program(GZIP gzip REQUIRED)
configure_file(${PACKAGING_DIR}/lumidor.6 ${GENERATED_PACKAGING}/lumidor.6 @ONLY)
configure_file(${PACKAGING_DIR}/changelog ${GENERATED_PACKAGING}/changelog @ONLY)
add_custom_command(OUTPUT ${GENERATED_PACKAGING}/lumidor.6.gz ${GENERATED_PACKAGING}/changelog.gz
  COMMAND ${GZIP} -9nf -k ${GENERATED_PACKAGING}/lumidor.6 ${GENERATED_PACKAGING}/changelog
  DEPENDS ${GENERATED_PACKAGING}/lumidor.6 ${GENERATED_PACKAGING}/changelog)
add_custom_target(lumidor_docs ALL DEPENDS ${GENERATED_PACKAGING}/lumidor.6.gz
  ${GENERATED_PACKAGING}/changelog.gz)
install(FILES ${GENERATED_PACKAGING}/lumidor.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${PACKAGING_DIR}/copyright ${GENERATED_PACKAGING}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The pictures the metainfo's screenshots show, made by the game itself
# (scripts/make-screenshots.sh).
install(DIRECTORY ${PACKAGING_DIR}/screenshots DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The .tar.gz is a tree that runs from wherever it is unpacked: lumidor/bin/lumidor finds its
# data at ../share/lumidor like an installed binary does. Its files are a component of their
# own, left out of the .deb and of `cmake --install` (see cmake/cpack-generators.cmake).
install(TARGETS lumidor RUNTIME DESTINATION bin COMPONENT archive EXCLUDE_FROM_ALL)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/img ${CMAKE_SOURCE_DIR}/assets/sounds
        DESTINATION share/lumidor COMPONENT archive EXCLUDE_FROM_ALL)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/levels DESTINATION share/lumidor COMPONENT archive
        EXCLUDE_FROM_ALL OPTIONAL)
configure_file(${PACKAGING_DIR}/archive-README ${GENERATED_PACKAGING}/README @ONLY)
install(FILES ${GENERATED_PACKAGING}/README ${PACKAGING_DIR}/copyright DESTINATION .
        COMPONENT archive EXCLUDE_FROM_ALL)
install(FILES ${GENERATED_PACKAGING}/lumidor.6.gz DESTINATION share/man/man6
        COMPONENT archive EXCLUDE_FROM_ALL)

set(CPACK_PACKAGE_NAME lumidor)
set(CPACK_PACKAGE_VENDOR "The Lumidor developers")
set(CPACK_PACKAGE_CONTACT "The Lumidor developers <dev@lumidor.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "physics platform game with a tiny square hero")
set(CPACK_PACKAGE_DESCRIPTION "A tiny square hero runs and jumps through hand-built levels\n\
full of spiked wheels, saws, springs, keys and gates, with saved progress\n\
and a local leaderboard.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://lumidor.example.org/")
set(CPACK_GENERATOR "DEB;TGZ")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_SOURCE_DIR}/cmake/cpack-generators.cmake)
include(CPack)
