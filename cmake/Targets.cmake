# The two kinds of target that the project is made of.

# qmcnt_library(<name> SOURCES ... [LINK ...]): the static library of one folder of Core/. Its headers are
# included by their path below Core/.
function(qmcnt_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LINK")
  add_library(${name} STATIC ${arg_SOURCES})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/Core")
  target_link_libraries(${name} PUBLIC ${arg_LINK})
endfunction()

# qmcnt_test(<name> SOURCES ... [LINK ...] [NEEDS <targets loaded at run time>] [CASES <parameter names>]): the
# GoogleTest program <name>_test. It is one CTest entry, because starting a program under Wine costs more than most
# tests; a long program of parameterised tests is one entry for each parameter instead, so that they run side by side.
function(qmcnt_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LINK;NEEDS;CASES")
  add_executable(${name}_test ${arg_SOURCES})
  target_link_libraries(${name}_test PRIVATE ${arg_LINK} test_main)
  target_precompile_headers(${name}_test REUSE_FROM test_main)
  if(arg_NEEDS)
    add_dependencies(${name}_test ${arg_NEEDS})
  endif()
  if(NOT arg_CASES)
    add_test(NAME ${name} COMMAND ${name}_test)
    set_tests_properties(${name} PROPERTIES TIMEOUT 300)
  endif()
  foreach(case IN LISTS arg_CASES)
    add_test(NAME ${name}_${case} COMMAND ${name}_test --gtest_filter=*/${case})
    set_tests_properties(${name}_${case} PROPERTIES TIMEOUT 300)
  endforeach()
endfunction()
