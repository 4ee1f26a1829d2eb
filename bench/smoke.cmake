# The benchmarks' smoke run (ctest label bench-smoke): every benchmark of baize-bench runs once,
# with the least work Google Benchmark allows, so one that no longer starts, crashes or reports
# an error fails the tests instead of rotting unseen until somebody measures. It times nothing
# and checks no speed.
#
#   cmake -DBENCH=path/to/baize-bench -DWORK_DIR=scratch/folder -P smoke.cmake
#
# The benchmarks to expect come from the program's own list, so a new one is picked up as soon
# as it is registered.
cmake_minimum_required(VERSION 3.19) # string(JSON)

if(NOT BENCH OR NOT WORK_DIR)
  message(FATAL_ERROR "usage: cmake -DBENCH=baize-bench -DWORK_DIR=folder -P smoke.cmake")
endif()

execute_process(COMMAND ${BENCH} --benchmark_list_tests=true
                RESULT_VARIABLE list_status OUTPUT_VARIABLE listed ERROR_VARIABLE list_errors)
if(NOT list_status EQUAL 0)
  message(FATAL_ERROR "baize-bench --benchmark_list_tests failed (${list_status}):\n${list_errors}")
endif()
string(STRIP "${listed}" listed)
string(REPLACE "\n" ";" listed "${listed}")
list(LENGTH listed listed_count)
if(listed_count EQUAL 0)
  message(FATAL_ERROR "baize-bench lists no benchmark")
endif()

# Side-by-side runs each write a report of their own.
string(RANDOM LENGTH 12 run_id)
file(MAKE_DIRECTORY ${WORK_DIR})
set(report ${WORK_DIR}/bench-smoke-${run_id}.json)
# A minimum time of 0 stops every benchmark after its first iteration (those with a fixed
# iteration count run theirs); one repetition, no aggregates. BAIZE_BENCH_SMOKE asks the
# benchmarks with a long set-up for a short one of the same kind.
execute_process(COMMAND ${CMAKE_COMMAND} -E env BAIZE_BENCH_SMOKE=1
                        ${BENCH} --benchmark_min_time=0 --benchmark_repetitions=1
                        --benchmark_out=${report} --benchmark_out_format=json
                WORKING_DIRECTORY ${WORK_DIR} RESULT_VARIABLE run_status)
if(EXISTS ${report})
  file(READ ${report} json)
  file(REMOVE ${report})
else()
  set(json "")
endif()
if(NOT run_status EQUAL 0)
  message(FATAL_ERROR "baize-bench ended with ${run_status}")
endif()

string(JSON run_count ERROR_VARIABLE json_error LENGTH "${json}" benchmarks)
if(json_error)
  message(FATAL_ERROR "baize-bench wrote no readable report: ${json_error}")
endif()
set(ran "")
set(failures "")
if(run_count GREATER 0)
  math(EXPR last "${run_count} - 1")
  foreach(i RANGE ${last})
    string(JSON name GET "${json}" benchmarks ${i} run_name)
    list(APPEND ran "${name}")
    string(JSON error_occurred ERROR_VARIABLE no_error GET "${json}" benchmarks ${i} error_occurred)
    if(NOT no_error AND error_occurred)
      string(JSON error_message ERROR_VARIABLE ignored GET "${json}" benchmarks ${i} error_message)
      list(APPEND failures "${name}: ${error_message}")
    endif()
  endforeach()
endif()

foreach(name IN LISTS listed)
  if(NOT name IN_LIST ran)
    list(APPEND failures "${name}: listed but did not run")
  endif()
endforeach()

if(failures)
  list(JOIN failures "\n  " failures)
  message(FATAL_ERROR "benchmarks that failed their smoke run:\n  ${failures}")
endif()
message(STATUS "all ${listed_count} benchmarks ran")
