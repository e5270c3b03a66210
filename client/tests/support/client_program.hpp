// The kelvanor-client program itself, started by a test in a folder of its
// own (its working folder, where it keeps "config.json") with its output in
// "client.log" there; and waiting for conditions with a deadline instead of
// sleeping. Test-only.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>

namespace kelvanor::client_core::testing {

// Polls `done` until it holds or `limit` has passed; its last answer.
template <class F>
bool wait_until(F done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return done();
}

inline std::string read_text_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class ClientProgram {
 public:
  // Starts the program in `folder`; `display` (":N") replaces the test's
  // display when given; `sanitizer_options` are added to the address
  // sanitizer's settings of a check build. Check `started()`.
  explicit ClientProgram(std::filesystem::path folder,
                         std::optional<std::string> display = std::nullopt,
                         const std::string& sanitizer_options = {})
      : folder_(std::move(folder)) {
    const auto log = log_path();
    pid_ = ::fork();
    if (pid_ != 0) return;
    // The program starts as from a shell: a runner that ignores or blocks
    // SIGINT (a job started in the background, a CI step) would hand that
    // on through exec, and an interrupt would then never reach the program.
    std::signal(SIGINT, SIG_DFL);
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    if (::chdir(folder_.c_str()) != 0) ::_exit(126);
    const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) ::_exit(126);
    ::dup2(fd, STDOUT_FILENO);
    ::dup2(fd, STDERR_FILENO);
    // Nothing of the test (its servers' sockets) stays open in the program.
    ::close_range(3, ~0U, 0);
    if (display) ::setenv("DISPLAY", display->c_str(), 1);
    // The program opens the system's audio output: a driver that plays
    // nowhere, so that tests need no sound hardware and make no noise.
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // SDL unloads the GL driver at exit, and what the driver allocated while
    // compiling the interface's shaders can then no longer be traced to it,
    // so the leak check cannot tell it from ours. The client's own objects
    // are leak-checked by the in-process tests.
    const char* asan = std::getenv("ASAN_OPTIONS");
    std::string options = std::string(asan != nullptr ? asan : "") + ":detect_leaks=0";
    if (!sanitizer_options.empty()) options += ":" + sanitizer_options;
    ::setenv("ASAN_OPTIONS", options.c_str(), 1);
    ::execl(KELVANOR_CLIENT_PROGRAM, KELVANOR_CLIENT_PROGRAM, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ~ClientProgram() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  ClientProgram(const ClientProgram&) = delete;
  ClientProgram& operator=(const ClientProgram&) = delete;

  [[nodiscard]] bool started() const { return pid_ > 0; }
  [[nodiscard]] pid_t pid() const { return pid_; }
  [[nodiscard]] std::filesystem::path log_path() const { return folder_ / "client.log"; }
  // Everything the program has written so far.
  [[nodiscard]] std::string log() const { return read_text_file(log_path()); }

  bool signal(int number) const { return pid_ > 0 && ::kill(pid_, number) == 0; }

  // The memory the running program holds (its resident set), in KiB, as
  // the kernel reports it; none once it has ended.
  [[nodiscard]] std::optional<long> resident_kib() const {
    if (pid_ <= 0) return std::nullopt;
    std::ifstream in("/proc/" + std::to_string(pid_) + "/status");
    for (std::string line; std::getline(in, line);) {
      if (line.starts_with("VmRSS:")) return std::stol(line.substr(6));
    }
    return std::nullopt;
  }

  // The exit status once the program has ended within the limit (128 and
  // the signal's number when a signal ended it).
  std::optional<int> wait_exit(std::chrono::milliseconds limit) {
    if (pid_ <= 0) return exit_status_;
    int status = 0;
    if (!wait_until([&] { return ::waitpid(pid_, &status, WNOHANG) == pid_; }, limit)) {
      return std::nullopt;
    }
    pid_ = -1;
    exit_status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return exit_status_;
  }

 private:
  std::filesystem::path folder_;
  pid_t pid_ = -1;
  std::optional<int> exit_status_;
};

}  // namespace kelvanor::client_core::testing
