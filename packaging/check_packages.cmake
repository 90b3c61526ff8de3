# Runs CPACK for the build in BUILD_DIR into OUT and looks inside what it
# made: the tarball (named TARBALL) must hold the program, the compressed
# manual page, README.md, LICENSE and the library (header, archive, CMake
# package and pkg-config file, below LIBDIR); where dpkg-deb exists, the
# namedice .deb the program, the manual page and Debian's copyright file and
# changelog, and the libnamedice-dev .deb the library and its own copyright
# file and changelog.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${OUT}")
execute_process(COMMAND "${CPACK}" --config "${BUILD_DIR}/CPackConfig.cmake"
                        -B "${OUT}"
                RESULT_VARIABLE failed OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(failed)
  message(FATAL_ERROR "cpack failed:\n${log}")
endif()

# Fails unless every one of the NEEDED paths is a line of LISTING.
function(expect_entries what listing)
  string(REPLACE "\n" ";" lines "${listing}")
  foreach(needed IN LISTS ARGN)
    if(NOT needed IN_LIST lines)
      message(FATAL_ERROR "${what} lacks ${needed}; it holds:\n${listing}")
    endif()
  endforeach()
endfunction()

if(NOT EXISTS "${OUT}/${TARBALL}")
  file(GLOB made RELATIVE "${OUT}" "${OUT}/*")
  message(FATAL_ERROR "no ${TARBALL}; cpack made: ${made}")
endif()
string(REGEX REPLACE "\\.tar\\.gz$" "" top "${TARBALL}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar tf "${OUT}/${TARBALL}"
                OUTPUT_VARIABLE listing)
set(library_files
    include/namedice/namedice.h ${LIBDIR}/libnamedice.a
    ${LIBDIR}/cmake/namedice/namedice-config.cmake
    ${LIBDIR}/cmake/namedice/namedice-config-version.cmake
    ${LIBDIR}/cmake/namedice/namedice-targets.cmake
    ${LIBDIR}/pkgconfig/namedice.pc)
list(TRANSFORM library_files PREPEND "${top}/" OUTPUT_VARIABLE in_tarball)
expect_entries("${TARBALL}" "${listing}" "${top}/README.md" "${top}/LICENSE"
               "${top}/bin/namedice" "${top}/share/man/man1/namedice.1.gz"
               ${in_tarball})

find_program(DPKG_DEB dpkg-deb)
if(DPKG_DEB)
  # Fails unless the .deb of PACKAGE holds every one of the NEEDED paths and
  # is in SECTION.
  function(expect_deb package section)
    file(GLOB deb "${OUT}/${package}_*.deb")
    list(LENGTH deb count)
    if(NOT count EQUAL 1)
      file(GLOB made RELATIVE "${OUT}" "${OUT}/*.deb")
      message(FATAL_ERROR "expected one ${package}_*.deb, cpack made: ${made}")
    endif()
    execute_process(COMMAND "${DPKG_DEB}" --fsys-tarfile ${deb}
                    COMMAND tar t
                    OUTPUT_VARIABLE listing)
    expect_entries("${deb}" "${listing}" ${ARGN})
    execute_process(COMMAND "${DPKG_DEB}" --field ${deb} Section
                    OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT found STREQUAL section)
      message(FATAL_ERROR "${deb}'s section is '${found}', not ${section}")
    endif()
  endfunction()

  expect_deb(namedice utils "./usr/bin/namedice"
             "./usr/share/man/man1/namedice.1.gz"
             "./usr/share/bash-completion/completions/namedice"
             "./usr/${ZSH_COMPLETIONS}/_namedice"
             "./usr/share/fish/vendor_completions.d/namedice.fish"
             "./usr/share/doc/namedice/copyright"
             "./usr/share/doc/namedice/changelog.gz")
  list(TRANSFORM library_files PREPEND "./usr/" OUTPUT_VARIABLE in_deb)
  expect_deb(libnamedice-dev libdevel ${in_deb}
             "./usr/share/doc/libnamedice-dev/copyright"
             "./usr/share/doc/libnamedice-dev/changelog.gz")
endif()
