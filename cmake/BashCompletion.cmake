# The bash completion offers the catalogue's own words: a small program prints
# them from FormulaCatalogue and the template is filled in at build time. In a
# cross build the program runs under the target's emulator.
add_executable(kestrum_formula_words ${PROJECT_SOURCE_DIR}/completions/formula_words.cpp)
target_link_libraries(kestrum_formula_words PRIVATE kestrum_reference)

set(KESTRUM_BASH_COMPLETION ${PROJECT_BINARY_DIR}/completions/kestrum-physics)
add_custom_command(OUTPUT ${KESTRUM_BASH_COMPLETION}
  COMMAND ${CMAKE_COMMAND}
    "-DWORDS_RUNNER=${CMAKE_CROSSCOMPILING_EMULATOR}"
    -DWORDS_PROGRAM=$<TARGET_FILE:kestrum_formula_words>
    -DTEMPLATE=${PROJECT_SOURCE_DIR}/completions/kestrum-physics
    -DOUTPUT=${KESTRUM_BASH_COMPLETION}
    -P ${CMAKE_CURRENT_LIST_DIR}/FillBashCompletion.cmake
  DEPENDS kestrum_formula_words
    ${PROJECT_SOURCE_DIR}/completions/kestrum-physics
    ${CMAKE_CURRENT_LIST_DIR}/FillBashCompletion.cmake
  COMMENT "Filling the bash completion with the formula words"
  VERBATIM)
add_custom_target(kestrum_bash_completion ALL DEPENDS ${KESTRUM_BASH_COMPLETION})
