# Runs one share of a QtTest program's test functions, so that ctest can run a
# slow program's shares side by side: share SHARE of SHARES takes every
# SHARES-th function in the order the program lists them, from the SHARE-th
# (counting from 1). Together the shares run every function, those added later
# too, each with all its data rows; initTestCase and cleanupTestCase run in
# every share.
#   cmake -DPROGRAM=<test program> -DSHARE=<k> -DSHARES=<n> -P run_test_functions.cmake
execute_process(COMMAND "${PROGRAM}" -functions OUTPUT_VARIABLE listed RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} -functions ended with ${status}")
endif()
string(REGEX MATCHALL "[A-Za-z_][A-Za-z0-9_]*\\(\\)" functions "${listed}")
list(TRANSFORM functions REPLACE "\\(\\)$" "")
list(LENGTH functions count)
if(count LESS SHARES)
  message(FATAL_ERROR "${PROGRAM} lists ${count} functions, fewer than ${SHARES} shares")
endif()
set(chosen)
math(EXPR index "${SHARE} - 1")
while(index LESS count)
  list(GET functions ${index} function)
  list(APPEND chosen ${function})
  math(EXPR index "${index} + ${SHARES}")
endwhile()
execute_process(COMMAND "${PROGRAM}" ${chosen} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} ${chosen} ended with ${status}")
endif()
