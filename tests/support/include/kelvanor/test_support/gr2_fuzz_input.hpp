// Turns a fuzzer's input into a skinned-model container for the fuzz
// targets that read model content. The first byte picks the form: odd, the
// complete sample model with the rest of the input xor-ed in at a position
// the next two bytes choose (reaching deep into the readers); even, a
// container made from the input as it is (four header words, then the data,
// split into two sectors). Test-only; needs kelvanor_formats linked.
#pragma once

#include <kelvanor/formats/gr2/container.hpp>
#include <kelvanor/test_support/gr2_tree_writer.hpp>

#include <cstddef>
#include <cstdint>

namespace kelvanor::test_support {

inline formats::gr2::Gr2Container gr2_fuzz_container(const std::uint8_t* data, std::size_t size) {
  const auto word = [](const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
  };
  formats::gr2::Gr2Container c;
  if (size == 0) return c;
  if ((data[0] & 1) != 0) {
    static const auto sample = make_gr2_sample_model();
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

}  // namespace kelvanor::test_support
