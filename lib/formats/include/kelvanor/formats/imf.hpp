// Layer-order files (IMF): for each layer of a character sprite and each
// action and frame of its animation, a drawing priority and two further
// values; and the table, drawn from the first two layers, of the frames in
// which the layering of the sprite's parts changes.
//
// Pure values and functions: any thread. `ImfFile::parse` returns a
// `FormatError` for damaged input (a negative count or one the remaining
// bytes cannot hold is `UnexpectedEof`) and never a partial file.
#pragma once

#include <kelvanor/formats/error.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kelvanor::formats::imf {

struct ImfMotion {
  std::int32_t priority = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;

  friend bool operator==(const ImfMotion&, const ImfMotion&) = default;
};

struct ImfAction {
  std::vector<ImfMotion> frames;

  friend bool operator==(const ImfAction&, const ImfAction&) = default;
};

struct ImfLayer {
  std::vector<ImfAction> actions;

  friend bool operator==(const ImfLayer&, const ImfLayer&) = default;
};

struct ImfFile {
  std::vector<ImfLayer> layers;
  // Stored as read; any value is accepted.
  float version = 0;

  [[nodiscard]] static FormatResult<ImfFile> parse(std::span<const std::uint8_t> bytes);
};

// Per action and frame of layer 0: true where the drawing order of the
// sprite's layers changes.
struct ImfLayerOrder {
  // Indexed by action, then by frame; shaped like layer 0 of the file.
  std::vector<std::vector<bool>> table;

  // None when the file has fewer than two layers. An entry is true when
  // layer 0's priority there is 0 and layer 1 has the same action and frame.
  [[nodiscard]] static std::optional<ImfLayerOrder> from_file(const ImfFile& file);

  friend bool operator==(const ImfLayerOrder&, const ImfLayerOrder&) = default;
};

}  // namespace kelvanor::formats::imf
