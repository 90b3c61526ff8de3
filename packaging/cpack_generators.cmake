# Read by cpack before each generator, in one run, so whatever one
# generator sets here the others set too: the components each package is made of
# (see packaging.cmake), and the maintainer a .deb cannot go without.
if(CPACK_GENERATOR STREQUAL "DEB")
  # Two packages: namedice (program, debian) and libnamedice-dev
  # (development, debian_development).
  set(CPACK_COMPONENTS_ALL program debian development debian_development)
  set(CPACK_COMPONENTS_GROUPING ONE_PER_GROUP)
  set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY OFF)
  if(NOT CPACK_PACKAGE_CONTACT)
    message(FATAL_ERROR
      "A .deb needs a maintainer: configure with "
      "-DNAMEDICE_PACKAGE_CONTACT=\"Name <address>\"")
  endif()
elseif(CPACK_GENERATOR STREQUAL "ZIP")
  # The Windows download: namedice.exe, README.md and LICENSE.
  set(CPACK_COMPONENTS_ALL windows_zip archive)
  set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
  set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
else()
  set(CPACK_COMPONENTS_ALL program archive development)
  set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
  set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)  # no tarbomb
endif()
