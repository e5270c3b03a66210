// Starts the client program in an empty folder (under the test's display)
// and ends it as a user or the system would.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Polls until `done` holds or the time is up.
template <class F>
bool wait_for(F done, std::chrono::seconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(20ms);
  }
  return done();
}

struct Child {
  pid_t pid = -1;
  ~Child() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }
  // The exit status once the child has ended within the limit.
  std::optional<int> wait(std::chrono::seconds limit) {
    int status = 0;
    const bool ended = wait_for([&] { return waitpid(pid, &status, WNOHANG) == pid; }, limit);
    if (!ended) return std::nullopt;
    pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
};

TEST(ClientProcess, StartsInAnEmptyFolderAndSavesOnInterrupt) {
  char pattern[] = "/tmp/kelvanor-client-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path folder = pattern;
  const fs::path log = folder / "out.log";

  const auto started = std::chrono::steady_clock::now();
  Child child;
  child.pid = fork();
  ASSERT_GE(child.pid, 0);
  if (child.pid == 0) {
    if (chdir(folder.c_str()) != 0) _exit(126);
    const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) _exit(126);
    dup2(fd, STDOUT_FILENO);
    dup2(fd, STDERR_FILENO);
    // SDL unloads the GL driver at exit, and what the driver allocated while
    // compiling the interface's shaders can then no longer be traced to it,
    // so the leak check cannot tell it from ours. The client's own objects
    // are leak-checked by the in-process tests.
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string options = std::string(asan != nullptr ? asan : "") + ":detect_leaks=0";
    setenv("ASAN_OPTIONS", options.c_str(), 1);
    execl(KELVANOR_CLIENT_PROGRAM, KELVANOR_CLIENT_PROGRAM, static_cast<char*>(nullptr));
    _exit(127);
  }

  // The window is up once the renderer has its GPU.
  ASSERT_TRUE(wait_for([&] { return read_file(log).find("GPU: ") != std::string::npos; }, 60s))
      << read_file(log);
  std::cout << "time to the window without an archive: "
            << std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now() - started)
                   .count()
            << " ms\n";
  const std::string config = read_file(folder / "config.json");
  EXPECT_EQ(config.rfind("{\n  \"login_servers\"", 0), 0U) << config.substr(0, 40);

  std::this_thread::sleep_for(300ms);  // a few frames
  ASSERT_EQ(kill(child.pid, SIGINT), 0);
  const auto status = child.wait(60s);
  ASSERT_TRUE(status.has_value()) << "the client did not end on an interrupt";
  EXPECT_EQ(*status, 0) << read_file(log);

  const std::string output = read_file(log);
  EXPECT_NE(output.find("Failed to open GRF data/data.grf"), std::string::npos) << output;
  EXPECT_TRUE(fs::exists(folder / "config.json"));
  EXPECT_FALSE(fs::exists(folder / "config.json.tmp"));
  fs::remove_all(folder);
}

}  // namespace
