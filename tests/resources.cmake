# Tests of the resources.
if(WIN32)
else()
  vellicor_host_test(resources_host_tests
    host/bmp_decoder_test.cpp
  )
endif()
