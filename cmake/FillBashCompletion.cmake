# cmake [-DWORDS_RUNNER=emulator;args] -DWORDS_PROGRAM=... -DTEMPLATE=... -DOUTPUT=... -P FillBashCompletion.cmake
execute_process(COMMAND ${WORDS_RUNNER} ${WORDS_PROGRAM}
  OUTPUT_VARIABLE words RESULT_VARIABLE status OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT status EQUAL 0 OR words STREQUAL "")
  message(FATAL_ERROR "${WORDS_PROGRAM} printed no formula words (status ${status})")
endif()
string(REPLACE "\n" " " KESTRUM_FORMULA_WORDS "${words}")
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
