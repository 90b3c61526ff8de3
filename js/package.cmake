# The npm package: the library compiled to WebAssembly with Emscripten, put
# inside one ES module (namedice.js) with its glue, in build/<preset>/package
# with its types, package.json and license; `npm pack` there makes the
# tarball. Included by the top-level CMakeLists.txt for an Emscripten build
# with NAMEDICE_JS (the js preset).

set(js_package ${CMAKE_BINARY_DIR}/package)
include(${CMAKE_CURRENT_LIST_DIR}/module.cmake)
configure_file(${CMAKE_CURRENT_LIST_DIR}/package.json.in
               ${js_package}/package.json @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/src/namedice.d.ts
               ${js_package}/namedice.d.ts COPYONLY)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${js_package}/LICENSE COPYONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/README.md ${js_package}/README.md
               COPYONLY)
add_custom_target(namedice_js ALL DEPENDS ${namedice_module})

# The tests: the tarball `npm pack` makes, installed into a fresh project in
# a temporary folder, tested there with `node --test` against the namedice
# program built for this machine (the release preset, built where missing).
enable_testing()
set(NAMEDICE_NATIVE_BUILD ${PROJECT_SOURCE_DIR}/build/release CACHE PATH
    "A native build of namedice to compare the package with")
add_test(NAME JsPackage
         COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
                 -DNATIVE_BUILD=${NAMEDICE_NATIVE_BUILD} -DPACKAGE=${js_package}
                 -DOUT=${CMAKE_BINARY_DIR}/package-test
                 -P ${CMAKE_CURRENT_LIST_DIR}/check_package.cmake)
set_tests_properties(JsPackage PROPERTIES TIMEOUT 900)
