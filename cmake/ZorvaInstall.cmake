# What "cmake --install" puts where, in two components that CPack makes into the Debian packages
# zorva (component client) and zorva-server (component server):
#   bin/zorva                       the launcher: prepares the player's working folder, starts the client
#   libexec/zorva/zorva             the client itself
#   share/zorva/                    the game's data (the client's working folder links to it)
#   share/zorva-server/             the map files the server and the bot read
#   bin/zorva-server, bin/zorva-server-ctl, bin/zorva-bot
#   share/applications/, share/icons/, share/man/man6/, share/doc/PACKAGE/
#   lib/systemd/system/zorva-server.service, zorva-server@.service (a world per
#   etc/zorva-server/NAME.conf) and etc/default/zorva-server (/lib/... and /etc/...
#   for the prefix /usr)
include(GNUInstallDirs)

set(ZORVA_DEBIAN_RELEASE 1)
set(ZORVA_MAINTAINER "ZORVA maintainers <maintainers@users.noreply.c-seed-9c776bed.example>")
set(packaging ${CMAKE_SOURCE_DIR}/packaging)
set(made ${CMAKE_BINARY_DIR}/packaging)

# Debian wants man pages and changelogs compressed with gzip -9n (no name, no time stamp).
function(zorva_gzip source output)
  add_custom_command(OUTPUT ${output}
    COMMAND gzip -9nc ${source} > ${output}
    DEPENDS ${source}
    COMMENT "Compressing ${output}")
endfunction()

# The copyright and changelog files every package carries in share/doc/PACKAGE/.
function(zorva_package_docs component package)
  set(ZORVA_PACKAGE ${package})
  set(ZORVA_DEBIAN_VERSION ${ZORVA_PACKAGE_VERSION}-${ZORVA_DEBIAN_RELEASE})
  configure_file(${packaging}/copyright.in ${made}/doc/${package}/copyright @ONLY)
  configure_file(${packaging}/changelog.in ${made}/doc/${package}/changelog.Debian @ONLY)
  zorva_gzip(${made}/doc/${package}/changelog.Debian ${made}/doc/${package}/changelog.Debian.gz)
  set(docs ${made}/doc/${package}/copyright ${made}/doc/${package}/changelog.Debian.gz ${ARGN})
  install(FILES ${docs} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package} COMPONENT ${component})
  set(zorva_made_files ${zorva_made_files} ${made}/doc/${package}/changelog.Debian.gz PARENT_SCOPE)
endfunction()

function(zorva_man_page component name)
  zorva_gzip(${packaging}/man/${name}.6 ${made}/man/${name}.6.gz)
  install(FILES ${made}/man/${name}.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT ${component})
  set(zorva_made_files ${zorva_made_files} ${made}/man/${name}.6.gz PARENT_SCOPE)
endfunction()

file(MAKE_DIRECTORY ${made}/man)
set(zorva_made_files)

zorva_harden(zorva zorva-server zorva-server-ctl zorva-bot zorva_shared zorva_client zorva_server_common
  zorva_server_store zorva_server_core zorva_bot_core)

