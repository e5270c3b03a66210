// Test-side writer of archive files in every table version, with entries
// stored plain, header-ciphered or mixed-ciphered: the archive writer makes
// only plain 0x200 archives, so the reader's other paths are fed from here.
#pragma once

#include <kelvanor/formats/grf.hpp>
#include <kelvanor/formats/mixcrypt.hpp>
#include <kelvanor/formats/zlib.hpp>
#include <kelvanor/test_support/fixture_writer.hpp>
#include <kelvanor/test_support/temp_dir.hpp>

#include <gtest/gtest.h>

#include <unistd.h>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace kelvanor::formats::testing {

using Bytes = std::vector<std::uint8_t>;

inline Bytes bytes_of(std::string_view text) { return Bytes(text.begin(), text.end()); }

// The table entry of a name the test knows is there; a missing one fails
// the test and reads as an empty entry.
inline const GrfEntry& entry_of(const grf::GrfTable& table, std::string_view name) {
  static const GrfEntry kMissing{};
  const GrfEntry* entry = table.find(name);
  if (entry == nullptr) ADD_FAILURE() << "no archive entry " << name;
  return entry != nullptr ? *entry : kMissing;
}

// A text long enough to span many cipher blocks once compressed.
inline Bytes sample_bytes(std::size_t size, std::uint32_t seed = 1) {
  Bytes out(size);
  std::uint32_t x = seed;
  for (auto& b : out) {
    x = x * 1103515245u + 12345u;
    b = static_cast<std::uint8_t>((x >> 16) % 7 == 0 ? (x >> 8) : 'a' + (x >> 24) % 4);
  }
  return out;
}

// The inverse of the entry decipherment: block function on the same blocks,
// the byte shuffle where the reader de-shuffles.
inline void encrypt_file(std::uint8_t flags, std::uint32_t compressed_size, Bytes& bytes) {
  const bool mixed = (flags & mixcrypt::kFlagMixed) != 0;
  const bool header = !mixed && (flags & mixcrypt::kFlagHeader) != 0;
  if (!mixed && !header) return;
  const std::uint32_t cycle = mixcrypt::cycle(compressed_size);
  std::uint32_t counter = 0;
  const std::size_t blocks = (bytes.size() + 7) / 8;
  for (std::size_t n = 0; n < blocks; ++n) {
    std::array<std::uint8_t, 8> block{};
    const std::size_t take = std::min<std::size_t>(8, bytes.size() - 8 * n);
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(8 * n), take, block.begin());
    auto apply_des = [&] {
      std::uint64_t v = 0;
      for (auto b : block) v = (v << 8) | b;
      v = mixcrypt::des_decrypt_block(v);
      for (int i = 7; i >= 0; --i, v >>= 8) block[static_cast<std::size_t>(i)] = v & 0xFF;
    };
    if (header) {
      if (n < 20) apply_des();
    } else if (n < 20 || n % cycle == 0) {
      apply_des();
    } else {
      if (counter == 7) {
        mixcrypt::shuffle(block);
        counter = 0;
      }
      ++counter;
    }
    std::copy_n(block.begin(), take, bytes.begin() + static_cast<std::ptrdiff_t>(8 * n));
  }
}

// The inverse of the name decipherment: block function, then nibble swap.
inline Bytes encrypt_name(Bytes area) {
  for (std::size_t n = 0; n + 8 <= area.size(); n += 8) {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < 8; ++i) v = (v << 8) | area[n + i];
    v = mixcrypt::des_decrypt_block(v);
    for (int i = 7; i >= 0; --i, v >>= 8) area[n + static_cast<std::size_t>(i)] = v & 0xFF;
  }
  for (auto& b : area) b = static_cast<std::uint8_t>((b << 4) | (b >> 4));
  return area;
}

struct TestEntry {
  Bytes name;  // raw name bytes as stored (before any cipher)
  Bytes content;
  std::uint8_t flags = 1;  // 0x200 only; 0x1xx derives flags from the name
  std::size_t padding = 0;
  std::optional<std::uint32_t> real_size;  // what the table claims
  bool folder = false;                     // 0x1xx: type byte 0
  std::optional<Bytes> stored;             // raw stored bytes instead of a stream
  std::optional<std::uint32_t> offset;     // what the table claims
};

inline TestEntry entry(std::string_view name, Bytes content, std::uint8_t flags = 1) {
  TestEntry e;
  e.name = bytes_of(name);
  e.content = std::move(content);
  e.flags = flags;
  return e;
}

inline void write_header(test_support::FixtureWriter& w, std::uint32_t table_offset,
                         std::uint32_t seed, std::uint32_t raw_count, std::uint32_t version) {
  w.text("Master of Magic").u8(0).zeros(14).u32(table_offset).u32(seed).u32(raw_count).u32(version);
}

struct StoredEntry {
  Bytes stored;
  std::uint32_t compressed_size;
  std::uint32_t real_size;
  std::uint32_t offset;
};

