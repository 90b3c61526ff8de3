# The package's module, which the page's worker runs too: the library
# compiled to WebAssembly (js/wasm/exports.cc) and put inside the glue
# (js/src/namedice.js) as ${js_package}/namedice.js, and the same module as
# a classic script, ${js_package}/namedice-classic.js (see
# tools/assemble.mjs). Sets namedice_module and namedice_classic to them.
# Included by package.cmake (the js preset) and src/web/page.cmake (the
# wasm preset), each with js_package set.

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

set(namedice_module ${js_package}/namedice.js)
set(namedice_classic ${js_package}/namedice-classic.js)
add_custom_command(
  OUTPUT ${namedice_module} ${namedice_classic}
  COMMAND ${NODE} ${CMAKE_CURRENT_LIST_DIR}/tools/assemble.mjs
          ${CMAKE_CURRENT_LIST_DIR}/src/namedice.js
          $<TARGET_FILE:namedice_wasm> ${namedice_module} ${namedice_classic}
  DEPENDS namedice_wasm ${CMAKE_CURRENT_LIST_DIR}/src/namedice.js
          ${CMAKE_CURRENT_LIST_DIR}/tools/assemble.mjs)
