// The main of every test binary: the tests, then, in the sanitizer build,
// the leak check while the process is still whole. Left to exit, the check
// runs among the libraries' own exit handlers, which stop their threads (the
// GL driver's among them) while the check suspends and scans every thread;
// its helper has crashed there once in a full run. Checked here, the exit
// check is skipped.
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#define KELVANOR_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KELVANOR_LEAK_CHECK 1
#endif
#endif

#ifdef KELVANOR_LEAK_CHECK
#include <sanitizer/lsan_interface.h>

// The sanitizers' settings of every test binary, whoever starts it (the
// check, ctest, a binary run by hand); what ASAN_OPTIONS, LSAN_OPTIONS or
// UBSAN_OPTIONS name overrides them one setting at a time.
extern "C" {
// Without following __tls_get_addr: clang 14's sanitizer guesses where a
// library's dynamic thread-local block starts from a header glibc 2.36 no
// longer writes, and the leak check then scans an unmapped range and
// crashes ("Tracer caught signal 11") when the GL driver's block lies at 16
// bytes into a page. Only libraries loaded at run time have such blocks.
const char* __asan_default_options() { return "detect_leaks=1:intercept_tls_get_addr=0"; }
// Third-party libraries (GL driver, X11, SDL) keep some memory to the end.
const char* __lsan_default_options() {
  return "suppressions=" KELVANOR_LSAN_SUPPRESSIONS ":print_suppressions=0";
}
const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
}
#endif

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
#ifdef KELVANOR_LEAK_CHECK
  // Does nothing when ASAN_OPTIONS turns leak detection off; a leak ends the
  // process with the sanitizer's report and exit code.
  __lsan_do_leak_check();
#endif
  return result;
}
