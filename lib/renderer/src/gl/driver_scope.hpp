// Times one operation of the GL layer, in the calling thread's CPU time,
// for the thread's running `gpu::DriverClock`, if any; nested operations
// count once.
#pragma once

#include <kelvanor/renderer/gpu.hpp>

#include <time.h>

#include <chrono>

namespace kelvanor::renderer::gpu::detail {

// The thread's newest running clock, or null.
DriverClock*& running_driver_clock();

class DriverScope {
 public:
  DriverScope() : clock_(running_driver_clock()) {
    if (clock_ != nullptr && enter()) begun_ = thread_cpu();
  }
  ~DriverScope() {
    if (clock_ != nullptr && leave()) clock_->add(thread_cpu() - begun_);
  }
  DriverScope(const DriverScope&) = delete;
  DriverScope& operator=(const DriverScope&) = delete;

  // Whether this is the outermost scope of the thread, entering or
  // leaving it.
  static bool enter() { return depth()++ == 0; }
  static bool leave() { return --depth() == 0; }
  // The calling thread's CPU time: what the driver costs the frame, not
  // the time it waits for its own threads.
  static std::chrono::nanoseconds thread_cpu() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
  }

 private:
  static int& depth() {
    thread_local int d = 0;
    return d;
  }
  DriverClock* clock_;
  std::chrono::nanoseconds begun_{};
};

}  // namespace kelvanor::renderer::gpu::detail
