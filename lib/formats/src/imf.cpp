#include <kelvanor/formats/byte_cursor.hpp>
#include <kelvanor/formats/imf.hpp>

#include <cstddef>
#include <utility>

namespace kelvanor::formats::imf {
namespace {

constexpr std::size_t kFrameRecordSize = 12;

tl::unexpected<FormatError> eof() { return tl::make_unexpected(FormatError::unexpected_eof()); }

// A signed count of records of at least `min_record_size` bytes each: a
// negative count, or one the remaining bytes cannot hold, is refused before
// anything is reserved for it.
FormatResult<std::size_t> read_count(ByteCursor& c, std::size_t min_record_size) {
  auto count = c.read_i32();
  if (!count) return eof();
  if (*count < 0 || static_cast<std::size_t>(*count) > c.remaining() / min_record_size) {
    return eof();
  }
  return static_cast<std::size_t>(*count);
}

}  // namespace

FormatResult<ImfFile> ImfFile::parse(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 12) return eof();
  ByteCursor c(bytes);
  ImfFile file;
  file.version = *c.read_f32();
  c.set_position(8);
  const std::int32_t last_layer = *c.read_i32();
  // Every layer holds at least its action count, every action its frame
  // count.
  if (last_layer < -1) return eof();
  const std::size_t layer_count =
      static_cast<std::size_t>(static_cast<std::int64_t>(last_layer) + 1);
  if (layer_count > c.remaining() / 4) return eof();

  file.layers.reserve(layer_count);
  for (std::size_t l = 0; l < layer_count; ++l) {
    auto action_count = read_count(c, 4);
    if (!action_count) return tl::make_unexpected(action_count.error());
    ImfLayer layer;
    layer.actions.reserve(*action_count);
    for (std::size_t a = 0; a < *action_count; ++a) {
      auto frame_count = read_count(c, kFrameRecordSize);
      if (!frame_count) return tl::make_unexpected(frame_count.error());
      ImfAction action;
      action.frames.reserve(*frame_count);
      for (std::size_t f = 0; f < *frame_count; ++f) {
        ImfMotion motion;
        motion.priority = *c.read_i32();
        motion.x = *c.read_i32();
        motion.y = *c.read_i32();
        action.frames.push_back(motion);
      }
      layer.actions.push_back(std::move(action));
    }
    file.layers.push_back(std::move(layer));
  }
  return file;
}

std::optional<ImfLayerOrder> ImfLayerOrder::from_file(const ImfFile& file) {
  if (file.layers.size() < 2) return std::nullopt;
  const auto& first = file.layers[0].actions;
  const auto& second = file.layers[1].actions;
  ImfLayerOrder order;
  order.table.reserve(first.size());
  for (std::size_t a = 0; a < first.size(); ++a) {
    const std::size_t second_frames = a < second.size() ? second[a].frames.size() : 0;
    std::vector<bool> row(first[a].frames.size(), false);
    for (std::size_t k = 0; k < row.size(); ++k) {
      row[k] = first[a].frames[k].priority == 0 && k < second_frames;
    }
    order.table.push_back(std::move(row));
  }
  return order;
}

}  // namespace kelvanor::formats::imf
