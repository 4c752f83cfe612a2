# The bash, zsh and fish completions offer the catalogue's own words: the
# formula words and the category listing's headings. tools/formula_words.cpp
# makes them strings at compile time, and the templates are filled in from the
# compiled object, so a cross build fills them as a native one does, running
# nothing built for the target.
add_library(kestrum_formula_words OBJECT ${PROJECT_SOURCE_DIR}/tools/formula_words.cpp)
target_link_libraries(kestrum_formula_words PRIVATE kestrum_formulas kestrum_text)
# The strings have to be in the object as bytes, not as an optimiser's
# intermediate form (a distribution's flags may ask for -flto).
set_target_properties(kestrum_formula_words PROPERTIES INTERPROCEDURAL_OPTIMIZATION OFF)
target_compile_options(kestrum_formula_words PRIVATE -fno-lto)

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
    "-DWORDS_OBJECT=$<TARGET_OBJECTS:kestrum_formula_words>"
    "-DTEMPLATES=${kestrum_completion_templates}"
    "-DOUTPUTS=${kestrum_completions}"
    -P ${CMAKE_CURRENT_LIST_DIR}/FillCompletions.cmake
  DEPENDS kestrum_formula_words $<TARGET_OBJECTS:kestrum_formula_words> ${kestrum_completion_templates}
    ${CMAKE_CURRENT_LIST_DIR}/FillCompletions.cmake
  COMMENT "Filling the shell completions with the formula and category words"
  VERBATIM)
add_custom_target(kestrum_completions ALL DEPENDS ${kestrum_completions})
