// kelvanor-client: wires the client together and runs it.
#include <kelvanor/common/log.hpp>

#include <cstdio>
#include <cstdlib>

int main() {
  if (!kelvanor::common::install_logging()) {
    std::fputs("Unable to install global subscriber\n", stderr);
    return EXIT_FAILURE;
  }
  kelvanor::common::logger("kelvanor_client")->info("kelvanor-client starting");
  return EXIT_SUCCESS;
}
