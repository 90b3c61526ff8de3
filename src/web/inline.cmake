# Writes OUT: TEMPLATE with the module script MODULE in place of
# @NAMEDICE_MODULE@.
file(READ "${TEMPLATE}" page)
file(READ "${MODULE}" module)
string(FIND "${module}" "</script" closes)
if(NOT closes EQUAL -1)
  message(FATAL_ERROR "${MODULE} holds </script, which would end the page's script")
endif()
string(REPLACE "@NAMEDICE_MODULE@" "${module}" page "${page}")
file(WRITE "${OUT}" "${page}")
