# The npm package: the library compiled to WebAssembly with Emscripten, put
# inside one ES module (namedice.js) with its glue, in build/<preset>/package
# with its types, package.json and license; `npm pack` there makes the
# tarball. Included by the top-level CMakeLists.txt for an Emscripten build
# with NAMEDICE_JS (the js preset).

find_program(NODE node REQUIRED)

# With WebAssembly's 128-bit SIMD, which the run loop's copies of entry
# slots take. Node 16.4, Chrome 91, Firefox 89, Safari 16.4 and later have
# it.
target_compile_options(namedice_library PRIVATE -msimd128)

add_executable(namedice_wasm ${CMAKE_CURRENT_LIST_DIR}/wasm/exports.cc)
target_include_directories(namedice_wasm PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(namedice_wasm PRIVATE namedice_library namedice_warnings)
target_compile_options(namedice_wasm PRIVATE -fno-exceptions -msimd128)
set_target_properties(namedice_wasm PROPERTIES SUFFIX .wasm)
# The WebAssembly alone, with no JavaScript of Emscripten's: the package's
# glue instantiates it and gives it the two calls it imports. Its memory
# grows as distinct runs need it, up to WebAssembly's 4 GiB.
target_link_options(namedice_wasm PRIVATE
  -sSTANDALONE_WASM=1 --no-entry -sALLOW_MEMORY_GROWTH=1 -sMAXIMUM_MEMORY=4GB
  -sFILESYSTEM=0)

set(js_package ${CMAKE_BINARY_DIR}/package)
configure_file(${CMAKE_CURRENT_LIST_DIR}/package.json.in
               ${js_package}/package.json @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/src/namedice.d.ts
               ${js_package}/namedice.d.ts COPYONLY)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${js_package}/LICENSE COPYONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/README.md ${js_package}/README.md
               COPYONLY)
add_custom_command(
  OUTPUT ${js_package}/namedice.js
  COMMAND ${NODE} ${CMAKE_CURRENT_LIST_DIR}/tools/assemble.mjs
          ${CMAKE_CURRENT_LIST_DIR}/src/namedice.js
          $<TARGET_FILE:namedice_wasm> ${js_package}/namedice.js
  DEPENDS namedice_wasm ${CMAKE_CURRENT_LIST_DIR}/src/namedice.js
          ${CMAKE_CURRENT_LIST_DIR}/tools/assemble.mjs)
add_custom_target(namedice_js ALL DEPENDS ${js_package}/namedice.js)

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
