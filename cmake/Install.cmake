# Where `cmake --install` puts the game, as Linux games are laid out (prefix /usr/local by default,
# /usr in the Debian package): the executable in bin/, its resource root in share/quorvin/assets
# (where the game looks first, beside its bin/), a menu entry and icons drawn by tools/make-web-icons.
include(GNUInstallDirs)

install(TARGETS quorvin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/quorvin/assets)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/packaging/quorvin.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The icons are drawn at install time, so a build of the game alone needs no python.
set(QUORVIN_ICON_DIR ${CMAKE_CURRENT_BINARY_DIR}/icons)
install(CODE "execute_process(COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/tools/make-web-icons --out ${QUORVIN_ICON_DIR}
                              COMMAND_ERROR_IS_FATAL ANY)")
foreach(size 192 512)
  install(FILES ${QUORVIN_ICON_DIR}/icon-${size}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME quorvin.png)
endforeach()

# scripts/package: a Debian package of the same layout under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvin)
set(CPACK_PACKAGE_VENDOR "Quorvin developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Casual puzzle game: pick an item, set the bar, get past the obstacle")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Quorvin developers <dev@quorvin.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
