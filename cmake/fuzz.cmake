# The fuzz targets: one tests/fuzz/fuzz_<name>.cpp each, with
# LLVMFuzzerTestOneInput. With RICOCHET_FUZZ (clang) each becomes a libFuzzer
# program for `make fuzz`; in every other build they are compiled into one
# program, fuzz_regressions, that CTest runs on each target's seeds and
# regression inputs, so what the fuzzers once found stays found.
file(GLOB fuzz_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/fuzz_*.cpp)
if(RICOCHET_FUZZ)
  foreach(src ${fuzz_sources})
    get_filename_component(fuzzer ${src} NAME_WE)
    add_executable(${fuzzer} ${src})
    target_include_directories(${fuzzer} PRIVATE ${CMAKE_SOURCE_DIR})
    target_compile_definitions(${fuzzer} PRIVATE ${ricochet_source_data})
    target_compile_options(${fuzzer} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${fuzzer} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(${fuzzer} PRIVATE automation)
  endforeach()
  return()
endif()

set(fuzz_table "")
foreach(src ${fuzz_sources})
  get_filename_component(fuzzer ${src} NAME_WE)
  set_property(SOURCE ${src} APPEND PROPERTY COMPILE_DEFINITIONS LLVMFuzzerTestOneInput=${fuzzer}_TestOneInput)
  string(APPEND fuzz_table "RICOCHET_FUZZ_TARGET(${fuzzer})\n")
endforeach()
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/fuzz/fuzz_targets.inc CONTENT "${fuzz_table}")
add_executable(fuzz_regressions ${CMAKE_SOURCE_DIR}/tests/fuzz/regressions_main.cpp ${fuzz_sources})
target_include_directories(fuzz_regressions PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/fuzz)
target_compile_definitions(fuzz_regressions PRIVATE ${ricochet_source_data})
target_link_libraries(fuzz_regressions PRIVATE automation)
target_precompile_headers(fuzz_regressions REUSE_FROM core)
foreach(src ${fuzz_sources})
  get_filename_component(fuzzer ${src} NAME_WE)
  add_test(NAME ${fuzzer}_regressions COMMAND fuzz_regressions ${fuzzer}
    ${CMAKE_SOURCE_DIR}/tests/fuzz/seeds/${fuzzer} ${CMAKE_SOURCE_DIR}/tests/fuzz/regressions/${fuzzer})
  set_tests_properties(${fuzzer}_regressions PROPERTIES FAIL_REGULAR_EXPRESSION "${ricochet_sanitizer_lines}")
endforeach()
