# Runs PROGRAM (through EMULATOR where one is set) with no argument and
# checks that it exits with 0 and prints exactly the text of the file
# EXPECTED; CR LF line ends are compared as newlines.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${EMULATOR} "${PROGRAM}" OUTPUT_VARIABLE output
                RESULT_VARIABLE status)
string(REPLACE "\r\n" "\n" output "${output}")
file(READ "${EXPECTED}" expected)
if(NOT status EQUAL 0 OR NOT output STREQUAL expected)
  message(FATAL_ERROR "${PROGRAM} (status ${status}) printed\n${output}"
                      "where ${EXPECTED} shows\n${expected}")
endif()
