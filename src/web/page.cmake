# The page: the npm package's module (the library compiled to WebAssembly
# with Emscripten) embedded with the page's markup (index.html.in), style
# (page.css), scripts (settings.js, page.js) and worker (worker.js) in one
# self-contained index.html in the build folder, and its tests in headless
# Chromium. Included by the top-level CMakeLists.txt for an Emscripten build
# (the wasm preset).

# The worker runs the npm package's module (js/module.cmake), as a classic
# script, with the WebAssembly inside; it reaches nothing outside.
set(js_package ${CMAKE_BINARY_DIR}/module)
include(${PROJECT_SOURCE_DIR}/js/module.cmake)

set(page ${CMAKE_BINARY_DIR}/index.html)
add_custom_command(
  OUTPUT ${page}
  COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${CMAKE_CURRENT_LIST_DIR}/index.html.in
          -DMODULE=${namedice_classic} -DOUT=${page}
          -P ${CMAKE_CURRENT_LIST_DIR}/inline.cmake
  DEPENDS ${namedice_classic} ${CMAKE_CURRENT_LIST_DIR}/index.html.in
          ${CMAKE_CURRENT_LIST_DIR}/page.css ${CMAKE_CURRENT_LIST_DIR}/settings.js
          ${CMAKE_CURRENT_LIST_DIR}/page.js
          ${CMAKE_CURRENT_LIST_DIR}/worker.js ${CMAKE_CURRENT_LIST_DIR}/inline.cmake)
add_custom_target(namedice_index ALL DEPENDS ${page})

# The browser tests compare the page with the namedice program built for
# this machine (the release preset), which the test builds first.
enable_testing()
set(NAMEDICE_NATIVE_BUILD ${CMAKE_SOURCE_DIR}/build/release CACHE PATH
    "A native build of namedice to compare the page with")
add_test(NAME Page
         COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
                 -DNATIVE_BUILD=${NAMEDICE_NATIVE_BUILD} -DPAGE=${page}
                 -DOUT=${CMAKE_BINARY_DIR}/page-test
                 -P ${CMAKE_CURRENT_LIST_DIR}/check_page.cmake)
set_tests_properties(Page PROPERTIES TIMEOUT 900)
