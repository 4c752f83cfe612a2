# cmake -DWORDS_OBJECT=formula_words.o -DTEMPLATES=a;b -DOUTPUTS=a;b -P FillCompletions.cmake
# The formula words, and the category words: the words of the listing's
# headings ("WAVES & OPTICS:" gives waves and optics), each a term that --list
# shows its category for. Both are strings in the object (tools/formula_words.cpp).
function(read_marked marker pattern out)
  file(STRINGS ${WORDS_OBJECT} found REGEX "^${marker}:${pattern}$")
  list(REMOVE_DUPLICATES found)  # debugging information holds the constant's value again
  list(LENGTH found count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "${WORDS_OBJECT} holds ${count} strings marked ${marker}, not one: \"${found}\"")
  endif()
  string(REGEX REPLACE "^${marker}:" "" found "${found}")
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

read_marked(KESTRUM_FORMULA_WORDS "[a-z0-9_ ]+" KESTRUM_FORMULA_WORDS)
read_marked(KESTRUM_CATEGORY_HEADINGS "[A-Z &:|]+" headings)
string(TOLOWER "${headings}" headings)
string(REGEX MATCHALL "[a-z]+" categories "${headings}")
list(REMOVE_DUPLICATES categories)
list(JOIN categories " " KESTRUM_CATEGORY_WORDS)

foreach(template output IN ZIP_LISTS TEMPLATES OUTPUTS)
  configure_file(${template} ${output} @ONLY)
endforeach()
