# Tests of the benchmarks' own code, where a wrong figure would pass unseen.
if(WIN32)
  # Every way of copying the frame into a texture gives the texels glCopyTexImage2D gives.
  vellicor_win_test(copy_ways_win_tests
    win/copy_ways_test.cpp
    ${CMAKE_SOURCE_DIR}/bench/plain_reference.cpp
    ${CMAKE_SOURCE_DIR}/bench/copy_ways.cpp
  )
endif()
