# Takes the C++ example of README's "Use from C++" section apart, at
# configure time: its first ```cpp block becomes OUT_SOURCE, and the first
# plain ``` block after it, what the example prints, OUT_EXPECTED. Both are
# written only when they change, and README.md is a configure dependency.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${README})
file(READ ${README} readme_text)

# Sets OUT to the text of `readme_text` between the first START at or after
# AT and the next "\n```\n", and AT to where that ends.
function(readme_block start at_var out_var)
  string(SUBSTRING "${readme_text}" ${${at_var}} -1 rest)
  string(FIND "${rest}" "${start}" begin)
  if(begin EQUAL -1)
    message(FATAL_ERROR "README.md: no '${start}' block in \"Use from C++\"")
  endif()
  string(LENGTH "${start}" start_length)
  math(EXPR begin "${begin} + ${start_length}")
  string(SUBSTRING "${rest}" ${begin} -1 rest)
  string(FIND "${rest}" "\n```\n" end)
  math(EXPR length "${end} + 1")
  string(SUBSTRING "${rest}" 0 ${length} block)
  set(${out_var} "${block}" PARENT_SCOPE)
  math(EXPR after "${${at_var}} + ${begin} + ${end} + 5")
  set(${at_var} ${after} PARENT_SCOPE)
endfunction()

string(FIND "${readme_text}" "\n## Use from C++\n" at)
if(at EQUAL -1)
  message(FATAL_ERROR "README.md has no \"Use from C++\" section")
endif()
readme_block("```cpp\n" at example_source)
readme_block("```\n" at example_output)
file(CONFIGURE OUTPUT ${OUT_SOURCE} CONTENT "${example_source}" @ONLY)
file(CONFIGURE OUTPUT ${OUT_EXPECTED} CONTENT "${example_output}" @ONLY)
