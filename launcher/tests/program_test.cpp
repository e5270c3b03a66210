// The real merovance-updater program, run as a player runs it: copied into
// an installation folder and started from there, with its built-in manifest
// address (https://localhost/client-manifest.json). The update server of the
// test process listens on port 443 and its certificate authority is the only
// one the program trusts (a private mount namespace puts it in place of the
// system's). The program draws on an X server of its own, is clicked with
// XTest, and its window is read back through the X server.
#include <kelvanor/test_support/x_display.hpp>

#include "access_list.hpp"
#include "buttons.hpp"
#include "update_fixture.hpp"

#include <gtest/gtest.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <thread>

extern char** environ;

namespace program_test {
namespace {

using kelvanor::test_support::Capture;
using kelvanor::test_support::PrivateXServer;
using kelvanor::test_support::XDriver;
using merovance::testing::add_named_writer;
using merovance::testing::find_buttons;
using merovance::testing::focus_drawn;
using merovance::testing::keeps_access_lists;
using merovance::testing::ListMade;
using merovance::testing::manifest_json;
using merovance::testing::read_text;
using merovance::testing::Rect;
using merovance::testing::respond;
using merovance::testing::sample_manifest;
using merovance::testing::scrolls;
using merovance::testing::sha256_hex;
using merovance::testing::shared_certificate;
using merovance::testing::shows_error_text;
using merovance::testing::TempDir;
using merovance::testing::TestServer;
using merovance::testing::write_text;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Polls `done` every 50 ms for up to `limit`.
bool eventually(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(50ms);
  }
  return true;
}

// A process this test started, ended and reaped when the test ends.
class Child {
 public:
  explicit Child(pid_t pid = -1) : pid_(pid) {}
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child() { stop(); }

  [[nodiscard]] pid_t pid() const { return pid_; }

  // SIGTERM, then SIGKILL when it has not ended within 10 s; the wait status.
  int stop() {
    if (pid_ <= 0) return status_;
    ::kill(pid_, SIGTERM);
    const bool ended = eventually([&] { return ::waitpid(pid_, &status_, WNOHANG) == pid_; }, 10s);
    if (!ended) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &status_, 0);
    }
    pid_ = -1;
    return status_;
  }

  // Whether it ended by itself within `limit`; its wait status in `status`.
  bool ended_within(std::chrono::milliseconds limit, int& status) {
    if (pid_ <= 0) return false;
    if (!eventually([&] { return ::waitpid(pid_, &status_, WNOHANG) == pid_; }, limit)) {
      return false;
    }
    pid_ = -1;
    status = status_;
    return true;
  }

 private:
  pid_t pid_;
  int status_ = 0;
};

// The environment of this process with DISPLAY replaced.
std::vector<std::string> environment_with_display(const std::string& display) {
  std::vector<std::string> env;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (std::string_view(*entry).starts_with("DISPLAY=")) continue;
    env.emplace_back(*entry);
  }
  env.push_back("DISPLAY=" + display);
  return env;
}

std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> result;
  for (auto& text : texts) result.push_back(text.data());
  result.push_back(nullptr);
  return result;
}

// Starts `program` on `display` with its output in `log`, in a mount
// namespace of its own where `certificates` stands in the system's
// certificate folder.
std::unique_ptr<Child> start_program(const fs::path& program, const fs::path& certificates,
                                     const fs::path& log, const std::string& display) {
  // Everything the child uses is made before the fork: between fork and exec
  // it only makes system calls.
  auto env = environment_with_display(display);
  auto envp = pointers(env);
  std::vector<std::string> args = {program.string()};
  auto argv = pointers(args);
  const std::string program_text = program.string();
  const std::string certificates_text = certificates.string();
  const std::string log_text = log.string();
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int out = ::open(log_text.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(out, STDOUT_FILENO);
    ::dup2(out, STDERR_FILENO);
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount(certificates_text.c_str(), "/etc/ssl/certs", nullptr, MS_BIND, nullptr) != 0) {
      constexpr char kMessage[] = "no private mount namespace (the test needs root)\n";
      (void)!::write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
      ::_exit(126);
    }
    ::execve(program_text.c_str(), argv.data(), envp.data());
    constexpr char kMessage[] = "the program could not be started\n";
    (void)!::write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
    ::_exit(127);
  }
  return std::make_unique<Child>(pid);
}

