# Packs the package in PACKAGE with `npm pack`, installs the tarball into a
# fresh project in a temporary folder, and runs the tests (js/test) there
# with `node --test`, the node first on the PATH, against the namedice
# program of NATIVE_BUILD (the release preset, built where missing), then
# the browser check in headless Chromium. The tarball is left in OUT.
if(NOT EXISTS "${NATIVE_BUILD}/namedice")
  execute_process(COMMAND ${CMAKE_COMMAND} --workflow --preset release
                  WORKING_DIRECTORY "${SOURCE_DIR}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cannot build the native program")
  endif()
endif()
find_program(NODE node REQUIRED)
find_program(NPM npm REQUIRED)
execute_process(COMMAND ${NODE} --version OUTPUT_VARIABLE node_version
                OUTPUT_STRIP_TRAILING_WHITESPACE)
message(STATUS "node ${node_version} (${NODE})")

file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
execute_process(COMMAND ${NPM} pack --pack-destination "${OUT}"
                WORKING_DIRECTORY "${PACKAGE}" RESULT_VARIABLE failed
                OUTPUT_VARIABLE packed OUTPUT_STRIP_TRAILING_WHITESPACE)
if(failed)
  message(FATAL_ERROR "npm pack failed")
endif()
file(GLOB tarball "${OUT}/namedice-*.tgz")

# A project of its own outside the source tree, where `namedice` resolves
# only to what the tarball installed.
if(DEFINED ENV{TMPDIR})
  set(temp "$ENV{TMPDIR}")
else()
  set(temp /tmp)
endif()
string(RANDOM LENGTH 12 suffix)
set(project "${temp}/namedice-js-test-${suffix}")
file(MAKE_DIRECTORY "${project}/test")
file(WRITE "${project}/package.json"
     "{\"name\": \"namedice-test\", \"private\": true, \"type\": \"module\"}\n")
execute_process(COMMAND ${NPM} install --offline --no-audit --no-fund
                        --loglevel=error "${tarball}"
                WORKING_DIRECTORY "${project}" RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "npm install of ${tarball} failed")
endif()
file(GLOB tests "${CMAKE_CURRENT_LIST_DIR}/test/*.js"
     "${CMAKE_CURRENT_LIST_DIR}/test/*.py" "${CMAKE_CURRENT_LIST_DIR}/test/*.ts")
file(COPY ${tests} DESTINATION "${project}/test")
file(GLOB test_files RELATIVE "${project}" "${project}/test/*.test.js")
list(SORT test_files)
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env
          "NAMEDICE_PROGRAM=${NATIVE_BUILD}/namedice"
          "NAMEDICE_README=${SOURCE_DIR}/README.md"
          ${NODE} --test ${test_files}
  WORKING_DIRECTORY "${project}" RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "the package's tests failed (in ${project})")
endif()
# The types, by Debian's TypeScript (node-typescript) where it is there.
find_program(TSC tsc)
if(TSC)
  execute_process(
    COMMAND ${TSC} --noEmit --strict --target es2022 --lib es2022,dom
            --module nodenext --moduleResolution nodenext test/types.ts
    WORKING_DIRECTORY "${project}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "the types check failed (in ${project})")
  endif()
else()
  message(WARNING "no tsc: the types are not checked")
endif()
# The same package in headless Chromium, imported by a page served from
# the project.
execute_process(
  COMMAND /usr/bin/python3 test/browser_test.py "${project}"
          "${SOURCE_DIR}/README.md" "${NATIVE_BUILD}/namedice"
  WORKING_DIRECTORY "${project}" RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "the browser check failed (in ${project})")
endif()
file(REMOVE_RECURSE "${project}")
