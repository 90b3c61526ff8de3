# Makes the Windows download with cpack -G ZIP for the build in BUILD_DIR,
# into OUT; checks that it holds one folder, TOP, with namedice.exe,
# README.md and LICENSE and nothing else; unpacks it and runs the program it
# holds (through EMULATOR, Wine, when built elsewhere).
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${OUT}")
execute_process(COMMAND "${CPACK}" -G ZIP
                        --config "${BUILD_DIR}/CPackConfig.cmake" -B "${OUT}"
                RESULT_VARIABLE failed OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(failed)
  message(FATAL_ERROR "cpack failed:\n${log}")
endif()
set(zip "${OUT}/${TOP}.zip")
if(NOT EXISTS "${zip}")
  file(GLOB made RELATIVE "${OUT}" "${OUT}/*")
  message(FATAL_ERROR "no ${TOP}.zip; cpack made: ${made}")
endif()

set(unpacked "${OUT}/unpacked")
file(MAKE_DIRECTORY "${unpacked}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar xf "${zip}"
                WORKING_DIRECTORY "${unpacked}" RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "cannot unpack ${zip}")
endif()
file(GLOB_RECURSE files RELATIVE "${unpacked}" "${unpacked}/*")
list(SORT files)
set(expected "${TOP}/LICENSE;${TOP}/README.md;${TOP}/namedice.exe")
if(NOT files STREQUAL expected)
  message(FATAL_ERROR "${zip} holds:\n${files}\nnot:\n${expected}")
endif()

execute_process(COMMAND ${EMULATOR} "${unpacked}/${TOP}/namedice.exe"
                        --seed=1 -n3
                OUTPUT_VARIABLE output RESULT_VARIABLE status)
# (Line ends compared without their CR: the Identity test checks those.)
string(REPLACE "\r\n" "\n" output "${output}")
set(names "Adam Kruger \nConrad/Konrad Steinhoff \nKaspar/Kastor Kannicher \n")
if(NOT status EQUAL 0 OR NOT output STREQUAL names)
  message(FATAL_ERROR "the unpacked program ended with ${status} and printed:\n${output}")
endif()
message(STATUS "${TOP}.zip holds namedice.exe, README.md and LICENSE; the program runs")
