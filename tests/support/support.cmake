# What the tests share, as a library that the tests, the fuzzer, the
# benchmarks and the DOS tests' host tool all link: the reader of the
# shared tables and the files they need, and the headers beside it (the
# reference solver, a console in memory, the command lines and the
# instances that the tables hold). Built once in each build that has any
# of them.
if(NOT TARGET test_support)
  add_library(test_support STATIC ${CMAKE_CURRENT_LIST_DIR}/cases.cpp
                                  ${CMAKE_CURRENT_LIST_DIR}/program.cpp)
  target_include_directories(test_support PUBLIC ${CMAKE_CURRENT_LIST_DIR})
  target_link_libraries(test_support PUBLIC warnings)
endif()
