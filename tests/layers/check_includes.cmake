# The include graph of every folder with C or C++ code, printed, and checked.
#
# In src/ each layer includes only itself and the layers below it. The row type
# (evaluator/formula_entry.h and evaluator/result_layout.h) is a layer of its
# own, between text/ and formulas/, and evaluator/formula_catalogue.h is the one
# file of the evaluator that includes formulas/.
#
# Outside src/ a folder is one of three kinds of host:
#   binding  a front end shipped to users (the WebAssembly module, the Python
#            package's native part, the completion's word list): the public
#            header and the binding API below, and files of its own folder
#   public   a program written as any outside host would be: the public header
#            alone, and files of its own folder
#   checks   tests, benchmarks, fuzz targets and the tools that make texts from
#            the rows, which reach into every layer to check, measure or read
#            it, and one another's helpers
# A file in a folder of no known kind fails the check, so that a new folder
# with code is given its kind here.
#
# Usage: cmake -DSOURCE_DIR=<absolute path of the project> [-DCONTRIBUTING=<file>] -P check_includes.cmake
cmake_minimum_required(VERSION 3.25)
set(public_header src/interface/KestrumCalculatorPhysics.h)
# The binding API: what a binding may build on besides the public header. The
# same list is written out in CONTRIBUTING.md, which this check compares.
set(binding_api
  src/interface/calc_physics.h
  src/evaluator/answer_texts.h
  src/evaluator/dispatcher.h
  src/evaluator/formula_catalogue.h
  src/evaluator/formula_entry.h
  src/reference/formula_descriptions.h
  src/reference/reference_texts.h
  src/reference/suggestions.h
  src/units/command_units.h
  src/text/utf8.h
  src/text/utf16.h)

set(row_type_files src/evaluator/formula_entry.h src/evaluator/result_layout.h src/evaluator/quantity.h)
set(src_layers text formulas evaluator interface reference units cli)
# Host folders, the more specific before the folders that hold them.
set(host_folders
  wasm/module binding   python/native binding   completions binding
  examples public   python/benchmarks public   tests/install/consumers public   tests/windows public
  cmake/linux public
  wasm/native checks   tests checks   bench checks   fuzz checks   tools checks)

# What each layer of src/ may include.
set(allowed_text text)
set(allowed_row_type text row_type)
set(allowed_formulas text row_type formulas)
set(allowed_evaluator text row_type evaluator)
set(allowed_catalogue text row_type evaluator formulas)
set(allowed_interface text row_type evaluator interface)
set(allowed_reference text row_type evaluator reference)
set(allowed_units text row_type evaluator units)
set(allowed_cli text row_type formulas evaluator reference units cli)

