# The installed tree: the three releases and the stand-in hosts they run on,
# their exported headers and a CMake package, so that an application links a
# release from an installed prefix:
#
#   find_package(carvell REQUIRED)
#   target_link_libraries(app PRIVATE carvell::carvell)   # or carvell2006, carvell2003
#
#   <prefix>/lib/                 libcarvell*.so.0.1, libcarvell_host*.so.0.1 (and
#                                 their .so links)
#   <prefix>/include/carvell/     include/: a folder per set of releases (common,
#                                 since2006, curves, current, older, release2006,
#                                 release2003)
#   <prefix>/include/carvell_host/  host/include/: common and host2003
#   <prefix>/lib/cmake/carvell/   carvellConfig.cmake, its version file and targets
#
# Each release target brings its host library and the header folders of
# that release and its host alone (cmake/Releases.cmake names them), so that
# whatever its headers declare, the release or its host defines.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(CARVELL_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/carvell)
get_property(carvell_installed_releases GLOBAL PROPERTY CARVELL_RELEASES)
set(carvell_installed_hosts)
foreach(release IN LISTS carvell_installed_releases)
  get_property(host TARGET ${release} PROPERTY CARVELL_HOST)
  list(APPEND carvell_installed_hosts ${host})
endforeach()
list(REMOVE_DUPLICATES carvell_installed_hosts)

# A release finds its host beside it in the installed lib folder. Each
# library carries the package's version in its name (SONAME lib<name>.so.0.1).
set_target_properties(${carvell_installed_releases} ${carvell_installed_hosts} PROPERTIES
  INSTALL_RPATH "$ORIGIN" VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION})
install(TARGETS ${carvell_installed_releases} ${carvell_installed_hosts}
  EXPORT carvellTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/carvell
  FILES_MATCHING PATTERN "*.h")
install(DIRECTORY ${PROJECT_SOURCE_DIR}/host/include/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/carvell_host
  FILES_MATCHING PATTERN "*.h")
install(EXPORT carvellTargets NAMESPACE carvell:: DESTINATION ${CARVELL_INSTALL_CMAKEDIR})

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/carvellConfig.cmake.in
  ${PROJECT_BINARY_DIR}/carvellConfig.cmake
  INSTALL_DESTINATION ${CARVELL_INSTALL_CMAKEDIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/carvellConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/carvellConfig.cmake ${PROJECT_BINARY_DIR}/carvellConfigVersion.cmake
  DESTINATION ${CARVELL_INSTALL_CMAKEDIR})
