# Start-up benchmark: the program's start until the main window is shown (offscreen), against a
# bare QMainWindow opening the same databases, with the ratio printed at the end. Not a test: run
# it with the target startup_bench_run. The programs startup_child and startup_bare serve the
# figures of starts as new processes.
find_package(benchmark QUIET)
if(TARGET vr_app AND benchmark_FOUND)
  vr_add_benchmark(startup_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/startup_bench.cpp
    LIBS vr_app_static Qt6::Widgets
    COMMENT "Start-up to the main window against a bare window")
  add_executable(startup_bare ${CMAKE_CURRENT_LIST_DIR}/startup_bare.cpp)
  target_link_libraries(startup_bare PRIVATE vr_base_static Qt6::Widgets)
  vr_reuse_library_pch(startup_bare WIDGETS)
  set_target_properties(startup_bare PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  # The starts as new processes: the program's own start, linking what the program links, and the
  # bare window.
  add_executable(startup_child ${CMAKE_CURRENT_LIST_DIR}/startup_child.cpp)
  target_link_libraries(startup_child PRIVATE vr_app_static Qt6::Widgets)
  vr_reuse_library_pch(startup_child WIDGETS)
  set_target_properties(startup_child PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  # The program's modules are loaded from bin/, beside both programs.
  add_dependencies(startup_bench startup_bare startup_child vr_charts_module vr_print_module vr_network_module)
endif()
