# Writes OUT: TEMPLATE with each @NAMEDICE_<PART>@ replaced by its file:
# STYLE (page.css), SETTINGS (settings.js), SCRIPT (page.js), WORKER
# (worker.js) beside TEMPLATE, and MODULE, the
# package's module as a classic script.
get_filename_component(here "${TEMPLATE}" DIRECTORY)
file(READ "${TEMPLATE}" page)
foreach(part STYLE:${here}/page.css:</style SETTINGS:${here}/settings.js:</script
             SCRIPT:${here}/page.js:</script
             WORKER:${here}/worker.js:</script MODULE:${MODULE}:</script)
  string(REPLACE ":" ";" part "${part}")
  list(GET part 0 name)
  list(GET part 1 file)
  list(GET part 2 closer)
  file(READ "${file}" text)
  string(FIND "${text}" "${closer}" closes)
  if(NOT closes EQUAL -1)
    message(FATAL_ERROR "${file} holds ${closer}, which would end it early in the page")
  endif()
  string(REPLACE "@NAMEDICE_${name}@" "${text}" page "${page}")
endforeach()
file(WRITE "${OUT}" "${page}")
