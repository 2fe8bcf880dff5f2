# Scaling benchmark: open, calculation, calculation with the result pages, XML export and import of
# generated projects of 100 and 1,000 rooms (5,000 with VR_SCALE_BENCH_LARGE=1), each against its
# plain-SQLite baseline, with each operation's ratio and growth printed at the end. Not a test: run
# it with the target scale_bench_run.
find_package(benchmark QUIET)
if(TARGET vr_results AND benchmark_FOUND)
  vr_add_benchmark(scale_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/scale_bench.cpp
    LIBS vr_results_static vr_calc_static SQLite::SQLite3 Qt6::Widgets Qt6::Xml
    COMMENT "Operations on projects of 100 to 5,000 rooms against plain SQLite")
endif()

# The window's open of the same generated projects against the model's open, and what a user does
# with the 5,000-room project, step by step. Not a test: run it with the target window_bench_run.
if(TARGET vr_app AND benchmark_FOUND)
  vr_add_benchmark(window_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/window_bench.cpp
    LIBS vr_app_static Qt6::Widgets
    COMMENT "Opening projects of 100 to 5,000 rooms through the window against the model's open")
  add_dependencies(window_bench vr_charts_module vr_print_module vr_network_module)
endif()
