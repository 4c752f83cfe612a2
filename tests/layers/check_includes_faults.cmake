# check_includes.cmake run on small trees of its own, one include line in each:
# what it must refuse, naming the file, and what it must let pass.
# Usage: cmake -DCHECK=<check_includes.cmake> -DWORK_DIR=<scratch folder> -P check_includes_faults.cmake
cmake_minimum_required(VERSION 3.25)

# Each case: the file written, the line it holds, and what the check prints
# ("pass" for a tree the check accepts).
set(cases
  "src/text/low.h|#include \"evaluator/dispatcher.h\"|src/text/low.h (text) includes src/evaluator/dispatcher.h (evaluator)"
  "src/cli/tool.cpp|#include \"tests/library/helper.h\"|src/cli/tool.cpp (cli) includes tests/library/helper.h (tests)"
  "src/evaluator/row.cpp|#include \"nowhere.h\"|src/evaluator/row.cpp: includes \"nowhere.h\", which is not in the project"
  "wasm/module/bindings.cpp|#include \"evaluator/command_parser.h\"|wasm/module/bindings.cpp (wasm/module) includes src/evaluator/command_parser.h (evaluator)"
  "wasm/module/bindings.cpp|#include \"evaluator/dispatcher.h\"|pass"
  "python/native/entry.cpp|#include \"KestrumCalculatorPhysics.h\"|pass"
  "examples/host.c|#include <evaluator/dispatcher.h>|examples/host.c (examples) includes src/evaluator/dispatcher.h (evaluator)"
  "examples/host.c|#include <KestrumCalculatorPhysics.h>|pass"
  "bench/floor.h|#include \"evaluator/command_parser.h\"|pass"
  "plugins/new.cpp|#include <cstdio>|plugins/new.cpp: in no known layer or host folder"
)

function(write path text)
  file(WRITE ${tree}/${path} "${text}\n")
endfunction()

set(failures "")
set(index 0)
foreach(entry IN LISTS cases)
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 path)
  list(GET fields 1 line)
  list(GET fields 2 expected)
  math(EXPR index "${index} + 1")
  set(tree ${WORK_DIR}/case-${index})
  file(REMOVE_RECURSE ${tree})
  # The headers the lines name, each including nothing.
  foreach(header interface/KestrumCalculatorPhysics.h evaluator/dispatcher.h evaluator/command_parser.h)
    write(src/${header} "#pragma once")
  endforeach()
  write(tests/library/helper.h "#pragma once")
  write(${path} "${line}")
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${tree} -P ${CHECK}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  string(REGEX REPLACE "[ \t\n]+" " " out "${out}")
  if(expected STREQUAL "pass")
    if(NOT status EQUAL 0)
      string(APPEND failures "  ${path} with '${line}' should pass; the check printed:\n    ${out}\n")
    endif()
  elseif(status EQUAL 0 OR NOT out MATCHES "Includes that break")
    string(APPEND failures "  ${path} with '${line}' should fail; the check printed:\n    ${out}\n")
  else()
    string(FIND "${out}" "${expected}" at)
    if(at EQUAL -1)
      string(APPEND failures "  ${path} with '${line}': expected '${expected}'; the check printed:\n    ${out}\n")
    endif()
  endif()
endforeach()

# CONTRIBUTING.md naming another binding API than the check's own.
set(tree ${WORK_DIR}/contributing)
file(REMOVE_RECURSE ${tree})
write(src/text/utf8.h "#pragma once")
write(CONTRIBUTING.md "<!-- binding API -->\n- `text/utf8.h`\n<!-- end of binding API -->")
execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${tree} -DCONTRIBUTING=${tree}/CONTRIBUTING.md -P ${CHECK}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(status EQUAL 0 OR NOT out MATCHES "names the binding API as src/text/utf8.h")
  string(APPEND failures "  a CONTRIBUTING.md naming only text/utf8.h should fail; the check printed:\n    ${out}\n")
endif()

if(failures)
  message(FATAL_ERROR "The include check misjudged:\n${failures}")
endif()
list(LENGTH cases count)
message(STATUS "The include check judged all ${count} trees and the stale binding API rightly")
