# Builds the native program (the release preset) where it is missing, then
# runs the browser tests of PAGE against it, writing screenshots and what
# the tests download into OUT.
if(NOT EXISTS "${NATIVE_BUILD}/namedice")
  execute_process(COMMAND ${CMAKE_COMMAND} --workflow --preset release
                  WORKING_DIRECTORY "${SOURCE_DIR}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cannot build the native program")
  endif()
endif()
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
execute_process(COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/page_test.py
                        "${PAGE}" "${NATIVE_BUILD}/namedice" "${OUT}"
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "the browser tests failed")
endif()
