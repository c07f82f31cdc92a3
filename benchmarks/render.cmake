# The clock's paint, frame composition, tick and digital repaint against a frame's memcpy.
if(NOT TARGET benchmark::benchmark)
  find_package(benchmark REQUIRED)
endif()
add_executable(clock_bench ${CMAKE_CURRENT_LIST_DIR}/clock_bench.cpp)
target_link_libraries(clock_bench PRIVATE mirelo_clock benchmark::benchmark)
