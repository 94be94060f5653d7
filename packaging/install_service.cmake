# Run by "cmake --install" (and by CPack) for the server: the units and the options file name
# absolute paths, so they are made here, for the prefix being installed to.
# ZORVA_PACKAGING_DIR and ZORVA_BINARY_DIR are set by the install step before this script.
set(prefix "${CMAKE_INSTALL_PREFIX}")
if(prefix STREQUAL "/usr")
  set(etc "/etc")
  set(unit_dir "/lib/systemd/system")
else()
  set(etc "${prefix}/etc")
  set(unit_dir "${prefix}/lib/systemd/system")
endif()
set(ZORVA_SERVER_PROGRAM "${prefix}/bin/zorva-server")
set(ZORVA_SERVER_DEFAULTS "${etc}/default/zorva-server")
set(ZORVA_SERVER_CONFIG_DIR "${etc}/zorva-server")
foreach(unit zorva-server.service zorva-server@.service)
  configure_file("${ZORVA_PACKAGING_DIR}/${unit}.in" "${ZORVA_BINARY_DIR}/packaging/unit/${unit}" @ONLY)
endforeach()
configure_file("${ZORVA_PACKAGING_DIR}/zorva-server.default"
  "${ZORVA_BINARY_DIR}/packaging/default/zorva-server" COPYONLY)
file(INSTALL "${ZORVA_BINARY_DIR}/packaging/unit/zorva-server.service"
  "${ZORVA_BINARY_DIR}/packaging/unit/zorva-server@.service"
  DESTINATION "${unit_dir}" FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
file(INSTALL "${ZORVA_BINARY_DIR}/packaging/default/zorva-server"
  DESTINATION "${etc}/default" FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
