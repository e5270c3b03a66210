// Feeds arbitrary bytes to the world file reader. The warning about unknown
// object types is silenced so that it does not flood the run.
#include <kelvanor/common/log.hpp>
#include <kelvanor/formats/rsw.hpp>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    kelvanor::common::logger("kelvanor_formats::rsw")->set_level(spdlog::level::off);
    return true;
  }();
  (void)quiet;
  (void)kelvanor::formats::rsw::RswFile::parse({data, size});
  return 0;
}
