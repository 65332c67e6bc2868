# The target "interfaces": the header and the type library that widl makes from the IDL. It lies below every folder
# of Core/ but platform and dspmath, and is all that a client needs.
find_program(WIDL NAMES i686-w64-mingw32-widl widl REQUIRED)
find_path(SYSTEM_IDL_DIR oaidl.idl PATH_SUFFIXES idl wine/windows REQUIRED)
find_path(SYSTEM_TYPELIB_DIR stdole2.tlb PATH_SUFFIXES idl REQUIRED)

set(QMCNT_IDL "${PROJECT_SOURCE_DIR}/Core/com/qmcnt32.idl")
set(QMCNT_GENERATED_DIR "${PROJECT_BINARY_DIR}/generated")
set(QMCNT_HEADER "${QMCNT_GENERATED_DIR}/qmcnt32.h")
set(QMCNT_TYPELIB "${QMCNT_GENERATED_DIR}/qmcnt32.tlb")

set(widl "${WIDL}" --win32 -I "${SYSTEM_IDL_DIR}" -L "${SYSTEM_TYPELIB_DIR}")
add_custom_command(
  OUTPUT "${QMCNT_HEADER}" "${QMCNT_TYPELIB}"
  COMMAND ${widl} -h -o "${QMCNT_HEADER}" qmcnt32.idl
  COMMAND ${widl} -t -o "${QMCNT_TYPELIB}" qmcnt32.idl
  WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}/Core/com"
  DEPENDS "${QMCNT_IDL}"
  VERBATIM)

add_library(interfaces INTERFACE "${QMCNT_HEADER}" "${QMCNT_TYPELIB}")
target_include_directories(interfaces SYSTEM INTERFACE "${QMCNT_GENERATED_DIR}")
