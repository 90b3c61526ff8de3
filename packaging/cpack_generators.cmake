# Read by cpack before each generator, in one run, so whatever one
# generator sets here the others set too: the components each package is made of
# (see packaging.cmake), and the maintainer a .deb cannot go without.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_COMPONENTS_ALL program debian)
  set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY OFF)
  if(NOT CPACK_PACKAGE_CONTACT)
    message(FATAL_ERROR
      "A .deb needs a maintainer: configure with "
      "-DNAMEDICE_PACKAGE_CONTACT=\"Name <address>\"")
  endif()
else()
  set(CPACK_COMPONENTS_ALL program archive)
  set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)  # no tarbomb
endif()
