# The reader of the shared case table and the files it needs, as a library
# that the tests, the fuzzer's seed writer and the DOS tests' host tool all
# link: built once in each build that has any of them.
if(NOT TARGET case_reader)
  add_library(case_reader STATIC ${CMAKE_CURRENT_LIST_DIR}/cases.cpp
                                 ${CMAKE_CURRENT_LIST_DIR}/program.cpp)
  target_include_directories(case_reader PUBLIC ${CMAKE_CURRENT_LIST_DIR})
  target_link_libraries(case_reader PUBLIC warnings)
endif()
