# Runs the examples of README and MANPAGE and checks that each shows what
# PROGRAM (through EMULATOR where one is set) prints, its warnings on
# standard error first: an example is a line "$ namedice ARGUMENTS" in a
# block, followed by its output up to the end of the block ("```" in
# Markdown, ".Ed" in the manual page, whose "\&" marks are dropped and whose
# escapes for letters beyond ASCII are read as those letters in UTF-8). With
# CRLF set, the output's CR LF line ends are compared as newlines. The output
# is taken as UTF-8 on every platform.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/umlauts.cmake)
set(examples 0)
foreach(doc IN ITEMS "${README}" "${MANPAGE}")
  file(READ "${doc}" text)
  string(REPLACE "\\&" "" text "${text}")
  utf8_from_roff(text "${text}")
  # A semicolon would split a line as a list separator: it is marked
  # until the line is taken apart.
  string(REPLACE ";" "<semicolon>" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(command "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^\\$ namedice (.*)$")
      set(command "${CMAKE_MATCH_1}")
      set(shown "")
    elseif(NOT command STREQUAL "" AND (line STREQUAL "```" OR line STREQUAL ".Ed"))
      separate_arguments(arguments UNIX_COMMAND "${command}")
      execute_process(COMMAND ${EMULATOR} "${PROGRAM}" ${arguments}
                      OUTPUT_VARIABLE output ERROR_VARIABLE error
                      RESULT_VARIABLE status ENCODING UTF-8)
      # The warnings, written before any name, come first, as on a terminal.
      set(output "${error}${output}")
      if(CRLF)
        string(REPLACE "\r\n" "\n" output "${output}")
      endif()
      if(NOT status EQUAL 0 OR NOT output STREQUAL shown)
        message(SEND_ERROR "${doc}: 'namedice ${command}' prints\n${output}"
                           "but the example shows\n${shown}")
      endif()
      math(EXPR examples "${examples} + 1")
      set(command "")
    elseif(NOT command STREQUAL "")
      string(REPLACE "<semicolon>" ";" line "${line}")
      string(APPEND shown "${line}\n")
    endif()
  endforeach()
endforeach()
if(examples LESS 4)
  message(FATAL_ERROR "only ${examples} examples found in ${README} and ${MANPAGE}")
endif()
