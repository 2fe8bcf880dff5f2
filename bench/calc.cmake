# Calculation benchmark: all circuits of a building of 200 rooms and 400 radiators, write-back
# included, reported per radiator, and the project's open; each against its plain-SQLite baseline,
# with the ratios printed at the end. Not a test: run it with the target calc_bench_run.
find_package(benchmark QUIET)
if(TARGET vr_calc AND benchmark_FOUND)
  vr_add_benchmark(calc_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/calc_bench.cpp
    LIBS vr_calc_static SQLite::SQLite3
    COMMENT "Calculation of a building of 400 radiators")
elseif(NOT benchmark_FOUND)
  message(STATUS "Google Benchmark missing: the calculation benchmark is not built")
endif()
