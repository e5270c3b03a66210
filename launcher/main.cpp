// merovance-updater: keeps the game files current and starts the client.
#include <cstdio>
#include <cstdlib>

int main() {
  std::puts("merovance-updater starting");
  return EXIT_SUCCESS;
}