# The server, the bot and their maps.
install(TARGETS zorva-server zorva-server-ctl zorva-bot RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT server)
file(GLOB map_files ${CMAKE_SOURCE_DIR}/data/*.map)
install(FILES ${map_files} DESTINATION ${CMAKE_INSTALL_DATADIR}/zorva-server COMPONENT server)
install(CODE "set(ZORVA_PACKAGING_DIR \"${packaging}\")\nset(ZORVA_BINARY_DIR \"${CMAKE_BINARY_DIR}\")"
  COMPONENT server)
install(SCRIPT ${packaging}/install_service.cmake COMPONENT server)
zorva_man_page(server zorva-server)
zorva_man_page(server zorva-server-ctl)
zorva_man_page(server zorva-bot)
zorva_package_docs(server zorva-server ${CMAKE_SOURCE_DIR}/docs/server.md ${CMAKE_SOURCE_DIR}/docs/bots.md)
install(FILES ${packaging}/world.conf DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/zorva-server/examples
  COMPONENT server)

# The client, its launcher, its data and its place in the desktop's menu.
if(ZORVA_BUILD_CLIENT)
  install(TARGETS zorva RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/zorva COMPONENT client)
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/zorva COMPONENT client)

  file(READ ${CMAKE_SOURCE_DIR}/scripts/client-folder.sh ZORVA_CLIENT_FOLDER_FUNCTIONS)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/scripts/client-folder.sh)
  set(ZORVA_INSTALL_DATA ${CMAKE_INSTALL_DATADIR}/zorva)
  set(ZORVA_INSTALL_CLIENT ${CMAKE_INSTALL_LIBEXECDIR}/zorva/zorva)
  configure_file(${packaging}/zorva.in ${made}/zorva @ONLY FILE_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  install(PROGRAMS ${made}/zorva DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT client)

  install(FILES ${packaging}/zorva.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT client)
  install(FILES ${CMAKE_SOURCE_DIR}/data/icons/zorva.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/64x64/apps COMPONENT client)
  zorva_man_page(client zorva)
  file(GLOB client_docs ${CMAKE_SOURCE_DIR}/docs/*.md)
  zorva_package_docs(client zorva ${CMAKE_SOURCE_DIR}/README.md ${client_docs})
endif()

add_custom_target(zorva_packaging_files ALL DEPENDS ${zorva_made_files})

# CPack: "cpack -G DEB" in the build folder makes zorva_VERSION_ARCH.deb and
# zorva-server_VERSION_ARCH.deb, their dependencies found by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zorva)
set(CPACK_PACKAGE_VERSION ${ZORVA_PACKAGE_VERSION})
set(CPACK_PACKAGE_CONTACT "${ZORVA_MAINTAINER}")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://zorva.example.org/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Installed with DESTDIR under the prefix /usr itself, so that the unit names /usr/bin/zorva-server.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${ZORVA_DEBIAN_RELEASE})
# Not "games": Debian keeps those in /usr/games, and these programs live in bin/.
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION net)
set(CPACK_DEBIAN_CLIENT_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_SERVER_PACKAGE_NAME zorva-server)
set(CPACK_DEBIAN_CLIENT_PACKAGE_NAME zorva)
# Loaded by name when first needed (the sound device, the remembered password) rather than
# linked, so the library scan cannot see them.
set(CPACK_DEBIAN_CLIENT_PACKAGE_DEPENDS "libsdl-image1.2, libsdl-mixer1.2, libsecret-1-0")
set(CPACK_COMPONENT_SERVER_DESCRIPTION "ZORVA game server and headless bots
The server of ZORVA, a small online 2D action role-playing game: it keeps
the accounts and characters in an SQLite database and decides every walk
and every hit in the shared world. The package carries a systemd service
(zorva-server.service) with its state in /var/lib/zorva, and zorva-bot,
headless players for company and load tests.")
set(CPACK_COMPONENT_CLIENT_DESCRIPTION "small online 2D action role-playing game
ZORVA: log in to a game server, make a character and walk a city and its
buildings by clicking; fight other players with three weapons, chat, and
talk to the townsfolk through scripted conversations. This package holds
the client, its art, maps and scripts, and its desktop menu entry.")
# The maintainer scripts as dh_installsystemd makes them (packaging/debian/), executable.
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA ${packaging}/conffiles ${packaging}/debian/postinst
  ${packaging}/debian/prerm ${packaging}/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# deb-systemd-helper and deb-systemd-invoke, which the scripts call.
set(CPACK_DEBIAN_SERVER_PACKAGE_DEPENDS "init-system-helpers (>= 1.54~)")
if(ZORVA_BUILD_CLIENT)
  set(CPACK_COMPONENTS_ALL client server)
else()
  set(CPACK_COMPONENTS_ALL server)
endif()
include(CPack)
