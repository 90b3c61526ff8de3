# Install rules and packages. Three layouts from one set of rules, by
# install component:
#   cmake --install   bin/, share/man/, share/doc/namedice/ (README, licence),
#                     and the library: include/, lib/ with its CMake package
#                     and pkg-config file (library.cmake)
#   .tar.gz (cpack)   the same, with README.md and LICENSE at the top
#   .deb (cpack)      two packages: namedice, the program (/usr/bin/,
#                     /usr/share/man/), and libnamedice-dev, the library;
#                     each with Debian's copyright file and changelog in its
#                     /usr/share/doc/ folder
# packaging/cpack_generators.cmake picks the components for each package.

set(NAMEDICE_PACKAGE_CONTACT "" CACHE STRING
    "Maintainer of the .deb, as \"Name <address>\"; the packager sets it")

install(TARGETS namedice RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
        COMPONENT program)
if(WIN32)
  # The Windows download (cpack -G ZIP): the program beside README.md and
  # LICENSE, in one folder.
  install(TARGETS namedice RUNTIME DESTINATION . COMPONENT windows_zip
          EXCLUDE_FROM_ALL)
endif()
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

# Shell completions, each where its shell looks: bash-completion loads
# share/bash-completion/completions/namedice on demand; zsh reads its fpath,
# which on Debian holds share/zsh/vendor-completions for packages and
# /usr/local/share/zsh/site-functions for the rest; fish reads
# share/fish/vendor_completions.d below each of XDG_DATA_DIRS.
if(NOT WIN32)
  install(FILES completions/namedice.bash
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/bash-completion/completions
          RENAME namedice COMPONENT program)
  if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")  # a distribution's package
    set(namedice_zsh_completions
        ${CMAKE_INSTALL_DATAROOTDIR}/zsh/vendor-completions)
  else()
    set(namedice_zsh_completions
        ${CMAKE_INSTALL_DATAROOTDIR}/zsh/site-functions)
  endif()
  install(FILES completions/_namedice
          DESTINATION ${namedice_zsh_completions} COMPONENT program)
  install(FILES completions/namedice.fish
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/fish/vendor_completions.d
          COMPONENT program)
endif()

install(FILES README.md LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR}
        COMPONENT docs)
install(FILES README.md LICENSE DESTINATION . COMPONENT archive
        EXCLUDE_FROM_ALL)
if(NOT WIN32)
  install(FILES packaging/copyright ${changelog_gz} README.md
          DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT debian EXCLUDE_FROM_ALL)
  install(FILES packaging/copyright ${changelog_gz}
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/libnamedice-dev
          COMPONENT debian_development EXCLUDE_FROM_ALL)
endif()

# Each .deb's description: a summary line, then the long description.
set(CPACK_DEBIAN_NAMEDICE_DESCRIPTION "random German-style personal names
namedice prints randomly composed German-style personal names, one per
line: a run of given names followed by a run of surnames, each part picked
by a die roll out of built-in lists of 100 male given names, 100 female
given names and 272 surnames. Options choose the number of names, of given
names and of surnames in each, the gender and the format (text, TSV, CSV,
JSON lines); a seed makes a run repeatable.")
set(CPACK_DEBIAN_DEV_DESCRIPTION
    "C++ library for random German-style personal names
The library of namedice, which composes German-style personal names from
built-in lists, each part picked by a die roll, and gives the same names for
the same seed on every platform and in every version. This package holds its
C++20 header, the static library, a CMake package (find_package(namedice 1
CONFIG), target namedice::namedice) and a pkg-config file (namedice).")
set(CPACK_PACKAGE_CONTACT "${NAMEDICE_PACKAGE_CONTACT}")
set(namedice_package_file_name
    "${PROJECT_NAME}-${PROJECT_VERSION}-${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR}")
set(CPACK_PACKAGE_FILE_NAME ${namedice_package_file_name})
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR TGZ)
if(WIN32)
  list(APPEND CPACK_GENERATOR ZIP)
else()
  list(APPEND CPACK_GENERATOR DEB)
endif()
# One package per generator, made of the components that generator takes.
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SOURCE namedice)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The .deb's packages, each a group of components (see cpack_generators.cmake).
set(CPACK_DEBIAN_NAMEDICE_PACKAGE_NAME namedice)
set(CPACK_DEBIAN_NAMEDICE_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_NAMEDICE_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_DEV_PACKAGE_NAME libnamedice-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_PACKAGE_ARCHITECTURE_INDEPENDENT OFF)
set(CPACK_PROJECT_CONFIG_FILE
    ${CMAKE_CURRENT_SOURCE_DIR}/packaging/cpack_generators.cmake)
include(CPack)

cpack_add_component_group(namedice)
cpack_add_component_group(dev)
foreach(component program debian)
  cpack_add_component(${component} GROUP namedice)
endforeach()
foreach(component development debian_development)
  cpack_add_component(${component} GROUP dev)
endforeach()