// Lays out the data area: each entry's stream (enciphered by `flags`),
// padded, after the header.
inline std::vector<StoredEntry> layout_data(test_support::FixtureWriter& w,
                                            const std::vector<TestEntry>& entries,
                                            const std::vector<std::uint8_t>& flags) {
  std::vector<StoredEntry> out;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const auto& e = entries[i];
    StoredEntry s;
    s.stored = e.stored ? *e.stored : zlib_compress(e.content);
    s.compressed_size = static_cast<std::uint32_t>(s.stored.size());
    s.stored.resize(s.stored.size() + e.padding, 0xAA);
    encrypt_file(flags[i], s.compressed_size, s.stored);
    s.real_size = e.real_size.value_or(static_cast<std::uint32_t>(e.content.size()));
    s.offset = static_cast<std::uint32_t>(w.size() - 46);
    w.bytes(s.stored);
    out.push_back(std::move(s));
  }
  return out;
}

struct Grf200Options {
  std::optional<std::uint32_t> count;  // entry count in the header (default: all)
  std::uint32_t seed = 0;
  std::uint32_t version = 0x200;
  Bytes extra_records;  // appended to the records after the counted ones
  std::optional<std::size_t> cut_records_at;

  Grf200Options& with_count(std::uint32_t v) { return count = v, *this; }
  Grf200Options& with_seed(std::uint32_t v) { return seed = v, *this; }
  Grf200Options& with_version(std::uint32_t v) { return version = v, *this; }
  Grf200Options& with_cut_records_at(std::size_t v) { return cut_records_at = v, *this; }
};

inline Bytes build_grf_200(const std::vector<TestEntry>& entries,
                           const Grf200Options& o = Grf200Options()) {
  test_support::FixtureWriter w;
  write_header(w, 0, 0, 0, o.version);
  std::vector<std::uint8_t> flags;
  for (const auto& e : entries) flags.push_back(e.flags);
  const auto stored = layout_data(w, entries, flags);
  test_support::FixtureWriter records;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    records.bytes(entries[i].name).u8(0);
    records.u32(stored[i].compressed_size)
        .u32(static_cast<std::uint32_t>(stored[i].stored.size()))
        .u32(stored[i].real_size)
        .u8(entries[i].flags)
        .u32(entries[i].offset.value_or(stored[i].offset));
  }
  records.bytes(o.extra_records);
  Bytes table = records.take();
  if (o.cut_records_at) table.resize(*o.cut_records_at);
  const Bytes compressed = zlib_compress(table);
  const auto table_offset = static_cast<std::uint32_t>(w.size() - 46);
  w.u32(static_cast<std::uint32_t>(compressed.size()))
      .u32(static_cast<std::uint32_t>(table.size()))
      .bytes(compressed);
  const std::uint32_t count = o.count.value_or(static_cast<std::uint32_t>(entries.size()));
  w.patch<std::uint32_t>(30, table_offset).patch<std::uint32_t>(34, o.seed);
  w.patch<std::uint32_t>(38, count + 7 + o.seed);
  return w.take();
}

// The cipher an older archive applies to an entry, by its name's extension.
inline std::uint8_t flags_1xx(std::string_view name) {
  std::string lower(name);
  for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const auto dot = lower.rfind('.');
  const std::string ext = dot == std::string::npos ? lower : lower.substr(dot + 1);
  return (ext == "gnd" || ext == "gat" || ext == "act" || ext == "str") ? 5 : 3;
}

struct Grf1xxOptions {
  std::uint32_t version = 0x103;
  std::optional<std::uint32_t> count;
  std::optional<std::uint32_t> forced_l;  // L of every record (name area = (L - 6) % 256)

  Grf1xxOptions& with_version(std::uint32_t v) { return version = v, *this; }
  Grf1xxOptions& with_forced_l(std::uint32_t v) { return forced_l = v, *this; }
};

inline Bytes build_grf_1xx(const std::vector<TestEntry>& entries,
                           const Grf1xxOptions& o = Grf1xxOptions()) {
  test_support::FixtureWriter w;
  write_header(w, 0, 0, 0, o.version);
  std::vector<std::uint8_t> flags;
  for (const auto& e : entries) {
    flags.push_back(flags_1xx(std::string(e.name.begin(), e.name.end())));
  }
  const auto stored = layout_data(w, entries, flags);
  const auto table_offset = static_cast<std::uint32_t>(w.size() - 46);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    Bytes area = entries[i].name;
    area.push_back(0);
    area.resize((area.size() + 7) / 8 * 8, 0);
    std::uint32_t l = static_cast<std::uint32_t>(area.size() + 6);
    if (o.forced_l) {
      l = *o.forced_l;
      area.resize(static_cast<std::uint8_t>(l - 6), 0);
    }
    const auto& s = stored[i];
    w.u32(l).u16(0).bytes(encrypt_name(area));
    w.zeros(l + 4 - (6 + area.size()));
    w.u32(s.compressed_size + s.real_size + 715)
        .u32(static_cast<std::uint32_t>(s.stored.size()) + 37579)
        .u32(s.real_size)
        .u8(entries[i].folder ? 0 : 1)
        .u32(s.offset);
  }
  const std::uint32_t count = o.count.value_or(static_cast<std::uint32_t>(entries.size()));
  w.patch<std::uint32_t>(30, table_offset).patch<std::uint32_t>(38, count + 7);
  return w.take();
}

using test_support::TempDir;

inline Bytes read_all(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace kelvanor::formats::testing