// A certificate folder holding only the test's authority, as a bundle and
// under its subject hash.
void write_certificate_folder(const fs::path& folder) {
  const auto& pem = shared_certificate().certificate_pem;
  write_text(folder / "ca-certificates.crt", pem);
  BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
  X509* cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
  BIO_free(bio);
  ASSERT_NE(cert, nullptr);
  write_text(folder / fmt::format("{:08x}.0", X509_subject_name_hash(cert)), pem);
  X509_free(cert);
}

// The program's buttons once `done` holds for them (or after `limit`).
std::vector<Rect> buttons_when(const XDriver& window,
                               const std::function<bool(const std::vector<Rect>&)>& done,
                               std::chrono::milliseconds limit) {
  std::vector<Rect> found;
  eventually(
      [&] {
        const Capture shown = window.capture();
        found = find_buttons(shown);
        // A button cut off by the window's edge is out of reach.
        for (const auto& button : found) {
          if (button.bottom() >= shown.height) return false;
        }
        return done(found);
      },
      limit);
  return found;
}

bool only_retry(const std::vector<Rect>& found) {
  return found.size() == 1 && found[0].height < 42;
}
bool play_first(const std::vector<Rect>& found) {
  return !found.empty() && found[0].width == 150 && found[0].height == 42;
}

// A click as a player makes it: the pointer onto the button, a pause, then
// a press and a release.
void click(XDriver& window, const Rect& button) {
  window.move_to(button.center_x(), button.center_y());
  std::this_thread::sleep_for(300ms);
  window.click();
}

