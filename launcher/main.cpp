// merovance-updater: keeps the game files current and starts the client.
#include <merovance/log.hpp>

#include <cstdio>
#include <cstdlib>

int main() {
  if (!merovance::install_logging()) {
    std::fputs("merovance-updater: logging could not be set up\n", stderr);
    return EXIT_FAILURE;
  }
  merovance::flush_log();
  return EXIT_SUCCESS;
}
