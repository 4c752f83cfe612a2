# Compiles tests/library/wrong_row.cpp once for each wrong row it holds and
# fails unless the compiler stops at each, naming the row's word and the fault
# (the function FormulaEntry's checks call), and compiles the right row.
#   cmake -DCXX=compiler -DSOURCE_DIR=src -DROW_FILE=wrong_row.cpp -P check_wrong_rows.cmake
set(cases
  "1 ResultFormatMayHoldOnly_6f_6e_2f_AndPercentPercent"
  "2 ResultFormatMayHoldOnly_6f_6e_2f_AndPercentPercent"
  "3 ValueNamesMustBeOnePerComputeParameterSingleSpaced"
  "4 ResultFormatMustPrintOneNumberOrTwoNumbersWithADerive"
  "5 ResultFormatMustPrintOneNumberOrTwoNumbersWithADerive"
  "6 TextsMayHoldOnlyPrintableAsciiAndTheBytes_B2_B3_BD_D7_B9"
  "0 right")
set(failures "")
foreach(case IN LISTS cases)
  separate_arguments(case)
  list(GET case 0 number)
  list(GET case 1 fault)
  execute_process(
    COMMAND ${CXX} -std=c++20 -fsyntax-only -I${SOURCE_DIR} -DWRONG_ROW=${number} ${ROW_FILE}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(fault STREQUAL "right")
    if(NOT status EQUAL 0)
      string(APPEND failures "the right row does not compile:\n${out}\n")
    endif()
  elseif(status EQUAL 0)
    string(APPEND failures "wrong row ${number} compiled; expected the compiler to stop at ${fault}\n")
  elseif(NOT out MATCHES "${fault}" OR NOT out MATCHES "ke_p")
    string(APPEND failures "wrong row ${number} stopped the compiler without naming ke_p and ${fault}:\n${out}\n")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
message(STATUS "every wrong row stops the compiler, naming the row and its fault")
