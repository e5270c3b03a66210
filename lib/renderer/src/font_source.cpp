#include <kelvanor/common/log.hpp>
#include <kelvanor/renderer/font_atlas_cache.hpp>
#include <kelvanor/renderer/font_source.hpp>

#include "embedded_fonts.hpp"

#include <utility>

namespace kelvanor::renderer {
namespace {

auto font_source_log() { return common::logger("kelvanor_renderer"); }

}  // namespace

FontSource FontSource::embedded() { return {}; }

std::pair<FontSource, FontAtlas> FontSource::load_from_archive(const formats::GrfArchive& archive,
                                                               float font_size, float scale,
                                                               std::filesystem::path cache_file) {
  FontSource source;
  source.cache_file_ = std::move(cache_file);
  source.chars_ = font_atlas::euc_kr_charset();
  source.chars_.insert(source.chars_.end(), font_atlas::interface_chars.begin(),
                       font_atlas::interface_chars.end());
  for (const auto path : kArchiveFonts) {
    auto bytes = archive.read_file(path);
    if (!bytes) continue;
    auto built = source.build_archive(*bytes, font_size, scale);
    if (built) {
      source.kind_ = Kind::Archive;
      source.archive_path_ = std::string(path);
      source.data_ = std::move(*bytes);
      font_source_log()->info("Loaded GRF font: {}", path);
      return {std::move(source), std::move(*built)};
    }
    // Outside data: a damaged font must not stop the client.
    font_source_log()->warn(
        "Failed to load GRF font {}: {}; using embedded CJK font for Korean text", path,
        built.error());
    source.kind_ = Kind::Cjk;
    auto atlas = source.build(font_size, scale);
    return {std::move(source), std::move(atlas)};
  }
  font_source_log()->info("No GRF font found, using embedded CJK font for Korean text");
  source.kind_ = Kind::Cjk;
  auto atlas = source.build(font_size, scale);
  return {std::move(source), std::move(atlas)};
}

FontAtlas FontSource::build(float font_size, float scale) const {
  switch (kind_) {
    case Kind::Regular:
      return FontAtlas::from_embedded(font_size, scale);
    case Kind::Cjk:
      return build_cjk(font_size, scale);
    case Kind::Archive:
      break;
  }
  auto built = build_archive(data_, font_size, scale);
  if (built) return std::move(*built);
  font_source_log()->warn(
      "Failed to rebuild GRF font {}: {}; using embedded CJK font for Korean text", archive_path_,
      built.error());
  return build_cjk(font_size, scale);
}

FontAtlas FontSource::build_cjk(float font_size, float scale) const {
  const auto make = [&]() -> tl::expected<FontAtlas, std::string> {
    return FontAtlas::from_embedded_cjk(font_size, scale, chars_);
  };
  if (cache_file_.empty()) return *make();
  const auto key = font_atlas_cache::key_of(
      embedded_fonts::cjk_digest(), embedded_fonts::kCjkKoreanFace, font_size, scale, chars_);
  return *font_atlas_cache::load_or_build(cache_file_, key, make);
}

tl::expected<FontAtlas, std::string> FontSource::build_archive(std::span<const std::uint8_t> data,
                                                               float font_size, float scale) const {
  const auto make = [&] {
    return FontAtlas::build_with_extra_chars(data, font_size, scale, chars_);
  };
  if (cache_file_.empty()) return make();
  const auto key = font_atlas_cache::key_of(data, 0, font_size, scale, chars_);
  return font_atlas_cache::load_or_build(cache_file_, key, make);
}

}  // namespace kelvanor::renderer
