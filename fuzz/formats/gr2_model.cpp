// Feeds the skinned-model content reader with damaged data trees. The first
// byte picks the form: odd, a complete sample model with the rest of the
// input xor-ed in at a chosen position (reaching deep into the readers);
// even, a container made from the input as it is (four header words, then
// the data, split into two sectors).

#include <kelvanor/formats/gr2/container.hpp>
#include <kelvanor/formats/gr2/model.hpp>
#include <kelvanor/test_support/gr2_tree_writer.hpp>

#include <cstddef>
#include <cstdint>

namespace {

using kelvanor::formats::gr2::Gr2Container;
using kelvanor::formats::gr2::SectorInfo;

std::uint32_t word(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

Gr2Container overlaid_sample(const std::uint8_t* data, std::size_t size) {
  static const auto sample = kelvanor::test_support::make_gr2_sample_model();
  Gr2Container c;
  c.data = sample.data;
  c.type_offset = sample.root_type;
  c.root_offset = sample.root_object;
  if (size >= 3) {
    const std::size_t start = (static_cast<std::size_t>(data[1]) | data[2] << 8) % c.data.size();
    for (std::size_t i = 3; i < size; ++i) c.data[(start + i - 3) % c.data.size()] ^= data[i];
  }
  c.sector_offsets = {0};
  c.sectors.resize(1);
  return c;
}

Gr2Container raw(const std::uint8_t* data, std::size_t size) {
  Gr2Container c;
  if (size < 17) return c;
  c.type_sector = word(data + 1) & 3;
  c.type_offset = word(data + 5);
  c.root_sector = word(data + 9) & 3;
  c.root_offset = word(data + 13);
  c.data.assign(data + 17, data + size);
  c.sector_offsets = {0, c.data.size() / 2};
  c.sectors.resize(2);
  return c;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto container = (data[0] & 1) != 0 ? overlaid_sample(data, size) : raw(data, size);
  (void)kelvanor::formats::gr2::model::Gr2File::parse(container);
  return 0;
}
