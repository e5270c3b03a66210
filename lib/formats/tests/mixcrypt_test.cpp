#include <kelvanor/formats/mixcrypt.hpp>

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace mixcrypt_test {
namespace {

namespace mixcrypt = kelvanor::formats::mixcrypt;
using Bytes = std::vector<std::uint8_t>;

TEST(Mixcrypt, BlockFunctionVectors) {
  struct Case {
    std::uint64_t in;
    std::uint64_t out;
  };
  const Case cases[] = {
      {0x0000000000000000, 0x0404015555015455},
      {0x0123456789ABCDEF, 0x5176057698EAD9EB},
      {0x6162636465666768, 0x207633212126327D},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(mixcrypt::des_decrypt_block(c.in), c.out);
    EXPECT_EQ(mixcrypt::des_decrypt_block(c.out), c.in);
  }
}

TEST(Mixcrypt, Cycle) {
  const std::pair<std::uint32_t, std::uint32_t> cases[] = {
      {0, 3},      {99, 3},      {100, 4},      {9999, 5},
      {10000, 14}, {999999, 15}, {1000000, 22}, {4294967295u, 25},
  };
  for (const auto& [size, cycle] : cases) EXPECT_EQ(mixcrypt::cycle(size), cycle) << size;
}

// Which blocks of an entry change, and how: each block holds its own number
// so a changed block can be told from a moved one.
std::vector<char> treatment(std::uint8_t flags, std::uint32_t compressed_size, std::size_t blocks) {
  Bytes bytes(blocks * 8);
  for (std::size_t n = 0; n < blocks; ++n) {
    for (std::size_t i = 0; i < 8; ++i) bytes[n * 8 + i] = static_cast<std::uint8_t>(n * 8 + i + 1);
  }
  const Bytes original = bytes;
  mixcrypt::decrypt_file(flags, compressed_size, bytes);
  std::vector<char> out;
  for (std::size_t n = 0; n < blocks; ++n) {
    std::array<std::uint8_t, 8> block{};
    std::copy_n(original.begin() + static_cast<std::ptrdiff_t>(n * 8), 8, block.begin());
    const Bytes now(bytes.begin() + static_cast<std::ptrdiff_t>(n * 8),
                    bytes.begin() + static_cast<std::ptrdiff_t>(n * 8 + 8));
    if (now == Bytes(block.begin(), block.end())) {
      out.push_back('.');
      continue;
    }
    mixcrypt::deshuffle(block);
    out.push_back(now == Bytes(block.begin(), block.end()) ? 's' : 'D');
  }
  return out;
}

TEST(Mixcrypt, BlocksTreatedByEachCipher) {
  // Header-only: the first 20 blocks.
  auto header = treatment(4, 1000, 25);
  EXPECT_EQ(std::string(header.begin(), header.end()), std::string(20, 'D') + ".....");
  // Mixed, cycle 4 (compressed size 100 to 999): blocks 0-20 and multiples of
  // 4 deciphered; of the rest, 30 and 39 de-shuffled.
  auto mixed = treatment(2, 500, 40);
  EXPECT_EQ(std::string(mixed.begin(), mixed.end()), std::string(21, 'D') + "...D...D.s.D...D..s");
  // 20 blocks or fewer: all deciphered, whatever the cycle.
  auto short_mixed = treatment(2, 4000000000u, 20);
  EXPECT_EQ(std::string(short_mixed.begin(), short_mixed.end()), std::string(20, 'D'));
  // Both bits: mixed. No cipher bit: untouched.
  EXPECT_EQ(treatment(6, 500, 40), mixed);
  EXPECT_EQ(std::string(treatment(1, 500, 30).data(), 30), std::string(30, '.'));
}

TEST(Mixcrypt, DeshuffleSubstitutesTheLastByte) {
  std::array<std::uint8_t, 8> block = {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x00};
  mixcrypt::deshuffle(block);
  EXPECT_EQ(block, (std::array<std::uint8_t, 8>{0x13, 0x14, 0x16, 0x10, 0x11, 0x12, 0x15, 0x2B}));
  std::array<std::uint8_t, 8> kept = {1, 2, 3, 4, 5, 6, 7, 0x05};
  mixcrypt::deshuffle(kept);
  EXPECT_EQ(kept[7], 0x05);
  mixcrypt::shuffle(kept);
  EXPECT_EQ(kept, (std::array<std::uint8_t, 8>{1, 2, 3, 4, 5, 6, 7, 0x05}));
}

TEST(Mixcrypt, PartialLastBlockIsPaddedWithZeros) {
  Bytes bytes(21);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(0x30 + i);
  Bytes expected = bytes;
  mixcrypt::decrypt_file(4, 21, bytes);
  for (std::size_t block = 0; block < 3; ++block) {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < 8; ++i) {
      const std::size_t at = block * 8 + i;
      v = (v << 8) | (at < expected.size() ? expected[at] : 0);
    }
    v = mixcrypt::des_decrypt_block(v);
    for (std::size_t i = 0; i < 8; ++i) {
      const std::size_t at = block * 8 + i;
      if (at < expected.size()) expected[at] = static_cast<std::uint8_t>(v >> (56 - 8 * i));
    }
  }
  EXPECT_EQ(bytes, expected);
}

TEST(Mixcrypt, FilenameSwapsNibblesThenDecipheresWholeBlocks) {
  Bytes name = {0xAB, 0x01, 0x23, 0x45, 0x67, 0x89, 0xCD, 0xEF, 0x12, 0x34};
  mixcrypt::decrypt_filename(name);
  const std::uint64_t first = mixcrypt::des_decrypt_block(0xBA1032547698DCFEull);
  for (std::size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(name[i], static_cast<std::uint8_t>(first >> (56 - 8 * i)));
  }
  EXPECT_EQ(name[8], 0x21);
  EXPECT_EQ(name[9], 0x43);
}

}  // namespace
}  // namespace mixcrypt_test
