# Installs the build in BUILD_DIR into PREFIX, then runs the installed
# PROGRAM (relative to PREFIX, through EMULATOR where one is set) with a
# seed and checks what it prints, and checks that the man page, the
# documents and the library (header, archive, CMake package and pkg-config
# file, below LIBDIR) are there.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}"
                        --prefix "${PREFIX}"
                RESULT_VARIABLE failed OUTPUT_QUIET)
if(failed)
  message(FATAL_ERROR "cmake --install failed")
endif()
file(GLOB man_page "${PREFIX}/share/man/man1/namedice.1*")
if(NOT man_page)
  message(FATAL_ERROR "the man page was not installed")
endif()
foreach(file include/namedice/namedice.h
             ${LIBDIR}/cmake/namedice/namedice-config.cmake
             ${LIBDIR}/cmake/namedice/namedice-config-version.cmake
             ${LIBDIR}/pkgconfig/namedice.pc)
  if(NOT EXISTS "${PREFIX}/${file}")
    message(FATAL_ERROR "${file} was not installed")
  endif()
endforeach()
file(GLOB archive "${PREFIX}/${LIBDIR}/*namedice.*")
if(NOT archive)
  message(FATAL_ERROR "the library was not installed in ${LIBDIR}")
endif()
foreach(doc README.md LICENSE)
  if(NOT EXISTS "${PREFIX}/share/doc/namedice/${doc}")
    message(FATAL_ERROR "share/doc/namedice/${doc} was not installed")
  endif()
endforeach()
execute_process(COMMAND ${EMULATOR} "${PREFIX}/${PROGRAM}" --seed=1 -n2
                OUTPUT_VARIABLE output RESULT_VARIABLE failed)
string(REPLACE "\r" "" output "${output}")
if(failed OR NOT output STREQUAL "Adam Kruger \nConrad/Konrad Steinhoff \n")
  message(FATAL_ERROR "the installed program printed '${output}' (${failed})")
endif()
