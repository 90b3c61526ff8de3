# Builds the consumer project (examples/consumer) the way HOW says, as a user
# of the library would, runs it with a seed and checks that it prints what
# the program prints for the same seed and options:
#   find_package      against the library installed in PREFIX
#   add_subdirectory  from the source tree SOURCE_DIR
#   pkg-config        a plain compiler command line (CXX) with the flags
#                     namedice.pc in PREFIX/LIBDIR/pkgconfig gives
# The build goes to WORK, with GENERATOR, TOOLCHAIN (a toolchain file, for
# cross builds), CXX_FLAGS and LINK_FLAGS (the compile and link flags of the
# build that made the library, its C++ library and sanitizers among them: a
# consumer built without them may not link). Programs run through EMULATOR
# where one is set; CR LF line ends are compared as newlines.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE failed
                  OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(failed)
    message(FATAL_ERROR "${what} failed (${failed}):\n${out}")
  endif()
endfunction()

set(consumer "${WORK}/build/consumer${SUFFIX}")
if(HOW STREQUAL "pkg-config")
  find_program(PKG_CONFIG NAMES pkg-config pkgconf REQUIRED)
  set(ENV{PKG_CONFIG_LIBDIR} "${PREFIX}/${LIBDIR}/pkgconfig")
  execute_process(COMMAND "${PKG_CONFIG}" --cflags --libs namedice
                  OUTPUT_VARIABLE pc_flags RESULT_VARIABLE failed
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(failed)
    message(FATAL_ERROR "pkg-config does not know namedice")
  endif()
  separate_arguments(pc_flags UNIX_COMMAND "${pc_flags}")
  separate_arguments(cxx_flags UNIX_COMMAND "${CXX_FLAGS}")
  separate_arguments(link_flags UNIX_COMMAND "${LINK_FLAGS}")
  file(MAKE_DIRECTORY "${WORK}/build")
  run("compiling with pkg-config's flags" "${CXX}" -std=c++20 ${cxx_flags}
      "${SOURCE_DIR}/examples/consumer/main.cc" ${pc_flags} ${link_flags}
      -o "${consumer}")
else()
  set(options -G "${GENERATOR}" -DCMAKE_BUILD_TYPE=Release
      "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${LINK_FLAGS}")
  if(TOOLCHAIN)
    list(APPEND options "-DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN}")
  else()
    list(APPEND options "-DCMAKE_CXX_COMPILER=${CXX}")
  endif()
  if(HOW STREQUAL "find_package")
    if(TOOLCHAIN)
      # A cross build looks for packages below its target's root only;
      # the package's own folder is taken as it is.
      list(APPEND options "-Dnamedice_DIR=${PREFIX}/${LIBDIR}/cmake/namedice")
    else()
      list(APPEND options "-DCMAKE_PREFIX_PATH=${PREFIX}")
    endif()
  elseif(HOW STREQUAL "add_subdirectory")
    list(APPEND options "-DNAMEDICE_SOURCE_DIR=${SOURCE_DIR}")
  else()
    message(FATAL_ERROR "HOW must be find_package, add_subdirectory or pkg-config")
  endif()
  run("configuring the consumer" "${CMAKE_COMMAND}" -S
      "${SOURCE_DIR}/examples/consumer" -B "${WORK}/build" ${options})
  run("building the consumer" "${CMAKE_COMMAND}" --build "${WORK}/build")
endif()

foreach(seed 1 42 4294967295)
  execute_process(COMMAND ${EMULATOR} "${consumer}" ${seed}
                  OUTPUT_VARIABLE got RESULT_VARIABLE failed)
  execute_process(COMMAND ${EMULATOR} "${PROGRAM}" --seed=${seed} -n7 -gf
                          -f2 --plain --format=csv
                  OUTPUT_VARIABLE expected)
  string(REPLACE "\r\n" "\n" got "${got}")
  string(REPLACE "\r\n" "\n" expected "${expected}")
  if(failed OR NOT got STREQUAL expected OR expected STREQUAL "")
    message(FATAL_ERROR "seed ${seed}: the consumer (${HOW}) printed "
                        "(status ${failed})\n${got}\nthe program\n${expected}")
  endif()
endforeach()
message(STATUS "${HOW}: the consumer prints what the program prints")
