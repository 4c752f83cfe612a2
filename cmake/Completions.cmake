# The bash, zsh and fish completions offer the catalogue's own words: a small
# program prints the formula words from the rows, the tool's listing gives the
# category headings, and the templates are filled in at build time. In a cross
# build both programs run under the target's emulator.
add_executable(kestrum_formula_words ${PROJECT_SOURCE_DIR}/completions/formula_words.cpp)
target_link_libraries(kestrum_formula_words PRIVATE kestrum_reference)

set(KESTRUM_BASH_COMPLETION ${PROJECT_BINARY_DIR}/completions/kestrum-physics)
set(KESTRUM_ZSH_COMPLETION ${PROJECT_BINARY_DIR}/completions/_kestrum-physics)
set(KESTRUM_FISH_COMPLETION ${PROJECT_BINARY_DIR}/completions/kestrum-physics.fish)
set(kestrum_completion_templates
  ${PROJECT_SOURCE_DIR}/completions/kestrum-physics
  ${PROJECT_SOURCE_DIR}/completions/_kestrum-physics
  ${PROJECT_SOURCE_DIR}/completions/kestrum-physics.fish)
set(kestrum_completions ${KESTRUM_BASH_COMPLETION} ${KESTRUM_ZSH_COMPLETION} ${KESTRUM_FISH_COMPLETION})
add_custom_command(OUTPUT ${kestrum_completions}
  COMMAND ${CMAKE_COMMAND}
    "-DRUNNER=${CMAKE_CROSSCOMPILING_EMULATOR}"
    -DWORDS_PROGRAM=$<TARGET_FILE:kestrum_formula_words>
    -DTOOL=$<TARGET_FILE:kestrum-physics>
    "-DTEMPLATES=${kestrum_completion_templates}"
    "-DOUTPUTS=${kestrum_completions}"
    -P ${CMAKE_CURRENT_LIST_DIR}/FillCompletions.cmake
  DEPENDS kestrum_formula_words kestrum-physics ${kestrum_completion_templates}
    ${CMAKE_CURRENT_LIST_DIR}/FillCompletions.cmake
  COMMENT "Filling the shell completions with the formula and category words"
  VERBATIM)
add_custom_target(kestrum_completions ALL DEPENDS ${kestrum_completions})
