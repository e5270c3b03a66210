// Our own walk over the chunks of a RIFF/WAVE file. The sound-file library
// is never handed a file as it came: its own chunk walk can be held for good
// by a damaged chunk (a list whose size runs past the file), so this reader
// checks every chunk, and every sub-chunk of a list, against the bytes left,
// and the library gets only a minimal wave of the "fmt " and "data" chunks
// laid out anew. Pure functions of the bytes; nothing is logged.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <tl/expected.hpp>

namespace kelvanor::audio::decode {

using ByteSpan = std::span<const std::uint8_t>;

// "RIFF", a size, "WAVE": at least 12 bytes.
bool is_riff_wave(ByteSpan bytes);

struct WaveChunks {
  // The payload of the first "fmt " chunk.
  std::optional<ByteSpan> format;
  // The payload of the first "data" chunk, cut at the end of the file (a
  // file cut short keeps the samples it holds).
  std::optional<ByteSpan> data;
  // The first chunk, or sub-chunk of a list, whose size runs past what is
  // left of the file or of its list, with where it stands. The walk of the
  // file stops at such a chunk; a list's damaged sub-chunk ends only the
  // walk of that list.
  std::optional<std::string> fault;
};

// Walks the chunks that follow the 12-byte head: whole 8-byte headers only
// (a shorter rest at the end is no chunk), each payload followed by a pad
// byte when its size is odd. Never fails on its own.
WaveChunks walk_wave(ByteSpan bytes);

// The three segments of the minimal wave the library reads, one after the
// other: the RIFF head, the "fmt " chunk and the "data" header (`head`,
// laid out anew); the data payload itself (`data`, a view into the file's
// bytes); and the pad byte an odd payload needs (`pad`, 0 or 1 bytes).
struct MinimalWave {
  std::vector<std::uint8_t> head;
  ByteSpan data;
  std::size_t pad = 0;

  [[nodiscard]] std::size_t size() const { return head.size() + data.size() + pad; }
};

// The minimal wave of a RIFF/WAVE file, or why the file is refused (a
// damaged chunk, no "fmt " chunk of at least 16 bytes, no "data" chunk).
tl::expected<MinimalWave, std::string> minimal_wave(ByteSpan bytes);

}  // namespace kelvanor::audio::decode
