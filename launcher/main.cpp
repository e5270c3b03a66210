// merovance-updater: keeps the game files current and starts the client.
#include <merovance/app.hpp>
#include <merovance/log.hpp>
#include <merovance/options.hpp>
#include <merovance/window.hpp>

#include <csignal>
#include <cstdio>
#include <cstdlib>

int main() {
  if (!merovance::install_logging()) {
    std::fputs("merovance-updater: logging could not be set up\n", stderr);
    return EXIT_FAILURE;
  }
  // Started clients are never waited for: the system reaps them.
  std::signal(SIGCHLD, SIG_IGN);
  const int status = merovance::run_launcher_window(
      merovance::LauncherApp::update_worker(merovance::UpdateOptions{}));
  merovance::flush_log();
  // An update worker may still be running: end without destroying the
  // statics it could be using.
  std::_Exit(status);
}
