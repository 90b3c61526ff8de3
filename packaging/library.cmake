# Installs the library as other projects take it: the header, the archive, a
# CMake package (find_package(namedice 1 CONFIG), target namedice::namedice)
# and a pkg-config file (namedice.pc). Install component: development.

include(CMakePackageConfigHelpers)
set(namedice_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/namedice)
set(namedice_pkgconfig_dir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

install(TARGETS namedice_library EXPORT namedice-targets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/../include/namedice/namedice.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/namedice
        COMPONENT development)
install(EXPORT namedice-targets NAMESPACE namedice::
        DESTINATION ${namedice_cmake_dir} COMPONENT development)

configure_package_config_file(
  ${CMAKE_CURRENT_LIST_DIR}/namedice-config.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/namedice-config.cmake
  INSTALL_DESTINATION ${namedice_cmake_dir})
# A later 1.x takes the place of an earlier one; 2.0 would not.
write_basic_package_version_file(
  ${CMAKE_CURRENT_BINARY_DIR}/namedice-config-version.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/namedice-config.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/namedice-config-version.cmake
        DESTINATION ${namedice_cmake_dir} COMPONENT development)

# The .pc file finds the prefix from where it lies, so that an install moved
# elsewhere (the tarball, unpacked anywhere) still works.
file(RELATIVE_PATH namedice_pc_to_prefix
     /prefix/${namedice_pkgconfig_dir} /prefix)
string(REGEX REPLACE "/$" "" namedice_pc_to_prefix "${namedice_pc_to_prefix}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/namedice.pc.in
               ${CMAKE_CURRENT_BINARY_DIR}/namedice.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/namedice.pc
        DESTINATION ${namedice_pkgconfig_dir} COMPONENT development)
