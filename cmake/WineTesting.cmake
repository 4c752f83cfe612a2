# Tests of a Windows build run under wine through cmake/wine/run, in the build's
# own wine prefix. The prefix is made when the build is configured, so that no
# build step (GoogleTest's listing of the tests) waits for it. A CTest fixture
# starts the wine server before the first test and ends it after the last;
# tests that run Windows programs name it with ${KESTRUM_TEST_FIXTURE}.
if(NOT WIN32 OR NOT CMAKE_CROSSCOMPILING_EMULATOR)
  set(KESTRUM_TEST_FIXTURE "")
  return()
endif()

execute_process(COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} --start RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "Could not make the wine prefix (${CMAKE_CROSSCOMPILING_EMULATOR} --start)")
endif()

add_test(NAME wine.start_server COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} --start)
add_test(NAME wine.stop_server COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} --stop)
set_tests_properties(wine.start_server PROPERTIES FIXTURES_SETUP wine_server LABELS wine)
set_tests_properties(wine.stop_server PROPERTIES FIXTURES_CLEANUP wine_server LABELS wine)
set(KESTRUM_TEST_FIXTURE FIXTURES_REQUIRED wine_server)
