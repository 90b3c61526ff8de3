# Runs PROGRAM (through EMULATOR where one is set) for every "$ " line of
# EXPECTED and checks that the file holds, after each such line, exactly
# what that command printed: the same seed and arguments print the same
# bytes on every platform (taken as UTF-8 everywhere, not in the code page
# of a Windows console). With CRLF set, every line must end in CR LF, as
# on Windows, and is compared without the CR. What was printed is written to
# ACTUAL; with UPDATE set it replaces EXPECTED instead (after a deliberate
# change, or to add a case: write its "$ " line and update).
cmake_minimum_required(VERSION 3.25)
file(READ "${EXPECTED}" expected)
string(REPLACE "\n" ";" lines "${expected}")
set(actual "")
set(in_header TRUE)
foreach(line IN LISTS lines)
  if(line MATCHES "^\\$ namedice(.*)$")
    set(in_header FALSE)
    separate_arguments(arguments UNIX_COMMAND "${CMAKE_MATCH_1}")
    execute_process(COMMAND ${EMULATOR} "${PROGRAM}" ${arguments}
                    OUTPUT_VARIABLE output ERROR_VARIABLE error
                    RESULT_VARIABLE status ENCODING UTF-8)
    # Standard error may warn about the arguments; only what is printed
    # and the status are frozen.
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "${line}: status ${status}, standard error '${error}'")
    endif()
    if(CRLF)
      string(REPLACE "\r\n" "\n" output "${output}")
    endif()
    string(APPEND actual "${line}\n${output}")
  elseif(in_header)
    string(APPEND actual "${line}\n")  # the comment above the first command
  endif()
endforeach()
# The last newline of the file ends an empty last list element.
string(REGEX REPLACE "\n$" "" actual "${actual}")

if(UPDATE)
  file(WRITE "${EXPECTED}" "${actual}")
  return()
endif()
file(WRITE "${ACTUAL}" "${actual}")
if(NOT actual STREQUAL expected)
  execute_process(COMMAND diff -u "${EXPECTED}" "${ACTUAL}"
                  OUTPUT_VARIABLE diff)
  message(FATAL_ERROR "the output differs from ${EXPECTED}:\n${diff}")
endif()
