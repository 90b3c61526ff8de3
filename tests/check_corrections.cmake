# Checks that README.md and the manual page list the corrections of a form
# exactly as table TABLE in src/names/HEADER holds them: every pair, in
# order, and no other, under a heading row of FROM and TO (README's
# "| FROM | TO |", the manual's ".It Sy FROM Ta Sy TO"). The manual writes
# the letters beyond ASCII as roff escapes (tests/umlauts.cmake).
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/umlauts.cmake)

file(READ "${SOURCE_DIR}/src/names/${HEADER}" header)
string(REGEX MATCH "${TABLE}\\[\\] = {[^;]*};" table "${header}")
string(REGEX MATCHALL "{\"[^\"]*\", \"[^\"]*\"}" pairs "${table}")
if(NOT pairs)
  message(FATAL_ERROR "no corrections found in ${TABLE} in ${HEADER}")
endif()

set(readme_rows "| ${FROM} | ${TO} |" "|---|---|")
set(manual_rows ".It Sy ${FROM} Ta Sy ${TO}")
foreach(pair IN LISTS pairs)
  string(REGEX REPLACE "{\"([^\"]*)\", \"([^\"]*)\"}" "\\1" from "${pair}")
  string(REGEX REPLACE "{\"([^\"]*)\", \"([^\"]*)\"}" "\\2" to "${pair}")
  string(REPLACE "|" "\\|" from_cell "${from}")
  string(REPLACE "|" "\\|" to_cell "${to}")
  list(APPEND readme_rows "| ${from_cell} | ${to_cell} |")
  roff_from_utf8(row ".It ${from} Ta ${to}")
  list(APPEND manual_rows "${row}")
endforeach()

# The lines of the file `doc` from the line `first` on, up to the line
# `last`, without their indentation.
function(rows_of out doc first last)
  file(READ "${SOURCE_DIR}/${doc}" text)
  string(REPLACE "\n" ";" lines "${text}")
  set(rows "")
  set(in FALSE)
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    if(line STREQUAL first)
      set(in TRUE)
    elseif(in AND line STREQUAL last)
      break()
    endif()
    if(in)
      list(APPEND rows "${line}")
    endif()
  endforeach()
  set(${out} "${rows}" PARENT_SCOPE)
endfunction()

rows_of(readme "README.md" "| ${FROM} | ${TO} |" "")
rows_of(manual "namedice.1" ".It Sy ${FROM} Ta Sy ${TO}" ".El")
foreach(doc IN ITEMS readme manual)
  if(NOT "${${doc}}" STREQUAL "${${doc}_rows}")
    string(REPLACE ";" "\n" shown "${${doc}}")
    string(REPLACE ";" "\n" wanted "${${doc}_rows}")
    message(FATAL_ERROR "the ${doc}'s table of ${TO} forms reads\n${shown}\n"
                        "but ${TABLE} makes it\n${wanted}")
  endif()
endforeach()
list(LENGTH pairs count)
message(STATUS "${count} ${TO} corrections listed in README.md and namedice.1")
