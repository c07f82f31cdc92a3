# Sound playing: the cost of a request and the wait for its first sample.
if(NOT TARGET benchmark::benchmark)
  find_package(benchmark REQUIRED)
endif()
add_executable(audio_bench ${CMAKE_CURRENT_LIST_DIR}/audio_bench.cpp)
target_link_libraries(audio_bench PRIVATE mirelo_audio benchmark::benchmark)

if(MIRELO_GUI)
  # The tick's delay with a second chime that is hard to play, on the real window.
  find_package(Qt6 REQUIRED COMPONENTS Core)
  add_executable(audio_tick ${CMAKE_CURRENT_LIST_DIR}/audio_tick.cpp)
  target_link_libraries(audio_tick PRIVATE mirelo_clock mirelo_owl_qt Qt6::Core)
endif()
