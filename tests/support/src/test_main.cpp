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
