# Runs CPACK for the build in BUILD_DIR into OUT and looks inside what it
# made: the tarball (named TARBALL) must hold the program, the compressed
# manual page, README.md and LICENSE; the .deb, where dpkg-deb exists, the
# program, the manual page and Debian's copyright file and changelog.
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
expect_entries("${TARBALL}" "${listing}" "${top}/README.md" "${top}/LICENSE"
               "${top}/bin/namedice" "${top}/share/man/man1/namedice.1.gz")

find_program(DPKG_DEB dpkg-deb)
if(DPKG_DEB)
  file(GLOB debs "${OUT}/*.deb")
  list(LENGTH debs count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "expected one .deb, cpack made: ${debs}")
  endif()
  execute_process(COMMAND "${DPKG_DEB}" --fsys-tarfile ${debs}
                  COMMAND tar t
                  OUTPUT_VARIABLE listing)
  expect_entries("${debs}" "${listing}" "./usr/bin/namedice"
                 "./usr/share/man/man1/namedice.1.gz"
                 "./usr/share/doc/namedice/copyright"
                 "./usr/share/doc/namedice/changelog.gz")
  execute_process(COMMAND "${DPKG_DEB}" --field ${debs} Section
                  OUTPUT_VARIABLE section OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT section STREQUAL "utils")
    message(FATAL_ERROR "the .deb's section is '${section}', not utils")
  endif()
endif()
