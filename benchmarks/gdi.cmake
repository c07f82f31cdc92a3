# Drawing engine benchmarks.
if(NOT TARGET benchmark::benchmark)
  find_package(benchmark REQUIRED)
endif()
foreach(name gdi_blit gdi_text_bench)
  add_executable(${name} ${CMAKE_CURRENT_LIST_DIR}/${name}.cpp)
  target_link_libraries(${name} PRIVATE mirelo_gdi benchmark::benchmark)
endforeach()
