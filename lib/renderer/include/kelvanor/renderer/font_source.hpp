// Which font data and characters the interface atlas is built from: the
// built-in Noto Sans at start-up; once the archive is open, its interface
// font or, without one, the built-in Korean face, both with the Korean
// character set. A rebuild for a new display scale keeps the choice, so
// Korean text survives a scale change.
//
// With a cache file, an atlas built once for a font, size, scale and
// character set is read back on later starts instead of drawn again.
//
// Threads: main thread (the facade's).
// Failure: an archive font that is missing or does not parse is logged
// and the built-in Korean face takes its place; building never fails.
#pragma once

#include <kelvanor/formats/grf.hpp>
#include <kelvanor/renderer/font_atlas.hpp>

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelvanor::renderer {

class FontSource {
 public:
  // The archive fonts, in the order they are tried.
  static constexpr std::array<std::string_view, 2> kArchiveFonts{
      "data/Font/NanumBarunGothicBold.ttf", "data/Font/NanumBarunGothic.ttf"};

  // The built-in Noto Sans Regular with the interface's own characters.
  [[nodiscard]] static FontSource embedded();

  // Reads the first archive font there is and builds its atlas, logging
  // "Loaded GRF font: {}"; without one (or when it does not parse) the
  // built-in Korean face, logging why. The source keeps what was used, and
  // the cache file (none when empty) that this and later builds go through.
  [[nodiscard]] static std::pair<FontSource, FontAtlas> load_from_archive(
      const formats::GrfArchive& archive, float font_size, float scale,
      std::filesystem::path cache_file = {});

  // The atlas of this source at a size and scale.
  [[nodiscard]] FontAtlas build(float font_size, float scale) const;

  // The archive path of the font in use, empty for a built-in one.
  [[nodiscard]] const std::string& archive_path() const { return archive_path_; }
  [[nodiscard]] bool korean() const { return !chars_.empty(); }

 private:
  enum class Kind : std::uint8_t { Regular, Cjk, Archive };
  // The Korean face's atlas, through the cache when there is one.
  [[nodiscard]] FontAtlas build_cjk(float font_size, float scale) const;
  // The archive font's atlas, through the cache when there is one.
  [[nodiscard]] tl::expected<FontAtlas, std::string> build_archive(
      std::span<const std::uint8_t> data, float font_size, float scale) const;

  Kind kind_ = Kind::Regular;
  std::filesystem::path cache_file_;
  std::string archive_path_;
  std::vector<std::uint8_t> data_;
  std::vector<char32_t> chars_;
};

}  // namespace kelvanor::renderer
