// The sanitizers' settings of a test program or fuzz target, read by their runtimes at
// start-up (an environment variable of the same name still adds to them): AddressSanitizer
// and UBSan stop at the first report, LeakSanitizer passes over what the libraries keep
// until exit. The runtimes look for these functions by their reserved names; the values
// come from tests/sanitizer_options.cmake.
// NOLINTBEGIN(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
extern "C" const char* __asan_default_options() {
    return TAV_ASAN_OPTIONS;
}
extern "C" const char* __ubsan_default_options() {
    return TAV_UBSAN_OPTIONS;
}
extern "C" const char* __lsan_default_options() {
    return TAV_LSAN_OPTIONS;
}
// NOLINTEND(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
