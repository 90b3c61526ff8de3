# Fails unless the executable PROGRAM imports only DLLs that come with Windows:
# no libstdc++, libgcc or winpthread beside it.
# Usage: cmake -DOBJDUMP=... -DPROGRAM=... -P check_imports.cmake
execute_process(COMMAND "${OBJDUMP}" -p "${PROGRAM}"
                OUTPUT_VARIABLE headers RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "cannot read ${PROGRAM}")
endif()
string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${headers}")
if(NOT imports)
  message(FATAL_ERROR "no imports found in ${PROGRAM}")
endif()
foreach(import IN LISTS imports)
  string(TOLOWER "${import}" import)
  if(NOT import MATCHES "dll name: (kernel32|msvcrt|ucrtbase|api-ms-win-[a-z0-9-]+)\\.dll")
    message(FATAL_ERROR "${PROGRAM} needs a DLL that Windows lacks: ${import}")
  endif()
  message(STATUS "${import}")
endforeach()
