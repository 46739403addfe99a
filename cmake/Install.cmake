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
#   <prefix>/lib/pkgconfig/       carvell.pc, carvell2006.pc, carvell2003.pc: the
#                                 same for a build without CMake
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

# pkg-config: a file per release, <prefix>/lib/pkgconfig/<release>.pc, that
# gives what the release's target gives a CMake build: its header folders and
# its host's, in the same order, its compile definitions (the 2003 release's
# CARVELL_EVERY_NAME_PLAIN, for C and C++ alike), and the link of the release
# with its host (the current release's curve functions are the host's). The
# prefix is the one installed into, so each file is written at install time
# from a template that leaves only the prefix open.
function(carvell_installed_include_flags target out)
  get_target_property(dirs ${target} INTERFACE_INCLUDE_DIRECTORIES)
  string(REGEX REPLACE "\\$<BUILD_INTERFACE:[^>]*>" "" dirs "${dirs}")
  string(REGEX REPLACE "\\$<INSTALL_INTERFACE:([^>]*)>" "\\1" dirs "${dirs}")
  set(flags)
  foreach(dir IN LISTS dirs)
    if(dir MATCHES "^${CMAKE_INSTALL_INCLUDEDIR}/(.+)$")
      list(APPEND flags "-I\${includedir}/${CMAKE_MATCH_1}")
    elseif(dir)
      message(FATAL_ERROR "${target}: the installed include folder ${dir} lies outside ${CMAKE_INSTALL_INCLUDEDIR}/")
    endif()
  endforeach()
  set(${out} ${flags} PARENT_SCOPE)
endfunction()

foreach(release IN LISTS carvell_installed_releases)
  get_property(host TARGET ${release} PROPERTY CARVELL_HOST)
  carvell_installed_include_flags(${release} release_flags)
  carvell_installed_include_flags(${host} host_flags)
  set(cflags ${release_flags} ${host_flags})
  list(REMOVE_DUPLICATES cflags)
  get_target_property(definitions ${release} INTERFACE_COMPILE_DEFINITIONS)
  foreach(definition IN LISTS definitions)
    if(definition)
      list(APPEND cflags "-D${definition}")
    endif()
  endforeach()
  list(JOIN cflags " " cflags)
  set(open_prefix "@CARVELL_PC_PREFIX@")
  file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/pkgconfig/${release}.pc.in CONTENT [[
prefix=@open_prefix@
libdir=${prefix}/@CMAKE_INSTALL_LIBDIR@
includedir=${prefix}/@CMAKE_INSTALL_INCLUDEDIR@

Name: @release@
Description: carvell release @release@, vehicle-design automation, on its stand-in host @host@
Version: @PROJECT_VERSION@
Libs: -L${libdir} -l@release@ -l@host@
Cflags: @cflags@
]] @ONLY)
  install(CODE "
    set(CARVELL_PC_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
    set(pc \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig/${release}.pc\")
    message(STATUS \"Installing: \${pc}\")
    configure_file(\"${PROJECT_BINARY_DIR}/pkgconfig/${release}.pc.in\" \"\${pc}\" @ONLY)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${pc}\")")
endforeach()
