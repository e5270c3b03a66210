// Times one operation of the GL layer for the thread's running
// `gpu::DriverClock`, if any; nested operations count once.
#pragma once

#include <kelvanor/renderer/gpu.hpp>

#include <chrono>

namespace kelvanor::renderer::gpu::detail {

// The thread's newest running clock, or null.
DriverClock*& running_driver_clock();

class DriverScope {
 public:
  DriverScope() : clock_(running_driver_clock()) {
    if (clock_ == nullptr) return;
    if (depth()++ == 0) begun_ = std::chrono::steady_clock::now();
  }
  ~DriverScope() {
    if (clock_ == nullptr) return;
    if (--depth() == 0) clock_->add(std::chrono::steady_clock::now() - begun_);
  }
  DriverScope(const DriverScope&) = delete;
  DriverScope& operator=(const DriverScope&) = delete;

 private:
  static int& depth() {
    thread_local int d = 0;
    return d;
  }
  DriverClock* clock_;
  std::chrono::steady_clock::time_point begun_{};
};

}  // namespace kelvanor::renderer::gpu::detail
