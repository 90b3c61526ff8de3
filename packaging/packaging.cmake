# Install rules and packages. Three layouts from one set of rules, by
# install component:
#   cmake --install   bin/, share/man/, share/doc/namedice/ (README, licence)
#   .tar.gz (cpack)   bin/, share/man/, README.md and LICENSE at the top
#   .deb (cpack)      /usr/bin/, /usr/share/man/, /usr/share/doc/namedice/
#                     with the Debian copyright file and changelog
# packaging/cpack_generators.cmake picks the components for each package.

set(NAMEDICE_PACKAGE_CONTACT "" CACHE STRING
    "Maintainer of the .deb, as \"Name <address>\"; the packager sets it")

install(TARGETS namedice RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
        COMPONENT program)
include(${CMAKE_CURRENT_LIST_DIR}/library.cmake)

# Manual pages and Debian's changelog are installed compressed.
if(WIN32)
  install(FILES namedice.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
          COMPONENT program)
else()
  # Compresses FILE into the build tree at build time and sets OUT to the
  # result. gzip -n leaves out name and time stamp: the same bytes each build.
  function(namedice_gzip file out)
    get_filename_component(name ${file} NAME)
    set(dir ${CMAKE_CURRENT_BINARY_DIR}/gz)
    add_custom_command(
      OUTPUT ${dir}/${name}.gz
      COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
      COMMAND ${CMAKE_COMMAND} -E copy ${file} ${dir}/${name}
      COMMAND gzip -9nf ${dir}/${name}
      DEPENDS ${file})
    set(${out} ${dir}/${name}.gz PARENT_SCOPE)
  endfunction()

  namedice_gzip(${CMAKE_CURRENT_SOURCE_DIR}/namedice.1 man_gz)
  configure_file(packaging/changelog.in debian/changelog @ONLY)
  namedice_gzip(${CMAKE_CURRENT_BINARY_DIR}/debian/changelog changelog_gz)
  add_custom_target(namedice_gz ALL DEPENDS ${man_gz} ${changelog_gz})
  install(FILES ${man_gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
          COMPONENT program)
endif()

install(FILES README.md LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR}
        COMPONENT docs)
install(FILES README.md LICENSE DESTINATION . COMPONENT archive
        EXCLUDE_FROM_ALL)
if(NOT WIN32)
  install(FILES packaging/copyright ${changelog_gz} README.md
          DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT debian EXCLUDE_FROM_ALL)
endif()

set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "random German-style personal names")
set(CPACK_PACKAGE_DESCRIPTION
    "namedice prints randomly composed German-style personal names, one per
line: a run of given names followed by a run of surnames, each part picked
by a die roll out of built-in lists of 100 male given names, 100 female
given names and 272 surnames. Options choose the number of names, of given
names and of surnames in each, and the gender; a seed makes a run
repeatable.")
set(CPACK_PACKAGE_CONTACT "${NAMEDICE_PACKAGE_CONTACT}")
set(namedice_package_file_name
    "${PROJECT_NAME}-${PROJECT_VERSION}-${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR}")
set(CPACK_PACKAGE_FILE_NAME ${namedice_package_file_name})
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR TGZ)
if(NOT WIN32)
  list(APPEND CPACK_GENERATOR DEB)
endif()
# One package per generator, made of the components that generator takes.
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PROJECT_CONFIG_FILE
    ${CMAKE_CURRENT_SOURCE_DIR}/packaging/cpack_generators.cmake)
include(CPack)
