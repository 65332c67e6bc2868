# Compiler and linker settings shared by every target.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_COMPILE_WARNING_AS_ERROR ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/bin")
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/bin")
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_CXX_FLAGS_DEBUG "-O1 -g1")

set(cxx_options
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion
  -ffp-contract=off  # Fused arithmetic changes coefficient words.
  "-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=")

if(WIN32)
  list(APPEND cxx_options
    -msse2 -mfpmath=sse  # So does the x87's extended precision.
    -mstackrealign)      # Windows callers align the stack to 4 bytes only.
  add_compile_definitions(UNICODE _UNICODE NOMINMAX _WIN32_WINNT=0x0601)
  add_link_options(-static $<$<CONFIG:Release>:-s>)  # -static: import system libraries only.
endif()

if(QMCNT_CHECKED)
  if(WIN32)
    set(checks -fstack-protector-strong -fsanitize=undefined,float-cast-overflow -fsanitize-undefined-trap-on-error)
  else()
    set(checks -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all)
  endif()
  list(APPEND cxx_options ${checks})
  # GCC takes the branches that the checks add to the standard library for real ones. The release build warns of these.
  list(APPEND cxx_options -Wno-array-bounds -Wno-maybe-uninitialized -Wno-stringop-overflow -Wno-stringop-overread)
  add_compile_definitions(_GLIBCXX_ASSERTIONS)
  add_link_options(${checks})
endif()

add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:${cxx_options}>")
