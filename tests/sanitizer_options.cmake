# The sanitizers' settings, in one place: compiled into every test program and fuzz target
# (tests/support/sanitizer_options.cpp, read by their runtimes at start-up) and handed as
# the environment to the scripts that run the programs themselves.
set(TAV_ASAN_OPTIONS "detect_leaks=1:halt_on_error=1:abort_on_error=1")
set(TAV_UBSAN_OPTIONS "halt_on_error=1:print_stacktrace=1")
set(TAV_LSAN_OPTIONS "suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0")
set(TAV_TEST_ENV "ASAN_OPTIONS=${TAV_ASAN_OPTIONS}" "UBSAN_OPTIONS=${TAV_UBSAN_OPTIONS}"
                 "LSAN_OPTIONS=${TAV_LSAN_OPTIONS}")

# The settings compiled into target.
function(tav_sanitizer_options target)
  target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/sanitizer_options.cpp)
  set_property(SOURCE ${PROJECT_SOURCE_DIR}/tests/support/sanitizer_options.cpp
               TARGET_DIRECTORY ${target} APPEND PROPERTY COMPILE_DEFINITIONS
               TAV_ASAN_OPTIONS="${TAV_ASAN_OPTIONS}" TAV_UBSAN_OPTIONS="${TAV_UBSAN_OPTIONS}"
               TAV_LSAN_OPTIONS="${TAV_LSAN_OPTIONS}")
endfunction()
