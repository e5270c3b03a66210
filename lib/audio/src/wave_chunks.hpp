// Our own walk over the chunks of a RIFF/WAVE file. The sound-file library
// is never handed a file as it came: its own chunk walk can be held for good
// by a damaged chunk (a list whose size runs past the file), so this reader
// checks every chunk, and every sub-chunk of a list, against the bytes left,
// and the library gets only a minimal wave of the "fmt " and "data" chunks
// laid out anew. What the minimal wave leaves out of a damaged file is told
// back for the caller's log. Pure functions of the bytes; nothing is logged.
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
  // Why the file cannot be read: a "fmt " chunk, or a chunk before the
  // samples, whose size runs past the file (where the next chunk starts is
  // lost with it), with where it stands. The walk stops there.
  std::optional<std::string> fault;
  // The damage the samples do not need, one text each: a list whose
  // sub-chunk runs past the list (the walk goes on after the list), or a
  // chunk after the samples whose size runs past the file (the walk stops).
  std::vector<std::string> left_out;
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
  // What of the file was damaged and left out (`WaveChunks::left_out`).
  std::vector<std::string> left_out;

  [[nodiscard]] std::size_t size() const { return head.size() + data.size() + pad; }
};

// What was left out, as one text for a log line; empty when nothing was.
std::string left_out_text(const std::vector<std::string>& left_out);

// The minimal wave of a RIFF/WAVE file, or why the file is refused. A wave
// plays whenever its format and its samples are whole: a tag list damaged
// inside, or a chunk after the samples that runs past the file, is left out
// and named in `left_out`; a damaged "fmt " chunk (running past the file,
// or shorter than its 16 bytes of fields), no "fmt " or "data" chunk, or a
// chunk before the samples whose size runs past the file, so that where the
// next chunk starts is lost, refuses the file. A "data" chunk that runs past
// the file is a file cut short and keeps the samples it holds.
tl::expected<MinimalWave, std::string> minimal_wave(ByteSpan bytes);

}  // namespace kelvanor::audio::decode
