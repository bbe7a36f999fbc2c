# The Debian packages (scripts/package runs CPack's DEB generator on a built tree):
#   tessel          the programs, the launcher, libingesta.so.1, the shipped files, the pages
#   libingesta-dev  the C header, libingesta.so, ingesta.pc, the CMake files, ingesta(3), the
#                   examples
# Library dependencies are computed by dpkg-shlibdeps from what the binaries link; only what
# is loaded at run time without linking is named here.
set(TESSEL_RUNTIME_PACKAGE tessel)
set(TESSEL_DEV_PACKAGE libingesta-dev)

# Each package's copyright and changelog, where Debian looks for them.
set(DEB_DOC_DIR ${CMAKE_CURRENT_BINARY_DIR}/debian-doc)
file(MAKE_DIRECTORY ${DEB_DOC_DIR})
add_custom_command(
  OUTPUT ${DEB_DOC_DIR}/changelog.gz
  COMMAND sh -c "gzip -9nc '${CMAKE_CURRENT_SOURCE_DIR}/debian/changelog' > '${DEB_DOC_DIR}/changelog.gz'"
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/debian/changelog VERBATIM)
add_custom_target(debian_changelog ALL DEPENDS ${DEB_DOC_DIR}/changelog.gz)
foreach(component IN ITEMS runtime dev)
  if(component STREQUAL "runtime")
    set(package ${TESSEL_RUNTIME_PACKAGE})
  else()
    set(package ${TESSEL_DEV_PACKAGE})
  endif()
  install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/debian/copyright ${DEB_DOC_DIR}/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
endforeach()

# Maintainer scripts: the ODBC driver name registration of odbc-alias.sh, written into them.
file(READ ${CMAKE_CURRENT_SOURCE_DIR}/odbc-alias.sh TESSEL_ODBC_ALIAS_SH)
set(DEB_SCRIPTS ${CMAKE_CURRENT_BINARY_DIR}/debian-scripts)
foreach(script IN ITEMS postinst postrm)
  configure_file(debian/${script}.in ${DEB_SCRIPTS}/${script} @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                  GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endforeach()
file(WRITE ${DEB_SCRIPTS}/triggers "activate-noawait ldconfig\n")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tessel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The tessel developers")
set(CPACK_PACKAGE_CONTACT "The tessel developers <tessel@example.com>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL runtime dev)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME ${TESSEL_RUNTIME_PACKAGE})
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
# The MariaDB ODBC driver is loaded by the driver manager, and odbcinst registers its name.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_DEPENDS "odbc-mariadb, odbcinst")
string(CONCAT CPACK_COMPONENT_RUNTIME_DESCRIPTION
    "back-office tools of a store's scale-management application\n"
    "ingesta imports the host system's master-data files into the management\n"
    "database (the command, and libingesta.so, the import control the\n"
    "application hosts); pictor converts pictures for the touch scales and\n"
    "sends them to the stores; tallyshift moves dated sales rows into monthly\n"
    "archive databases.")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA
    "${DEB_SCRIPTS}/postinst;${DEB_SCRIPTS}/postrm;${DEB_SCRIPTS}/triggers")

set(CPACK_DEBIAN_DEV_PACKAGE_NAME ${TESSEL_DEV_PACKAGE})
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "${TESSEL_RUNTIME_PACKAGE} (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_DEV_PACKAGE_SHLIBDEPS OFF)
string(CONCAT CPACK_COMPONENT_DEV_DESCRIPTION
    "import control of the scale back-office suite - development files\n"
    "The C header of libingesta.so with every member of the control and its\n"
    "dispatch identifier, the pkg-config and CMake files to build a host with,\n"
    "the manual page ingesta(3) and example hosts in C and Python.")

include(CPack)
