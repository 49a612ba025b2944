// Sanitizer build: the test programs read the leak suppressions of .ci/lsan.supp and keep
// full allocation stacks (their library frames are what the suppressions name) by default,
// so `ctest --test-dir build-asan` gives what .ci/run gives. The environment still wins.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0:malloc_context_size=12"; }
extern "C" const char* __lsan_default_options() {
    return "suppressions=" HOLDLINE_SOURCE_DIR "/.ci/lsan.supp:print_suppressions=0";
}
#endif