TEST(LauncherProgram, UpdatesWhenToldToRetryAndStartsTheClient) {
  const TempDir dir;
  const auto game = dir / "game";
  fs::create_directories(game);
  const auto program = game / "merovance-updater";
  fs::copy_file(MEROVANCE_UPDATER_PROGRAM, program);
  ASSERT_NO_FATAL_FAILURE(write_certificate_folder(dir / "certs"));
  // A lock any reader may take on the game folder itself, held throughout,
  // changes nothing.
  const int folder_lock = ::open(game.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(folder_lock, 0);
  ASSERT_EQ(::flock(folder_lock, LOCK_EX | LOCK_NB), 0);

  // The built-in address names the default port; a run of this test
  // elsewhere on the machine may hold it for a few seconds.
  std::unique_ptr<TestServer> server;
  ASSERT_TRUE(eventually(
      [&] {
        try {
          server = std::make_unique<TestServer>(shared_certificate(), 443);
        } catch (const std::runtime_error&) {
        }
        return server != nullptr;
      },
      60s))
      << "port 443 stays taken";

  // A script client, which writes its name and its folder.
  const std::string client = "#!/bin/sh\nprintf '%s %s\\n' \"$0\" \"$(pwd)\" >> starts.txt\n";
  server->set("/files/client", respond(client));
  // First a manifest that names a file by a path of 20,000 characters.
  auto hostile = sample_manifest();
  const std::string long_path(20000, 'a');
  hostile.files = {{long_path, server->url("/files/client"), client.size(), sha256_hex(client)}};
  server->set("/client-manifest.json", respond(manifest_json(hostile)));

  const PrivateXServer x_server(1280, 1024, 60s);
  ASSERT_TRUE(x_server.ok());
  XDriver window(x_server.display());
  ASSERT_TRUE(window.ok()) << x_server.display();
  const auto log = dir / "launcher.log";
  const auto launcher = start_program(program, dir / "certs", log, x_server.display());
  ASSERT_TRUE(eventually([&] { return window.find_window(launcher->pid()); }, 60s))
      << read_text(log);

  // The run fails with the path shortened, and the retry button is shown
  // whole.
  auto shown = buttons_when(window, only_retry, 60s);
  ASSERT_TRUE(only_retry(shown)) << read_text(log);
  const std::string failure =
      "update failed: falha atualizando " + std::string(99, 'a') + "…" + std::string(100, 'a') +
      ": " + merovance::shorten_middle(".update/" + long_path + ".part") + ": " +
      std::error_code(ENAMETOOLONG, std::system_category()).message() + "\n";
  EXPECT_NE(read_text(log).find(failure), std::string::npos) << read_text(log);

  // The next run waits for its manifest, holding the folder. One of its
  // files is current already, beside the backup an earlier version left;
  // at the backup name of the other stands a link of the player's. The
  // disk's probe of a launcher stopped while it looked at the disk is left.
  const auto left_probe = game / ".merovance-modes-probe-00000000deadbeef";
  write_text(left_probe, "");
  // What a stopped run put aside, deeper than the removal's stack goes, is
  // removed whole.
  const std::string left_aside = ".merovance-aside-00000000deadbeef";
  ASSERT_TRUE(merovance::testing::make_deep_folders(game, left_aside, 2100));
  const std::string notes = "notes";
  write_text(game / "data/notes.txt", notes);
  write_text(game / "data/notes.merovance-backup", "older notes");
  fs::create_directories(game / "bin");
  fs::create_symlink("../data/notes.txt", game / "bin/client.merovance-backup");
  auto manifest = sample_manifest();
  manifest.launch = "bin/client.sh";
  manifest.files = {
      {"data/notes.txt", server->url("/files/notes"), notes.size(), sha256_hex(notes)},
      {"bin/client.sh", server->url("/files/client"), client.size(), sha256_hex(client)}};
  auto held = respond(manifest_json(manifest));
  held.hold = true;
  server->set("/client-manifest.json", held);
  click(window, shown[0]);
  ASSERT_TRUE(eventually([&] { return server->requests("/client-manifest.json") == 2; }, 30s))
      << read_text(log);
  EXPECT_FALSE(fs::exists(left_probe)) << "removed before the manifest is fetched";
  EXPECT_FALSE(merovance::testing::name_starting_with(game, ".merovance-aside-"));
  EXPECT_NE(read_text(log).find("removed what a stopped run put aside: " + left_aside + "\n"),
            std::string::npos)
      << read_text(log);
  EXPECT_NE(read_text(log).find("removed the disk probe a stopped run left: " +
                                left_probe.filename().string() + "\n"),
            std::string::npos)
      << read_text(log);

  // A second launcher on the same folder says at once that the first one is
  // updating it, and offers the retry.
  {
    XDriver second_window(x_server.display());
    const auto second_log = dir / "second.log";
    const auto second = start_program(program, dir / "certs", second_log, x_server.display());
    ASSERT_TRUE(eventually([&] { return second_window.find_window(second->pid()); }, 60s))
        << read_text(second_log);
    EXPECT_TRUE(only_retry(buttons_when(second_window, only_retry, 60s))) << read_text(second_log);
    EXPECT_NE(read_text(second_log)
                  .find("update failed: outro launcher já está atualizando esta pasta: espere "
                        "que ele termine, ou feche-o, e tente novamente\n"),
              std::string::npos)
        << read_text(second_log);
    EXPECT_EQ(server->requests("/client-manifest.json"), 2) << "nothing asked of the server";
    const int status = second->stop();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  // The second window had the keyboard; with it gone the keyboard returns to
  // the root, and without a window manager nobody gives it back to the first.
  ASSERT_TRUE(window.find_window(launcher->pid()));

  server->release();
  shown = buttons_when(window, play_first, 60s);
  ASSERT_TRUE(play_first(shown)) << "no \"Jogar\"\n" << read_text(log);
  EXPECT_EQ(read_text(game / ".merovance-version"), "1.2\n");
  EXPECT_EQ(read_text(game / "bin/client.sh"), client);
  EXPECT_NE(read_text(log).find("Verificado: data/notes.txt\n"), std::string::npos)
      << read_text(log);
  EXPECT_FALSE(fs::exists(game / "data/notes.merovance-backup"));
  EXPECT_NE(read_text(log).find("removed an old backup, a file of 11 bytes: " +
                                (game / "data/notes.merovance-backup").string() + "\n"),
            std::string::npos)
      << read_text(log);
  EXPECT_TRUE(fs::is_symlink(game / "bin/client.merovance-backup")) << "the player's link stays";

  // A double click starts one client, from its own folder.
  const auto starts = game / "bin/starts.txt";
  const auto started = [&] {
    const auto text = read_text(starts);
    return std::count(text.begin(), text.end(), '\n');
  };
  window.move_to(shown[0].center_x(), shown[0].center_y());
  std::this_thread::sleep_for(300ms);
  window.click();
  std::this_thread::sleep_for(120ms);
  window.click();
  ASSERT_TRUE(eventually([&] { return started() >= 1; }, 30s)) << read_text(log);
  std::this_thread::sleep_for(1s);
  // The script is named by the open file its interpreter was handed, and
  // runs in its own folder.
  const auto first_start = read_text(starts);
  EXPECT_TRUE(first_start.starts_with("/dev/fd/")) << first_start;
  EXPECT_TRUE(first_start.ends_with(" " + fs::canonical(game / "bin").string() + "\n"))
      << first_start;
  EXPECT_EQ(started(), 1) << first_start;

  // The keyboard alone: Tab brings the focus to "Jogar", Enter presses it.
  window.tap("Tab");
  EXPECT_TRUE(eventually([&] { return focus_drawn(window.capture(), shown[0]); }, 30s));
  window.tap("Return");
  EXPECT_TRUE(eventually([&] { return started() == 2; }, 30s)) << read_text(log);

  // At the smallest size, a client others may write, and then one changed
  // since the run, are refused, and the reason shows whole above the
  // buttons, without scrolling.
  window.resize(520, 340);
  ASSERT_TRUE(eventually(
      [&] {
        const Capture now = window.capture();
        return now.width == 520 && now.height == 340;
      },
      30s));
  const auto client_sh = game / "bin/client.sh";
  ASSERT_EQ(::chmod(client_sh.c_str(), 0666), 0);
  shown = buttons_when(window, play_first, 30s);
  ASSERT_TRUE(play_first(shown)) << read_text(log);
  // Past the half second after a start in which "Jogar" does nothing (the
  // second click of a double click).
  std::this_thread::sleep_for(500ms);
  click(window, shown[0]);
  const auto refused_with = [&](const std::string& reason) {
    return eventually(
        [&] {
          return read_text(log).find("Não foi possível abrir o jogo: " + reason +
                                     ": bin/client.sh\n") != std::string::npos;
        },
        30s);
  };
  ASSERT_TRUE(refused_with("o cliente pode ser alterado por outros usuários")) << read_text(log);
  shown = buttons_when(
      window, [](const std::vector<Rect>& found) { return found.size() == 2; }, 30s);
  ASSERT_EQ(shown.size(), 2U);

  ASSERT_EQ(::chmod(client_sh.c_str(), 0755), 0);
  write_text(client_sh, client + "# changed\n");
  std::this_thread::sleep_for(500ms);  // past the half second again
  click(window, shown[0]);
  ASSERT_TRUE(refused_with("o cliente foi alterado depois da verificação")) << read_text(log);
  shown = buttons_when(
      window, [](const std::vector<Rect>& found) { return found.size() == 2; }, 30s);
  ASSERT_EQ(shown.size(), 2U);
  const Capture refusal = window.capture();
  EXPECT_EQ(refusal.width, 520);
  EXPECT_TRUE(shows_error_text(refusal, shown[0].y)) << refusal.save();
  EXPECT_FALSE(scrolls(refusal)) << refusal.save();
  EXPECT_EQ(started(), 2) << "nothing started";

  // With its verified bytes back, the client is still refused while a folder
  // on its way is one others may write: the folder is named.
  write_text(client_sh, client);
  const auto bin = game / "bin";
  ASSERT_EQ(::chmod(bin.c_str(), 0777), 0);
  const auto logged = [&](const std::string& line) {
    return eventually([&] { return read_text(log).find(line) != std::string::npos; }, 30s);
  };
  // "Jogar" (past the half second again) is refused for `reason` and
  // starts nothing.
  const auto play_refused = [&](const std::string& reason) -> ::testing::AssertionResult {
    std::this_thread::sleep_for(500ms);
    click(window, shown[0]);
    if (!logged("Não foi possível abrir o jogo: " + reason + "\n")) {
      return ::testing::AssertionFailure() << "not refused for " << reason << ":\n"
                                           << read_text(log);
    }
    if (started() != 2) return ::testing::AssertionFailure() << "a client started";
    return ::testing::AssertionSuccess();
  };
  ASSERT_TRUE(play_refused("a pasta pode ser alterada por outros usuários: bin/"));
  ASSERT_EQ(::chmod(bin.c_str(), 0755), 0);

  // So is the client while the folder of the game's data, where a listed
  // file lies, is one others may write: they could put their own file
  // there, which the client would read.
  const auto data = game / "data";
  ASSERT_EQ(::chmod(data.c_str(), 0777), 0);
  ASSERT_TRUE(play_refused("a pasta pode ser alterada por outros usuários: data/"));

  // Another user's file, put in the data folder while it was open, stays
  // there once the folder is closed again: the client reads any file it
  // finds there, so the file is named and nothing starts.
  const auto planted = data / "planted.bmp";
  write_text(planted, "not the game's");
  ASSERT_EQ(::chown(planted.c_str(), 65534, 65534), 0);
  ASSERT_EQ(::chmod(planted.c_str(), 0666), 0);
  ASSERT_EQ(::chmod(data.c_str(), 0755), 0);
  ASSERT_TRUE(play_refused("o arquivo pertence a outro usuário: data/planted.bmp"));
  fs::remove(planted);

  // So is a link in the data folder to a name missing in a sticky folder
  // open to all: anyone may make the name there once "Jogar" has looked.
  const auto shared = dir / "shared";
  fs::create_directories(shared);
  ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
  fs::create_symlink(shared / "later.bmp", data / "later.bmp");
  ASSERT_TRUE(play_refused("a pasta pode ser alterada por outros usuários: " +
                           (shared / "").string() + " (pelo link data/later.bmp)"));
  fs::remove(data / "later.bmp");

  // So is the client while a listed file carries an access list that lets
  // another user write it, though its mode shows only its owner's private
  // group may.
  const auto notes_file = game / "data/notes.txt";
  if (keeps_access_lists(dir.path())) {
    ASSERT_EQ(::chmod(notes_file.c_str(), 0664), 0);
    ASSERT_EQ(add_named_writer(notes_file, 65534), ListMade::kMade);
    ASSERT_TRUE(play_refused(
        "o arquivo tem uma lista de acesso que pode deixar outros alterá-lo: data/notes.txt"));
    ASSERT_EQ(::removexattr(notes_file.c_str(), "system.posix_acl_access"), 0);
    ASSERT_EQ(::chmod(notes_file.c_str(), 0644), 0);
  }

  // A retry in a game folder others may write ends before anything is
  // fetched, naming the folder; once it is the player's alone again, the
  // next retry is ready to play, and the client starts.
  shown = buttons_when(
      window, [](const std::vector<Rect>& found) { return found.size() == 2; }, 30s);
  ASSERT_EQ(shown.size(), 2U);
  const int fetched = server->total_requests();
  ASSERT_EQ(::chmod(game.c_str(), 0777), 0);
  click(window, shown[1]);
  ASSERT_TRUE(logged("update failed: a pasta do jogo pode ser alterada por outros usuários\n"))
      << read_text(log);
  EXPECT_EQ(server->total_requests(), fetched) << "nothing fetched";
  shown = buttons_when(window, only_retry, 30s);
  ASSERT_TRUE(only_retry(shown)) << read_text(log);
  ASSERT_EQ(::chmod(game.c_str(), 0755), 0);
  click(window, shown[0]);
  shown = buttons_when(window, play_first, 60s);
  ASSERT_TRUE(play_first(shown)) << read_text(log);
  std::this_thread::sleep_for(500ms);
  click(window, shown[0]);
  EXPECT_TRUE(eventually([&] { return started() == 3; }, 30s)) << read_text(log);

  // Escape closes the window, and the program ends.
  window.tap("Escape");
  int status = 0;
  ASSERT_TRUE(launcher->ended_within(30s, status)) << read_text(log);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << read_text(log);
  ::close(folder_lock);
}

}  // namespace
}  // namespace program_test
