#include <kelvanor/formats/mixcrypt.hpp>

#include <algorithm>
#include <array>
#include <bit>

namespace kelvanor::formats::mixcrypt {
namespace {

// Bit numbers count from 1 at the most significant bit, as DES tables do.
constexpr std::array<std::uint8_t, 64> kInitialPermutation = {
    58, 50, 42, 34, 26, 18, 10, 2,  60, 52, 44, 36, 28, 20, 12, 4,  62, 54, 46, 38, 30, 22,
    14, 6,  64, 56, 48, 40, 32, 24, 16, 8,  57, 49, 41, 33, 25, 17, 9,  1,  59, 51, 43, 35,
    27, 19, 11, 3,  61, 53, 45, 37, 29, 21, 13, 5,  63, 55, 47, 39, 31, 23, 15, 7};

constexpr std::array<std::uint8_t, 32> kRoundPermutation = {
    16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23, 26, 5,  18, 31, 10,
    2,  8, 24, 14, 32, 27, 3,  9,  19, 13, 30, 6,  22, 11, 4,  25};

// S1 to S8, each four rows of sixteen.
constexpr std::uint8_t kSBoxes[8][64] = {
    {14, 4,  13, 1, 2,  15, 11, 8, 3, 10, 6, 12, 5,  9,  0,  7,  0,  15, 7,  4,  14, 2,
     13, 1,  10, 6, 12, 11, 9,  5, 3, 8,  4, 1,  14, 8,  13, 6,  2,  11, 15, 12, 9,  7,
     3,  10, 5,  0, 15, 12, 8,  2, 4, 9,  1, 7,  5,  11, 3,  14, 10, 0,  6,  13},
    {15, 1,  8,  14, 6,  11, 3,  4, 9,  7,  2, 13, 12, 0,  5,  10, 3,  13, 4,  7, 15, 2,
     8,  14, 12, 0,  1,  10, 6,  9, 11, 5,  0, 14, 7,  11, 10, 4,  13, 1,  5,  8, 12, 6,
     9,  3,  2,  15, 13, 8,  10, 1, 3,  15, 4, 2,  11, 6,  7,  12, 0,  5,  14, 9},
    {10, 0,  9,  14, 6, 3,  15, 5,  1,  13, 12, 7, 11, 4,  2,  8,  13, 7, 0,  9, 3, 4,
     6,  10, 2,  8,  5, 14, 12, 11, 15, 1,  13, 6, 4,  9,  8,  15, 3,  0, 11, 1, 2, 12,
     5,  10, 14, 7,  1, 10, 13, 0,  6,  9,  8,  7, 4,  15, 14, 3,  11, 5, 2,  12},
    {7, 13, 14, 3, 0, 6,  9, 10, 1,  2, 8,  5, 11, 12, 4,  15, 13, 8,  11, 5, 6, 15,
     0, 3,  4,  7, 2, 12, 1, 10, 14, 9, 10, 6, 9,  0,  12, 11, 7,  13, 15, 1, 3, 14,
     5, 2,  8,  4, 3, 15, 0, 6,  10, 1, 13, 8, 9,  4,  5,  11, 12, 7,  2,  14},
    {2,  12, 4, 1,  7,  10, 11, 6, 8, 5,  3, 15, 13, 0,  14, 9,  14, 11, 2,  12, 4,  7,
     13, 1,  5, 0,  15, 10, 3,  9, 8, 6,  4, 2,  1,  11, 10, 13, 7,  8,  15, 9,  12, 5,
     6,  3,  0, 14, 11, 8,  12, 7, 1, 14, 2, 13, 6,  15, 0,  9,  10, 4,  5,  3},
    {12, 1,  10, 15, 9,  2,  6, 8,  0, 13, 3,  4,  14, 7,  5, 11, 10, 15, 4, 2, 7, 12,
     9,  5,  6,  1,  13, 14, 0, 11, 3, 8,  9,  14, 15, 5,  2, 8,  12, 3,  7, 0, 4, 10,
     1,  13, 11, 6,  4,  3,  2, 12, 9, 5,  15, 10, 11, 14, 1, 7,  6,  0,  8, 13},
    {4, 11, 2,  14, 15, 0,  8,  13, 3, 12, 9,  7, 5,  10, 6,  1,  13, 0,  11, 7,  4, 9,
     1, 10, 14, 3,  5,  12, 2,  15, 8, 6,  1,  4, 11, 13, 12, 3,  7,  14, 10, 15, 6, 8,
     0, 5,  9,  2,  6,  11, 13, 8,  1, 4,  10, 7, 9,  5,  0,  15, 14, 2,  3,  12},
    {13, 2, 8,  4, 6, 15, 11, 1,  10, 9,  3, 14, 5,  0,  12, 7,  1,  15, 13, 8, 10, 3,
     7,  4, 12, 5, 6, 11, 0,  14, 9,  2,  7, 11, 4,  1,  9,  12, 14, 2,  0,  6, 10, 13,
     15, 3, 5,  8, 2, 1,  14, 7,  4,  10, 8, 13, 15, 12, 9,  0,  3,  5,  6,  11},
};

constexpr bool sbox_rows_are_permutations() {
  for (const auto& box : kSBoxes) {
    for (int row = 0; row < 4; ++row) {
      unsigned seen = 0;
      for (int col = 0; col < 16; ++col) seen |= 1u << box[row * 16 + col];
      if (seen != 0xFFFF) return false;
    }
  }
  return true;
}
static_assert(sbox_rows_are_permutations());

// A 64-bit permutation as eight tables, one per input byte, each giving the
// output bits its 256 values set.
using ByteTables = std::array<std::array<std::uint64_t, 256>, 8>;

constexpr ByteTables make_byte_tables(const std::array<std::uint8_t, 64>& source_of_output) {
  ByteTables tables{};
  for (int out_bit = 0; out_bit < 64; ++out_bit) {
    const int in_bit = source_of_output[static_cast<std::size_t>(out_bit)] - 1;
    const int byte = in_bit / 8;
    const int bit_in_byte = 7 - in_bit % 8;
    for (int v = 0; v < 256; ++v) {
      if ((v >> bit_in_byte) & 1) {
        tables[static_cast<std::size_t>(byte)][static_cast<std::size_t>(v)] |= std::uint64_t{1}
                                                                               << (63 - out_bit);
      }
    }
  }
  return tables;
}

constexpr std::array<std::uint8_t, 64> inverse(const std::array<std::uint8_t, 64>& permutation) {
  std::array<std::uint8_t, 64> out{};
  for (std::size_t i = 0; i < 64; ++i) {
    out[permutation[i] - 1u] = static_cast<std::uint8_t>(i + 1);
  }
  return out;
}

constexpr ByteTables kInitialTables = make_byte_tables(kInitialPermutation);
constexpr ByteTables kFinalTables = make_byte_tables(inverse(kInitialPermutation));

// S-box i followed by the permutation P, indexed by the 6-bit group itself.
constexpr std::array<std::array<std::uint32_t, 64>, 8> make_sp_tables() {
  std::array<std::array<std::uint32_t, 64>, 8> sp{};
  for (int box = 0; box < 8; ++box) {
    for (int group = 0; group < 64; ++group) {
      const int row = ((group >> 4) & 2) | (group & 1);
      const int col = (group >> 1) & 0xF;
      const std::uint32_t nibble = kSBoxes[box][row * 16 + col];
      const std::uint32_t s_out = nibble << (28 - 4 * box);
      std::uint32_t p_out = 0;
      for (int bit = 0; bit < 32; ++bit) {
        const int source = kRoundPermutation[static_cast<std::size_t>(bit)] - 1;
        if ((s_out >> (31 - source)) & 1) p_out |= 1u << (31 - bit);
      }
      sp[static_cast<std::size_t>(box)][static_cast<std::size_t>(group)] = p_out;
    }
  }
  return sp;
}

constexpr auto kSpTables = make_sp_tables();

std::uint64_t permute(const ByteTables& tables, std::uint64_t value) {
  std::uint64_t out = 0;
  for (int byte = 0; byte < 8; ++byte) {
    out |= tables[static_cast<std::size_t>(byte)][(value >> (56 - 8 * byte)) & 0xFF];
  }
  return out;
}

// The round function with a zero key: expansion E takes, for group i, the
// bits 4i .. 4i+5 of R (DES numbering, cyclic), which a rotation brings to
// the top six bits.
std::uint32_t round_function(std::uint32_t r) {
  std::uint32_t out = 0;
  for (int i = 0; i < 8; ++i) {
    const std::uint32_t group = std::rotl(r, (4 * i - 1) & 31) >> 26;
    out |= kSpTables[static_cast<std::size_t>(i)][group];
  }
  return out;
}

constexpr std::uint8_t substitute(std::uint8_t b) {
  constexpr std::uint8_t kPairs[7][2] = {{0x00, 0x2B}, {0x01, 0x68}, {0x48, 0x77}, {0x60, 0xFF},
                                         {0x6C, 0x80}, {0xB9, 0xC0}, {0xEB, 0xFE}};
  for (const auto& pair : kPairs) {
    if (b == pair[0]) return pair[1];
    if (b == pair[1]) return pair[0];
  }
  return b;
}

std::uint64_t load_be(std::span<const std::uint8_t, 8> block) {
  std::uint64_t v = 0;
  for (auto b : block) v = (v << 8) | b;
  return v;
}

void store_be(std::span<std::uint8_t, 8> block, std::uint64_t v) {
  for (int i = 7; i >= 0; --i) {
    block[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v);
    v >>= 8;
  }
}

void decipher_in_place(std::span<std::uint8_t, 8> block) {
  store_be(block, des_decrypt_block(load_be(block)));
}

}  // namespace

std::uint64_t des_decrypt_block(std::uint64_t block) {
  const std::uint64_t permuted = permute(kInitialTables, block);
  auto left = static_cast<std::uint32_t>(permuted >> 32);
  const auto right = static_cast<std::uint32_t>(permuted);
  left ^= round_function(right);
  return permute(kFinalTables, (std::uint64_t{left} << 32) | right);
}

std::uint32_t cycle(std::uint32_t compressed_size) {
  std::uint32_t digits = 1;
  for (std::uint32_t v = compressed_size; v >= 10; v /= 10) ++digits;
  if (digits < 3) return 3;
  if (digits < 5) return digits + 1;
  if (digits < 7) return digits + 9;
  return digits + 15;
}

void deshuffle(std::span<std::uint8_t, 8> block) {
  const std::array<std::uint8_t, 8> b{block[0], block[1], block[2], block[3],
                                      block[4], block[5], block[6], block[7]};
  const std::array<std::uint8_t, 8> out{b[3], b[4], b[6], b[0], b[1], b[2], b[5], substitute(b[7])};
  std::copy(out.begin(), out.end(), block.begin());
}

void shuffle(std::span<std::uint8_t, 8> block) {
  const std::array<std::uint8_t, 8> n{block[0], block[1], block[2], block[3],
                                      block[4], block[5], block[6], block[7]};
  const std::array<std::uint8_t, 8> out{n[3], n[4], n[5], n[0], n[1], n[6], n[2], substitute(n[7])};
  std::copy(out.begin(), out.end(), block.begin());
}

void process_block(std::span<std::uint8_t, 8> block, std::uint64_t number, bool header_only,
                   std::uint32_t cycle, std::uint32_t& counter) {
  if (header_only) {
    if (number < 20) decipher_in_place(block);
    return;
  }
  if (number < 20 || (cycle != 0 && number % cycle == 0)) {
    decipher_in_place(block);
    return;
  }
  if (counter == 7) {
    deshuffle(block);
    counter = 0;
  }
  ++counter;
}

void decrypt_file(std::uint8_t flags, std::uint32_t compressed_size,
                  std::span<std::uint8_t> bytes) {
  bool header_only = false;
  if ((flags & kFlagMixed) != 0) {
    header_only = false;
  } else if ((flags & kFlagHeader) != 0) {
    header_only = true;
  } else {
    return;
  }
  const std::uint32_t spacing = header_only ? 0 : cycle(compressed_size);
  std::uint32_t counter = 0;
  const std::size_t whole = bytes.size() / 8;
  for (std::size_t n = 0; n < whole; ++n) {
    // Header-only entries change nothing after block 19.
    if (header_only && n >= 20) return;
    process_block(std::span<std::uint8_t, 8>(bytes.data() + 8 * n, 8), n, header_only, spacing,
                  counter);
  }
  const std::size_t rest = bytes.size() % 8;
  if (rest != 0) {
    std::array<std::uint8_t, 8> padded{};
    std::copy_n(bytes.data() + 8 * whole, rest, padded.begin());
    process_block(padded, whole, header_only, spacing, counter);
    std::copy_n(padded.begin(), rest, bytes.data() + 8 * whole);
  }
}

void decrypt_filename(std::span<std::uint8_t> name) {
  for (auto& b : name) b = static_cast<std::uint8_t>((b << 4) | (b >> 4));
  const std::size_t whole = name.size() / 8;
  for (std::size_t n = 0; n < whole; ++n) {
    decipher_in_place(std::span<std::uint8_t, 8>(name.data() + 8 * n, 8));
  }
}

}  // namespace kelvanor::formats::mixcrypt
