# Start-up benchmark: the program's start until the main window is shown (offscreen), against a
# bare QMainWindow opening the same databases, with the ratio printed at the end. Not a test: run
# it with the target startup_bench_run.
find_package(benchmark QUIET)
if(TARGET vr_app AND benchmark_FOUND)
  vr_add_benchmark(startup_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/startup_bench.cpp
    LIBS vr_app Qt6::Widgets
    COMMENT "Start-up to the main window against a bare window")
endif()
