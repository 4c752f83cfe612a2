# cmake [-DRUNNER=emulator;args] -DWORDS_PROGRAM=... -DTOOL=... -DTEMPLATES=a;b -DOUTPUTS=a;b -P FillCompletions.cmake
# The formula words, one a line from WORDS_PROGRAM; the category words, the
# words of the listing's headings ("WAVES & OPTICS:" gives waves and optics),
# each a term that --list shows its category for.
execute_process(COMMAND ${RUNNER} ${WORDS_PROGRAM}
  OUTPUT_VARIABLE words RESULT_VARIABLE status OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT status EQUAL 0 OR words STREQUAL "")
  message(FATAL_ERROR "${WORDS_PROGRAM} printed no formula words (status ${status})")
endif()
string(REPLACE "\n" " " KESTRUM_FORMULA_WORDS "${words}")

execute_process(COMMAND ${RUNNER} ${TOOL} --list
  OUTPUT_VARIABLE listing RESULT_VARIABLE status)
string(REGEX MATCHALL "\n[A-Z][A-Z &]*:\n" headings "${listing}")
set(categories "")
foreach(heading IN LISTS headings)
  string(TOLOWER "${heading}" heading)
  string(REGEX MATCHALL "[a-z]+" heading_words "${heading}")
  list(APPEND categories ${heading_words})
endforeach()
list(REMOVE_DUPLICATES categories)
if(NOT status EQUAL 0 OR categories STREQUAL "")
  message(FATAL_ERROR "${TOOL} --list gave no category headings (status ${status})")
endif()
list(JOIN categories " " KESTRUM_CATEGORY_WORDS)

foreach(template output IN ZIP_LISTS TEMPLATES OUTPUTS)
  configure_file(${template} ${output} @ONLY)
endforeach()
