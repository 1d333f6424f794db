# Tests of the documentation: the pages' links, as a reader follows them.
if(NOT WIN32)
  add_test(NAME docs.links
    COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/host/doc_links_test.py ${CMAKE_SOURCE_DIR})
endif()
