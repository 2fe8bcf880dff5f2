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
