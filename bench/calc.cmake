# Calculation benchmark: all circuits of a building of 200 rooms and 400 radiators, write-back
# included, reported per radiator, and the project's open; each against its plain-SQLite baseline,
# with the ratios printed at the end. Not a test: run it with the target calc_bench_run.
find_package(benchmark QUIET)
if(TARGET vr_calc AND benchmark_FOUND)
  add_executable(calc_bench ${CMAKE_CURRENT_LIST_DIR}/calc_bench.cpp)
  target_link_libraries(calc_bench PRIVATE vr_calc benchmark::benchmark SQLite::SQLite3)
  target_compile_definitions(calc_bench PRIVATE VR_PROGRAMMDATEN_DIR="${VR_PROGRAMMDATEN_DIR}")
  add_dependencies(calc_bench databases)
  set_target_properties(calc_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  add_custom_target(calc_bench_run
    COMMAND calc_bench
    DEPENDS calc_bench
    USES_TERMINAL
    COMMENT "Calculation of a building of 400 radiators")
elseif(NOT benchmark_FOUND)
  message(STATUS "Google Benchmark missing: the calculation benchmark is not built")
endif()
