# The micro-benchmarks must keep building and running: each runs once on tiny input, and no
# timing is checked. (The generator's own tests are registered beside it, in bench/.)
if(TARSEL_BUILD_BENCH AND EXISTS ${CMAKE_SOURCE_DIR}/bench/CMakeLists.txt)
  find_package(benchmark QUIET)  # as bench/CMakeLists.txt, which builds it only when found
endif()
if(TARSEL_BUILD_BENCH AND EXISTS ${CMAKE_SOURCE_DIR}/bench/CMakeLists.txt AND benchmark_FOUND)
  add_test(NAME bench.micro_benchmarks_run
           COMMAND tarsel_micro_bench --benchmark_min_time=0.000001 --benchmark_repetitions=1)
  set_tests_properties(bench.micro_benchmarks_run PROPERTIES
                       ENVIRONMENT TARSEL_BENCH_SMALL=1 TIMEOUT 120)
endif()