# The layer of a file of src/, or the host folder it lies in, and that
# folder's kind: "layer" for src/, "" when it is in no known place.
function(place_of file out_name out_kind)
  if(file IN_LIST row_type_files)
    set(${out_name} row_type PARENT_SCOPE)
    set(${out_kind} layer PARENT_SCOPE)
    return()
  endif()
  foreach(layer IN LISTS src_layers)
    if(file MATCHES "^src/${layer}/")
      set(${out_name} ${layer} PARENT_SCOPE)
      set(${out_kind} layer PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(folders ${host_folders})
  while(folders)
    list(POP_FRONT folders folder kind)
    if(file MATCHES "^${folder}/")
      set(${out_name} ${folder} PARENT_SCOPE)
      set(${out_kind} ${kind} PARENT_SCOPE)
      return()
    endif()
  endwhile()
  set(${out_name} "" PARENT_SCOPE)
  set(${out_kind} "" PARENT_SCOPE)
endfunction()

# Every C and C++ file of the project, outside build trees and hidden folders.
file(GLOB top RELATIVE ${SOURCE_DIR} LIST_DIRECTORIES true ${SOURCE_DIR}/*)
set(files "")
foreach(entry IN LISTS top)
  if(NOT IS_DIRECTORY ${SOURCE_DIR}/${entry} OR entry MATCHES "^(\\.|build)")
    continue()
  endif()
  file(GLOB_RECURSE found RELATIVE ${SOURCE_DIR}
    ${SOURCE_DIR}/${entry}/*.h ${SOURCE_DIR}/${entry}/*.hpp ${SOURCE_DIR}/${entry}/*.c
    ${SOURCE_DIR}/${entry}/*.cc ${SOURCE_DIR}/${entry}/*.cpp)
  list(FILTER found EXCLUDE REGEX "/node_modules/")
  list(APPEND files ${found})
endforeach()
list(SORT files)

set(edges "")
set(faults "")
foreach(file IN LISTS files)
  place_of(${file} from kind)
  if(kind STREQUAL "")
    string(APPEND faults "  ${file}: in no known layer or host folder\n")
    continue()
  endif()
  if(kind STREQUAL "layer")
    set(allowed ${allowed_${from}})
    if(file STREQUAL "src/evaluator/formula_catalogue.h")
      set(allowed ${allowed_catalogue})
    endif()
  endif()
  get_filename_component(folder ${file} DIRECTORY)
  file(STRINGS ${SOURCE_DIR}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([\"<])([^\">]+)[\">]")
      continue()
    endif()
    set(included ${CMAKE_MATCH_2})
    # Where the builds look: beside the file (quoted names only), then src/,
    # the public header's folder, the project and tests/.
    set(bases src src/interface . tests)
    if(CMAKE_MATCH_1 STREQUAL "\"")
      list(PREPEND bases ${folder})
    endif()
    set(target "")
    foreach(base IN LISTS bases)
      if(EXISTS ${SOURCE_DIR}/${base}/${included} AND NOT IS_DIRECTORY ${SOURCE_DIR}/${base}/${included})
        cmake_path(SET target NORMALIZE "${base}/${included}")
        break()
      endif()
    endforeach()
    if(target STREQUAL "")
      # A system header; or, quoted, one the build generates, which only checks include.
      if(CMAKE_MATCH_1 STREQUAL "\"" AND NOT kind STREQUAL "checks")
        string(APPEND faults "  ${file}: includes \"${included}\", which is not in the project\n")
      endif()
      continue()
    endif()
    place_of(${target} to to_kind)
    if(NOT from STREQUAL to)
      list(APPEND edges "${from} -> ${to}")
    endif()
    if(kind STREQUAL "layer")
      set(ok FALSE)
      if(to_kind STREQUAL "layer" AND to IN_LIST allowed)
        set(ok TRUE)
      endif()
    elseif(kind STREQUAL "checks")
      set(ok FALSE)
      if(to_kind STREQUAL "layer" OR to_kind STREQUAL "checks")
        set(ok TRUE)
      endif()
    else()
      set(ok FALSE)
      if(target STREQUAL public_header OR to STREQUAL from
         OR (kind STREQUAL "binding" AND target IN_LIST binding_api))
        set(ok TRUE)
      endif()
    endif()
    if(NOT ok)
      string(APPEND faults "  ${file} (${from}) includes ${target} (${to})\n")
    endif()
  endforeach()
endforeach()

foreach(header IN LISTS binding_api)
  if(NOT EXISTS ${SOURCE_DIR}/${header} AND DEFINED CONTRIBUTING)
    string(APPEND faults "  ${header}: named in the binding API, but there is no such file\n")
  endif()
endforeach()

# The binding API as CONTRIBUTING.md states it, between its marker comments.
if(DEFINED CONTRIBUTING)
  file(READ ${CONTRIBUTING} contributing)
  if(contributing MATCHES "<!-- binding API -->(.*)<!-- end of binding API -->")
    string(REGEX MATCHALL "`[^`]+\\.h`" stated "${CMAKE_MATCH_1}")
    list(TRANSFORM stated REPLACE "`" "")
    list(TRANSFORM stated PREPEND src/)
    list(SORT stated)
    set(expected ${binding_api})
    list(SORT expected)
    if(NOT stated STREQUAL expected)
      string(APPEND faults "  ${CONTRIBUTING} names the binding API as ${stated}; the check's list is ${expected}: make them agree\n")
    endif()
  else()
    string(APPEND faults "  ${CONTRIBUTING}: no binding API between <!-- binding API --> and <!-- end of binding API -->\n")
  endif()
endif()

# Each edge once, with the number of include lines behind it.
set(graph "")
set(seen "")
foreach(edge IN LISTS edges)
  if(edge IN_LIST seen)
    continue()
  endif()
  list(APPEND seen ${edge})
  set(count 0)
  foreach(other IN LISTS edges)
    if(other STREQUAL edge)
      math(EXPR count "${count} + 1")
    endif()
  endforeach()
  string(APPEND graph "  ${edge} (${count})\n")
endforeach()
list(LENGTH files file_count)
message(STATUS "Includes between layers and host folders, over ${file_count} files:\n${graph}")
if(faults)
  message(FATAL_ERROR "Includes that break the layers or the binding contract:\n${faults}")
endif()
