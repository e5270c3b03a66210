#include <kelvanor/common/log.hpp>
#include <kelvanor/renderer/font_source.hpp>

#include <utility>

namespace kelvanor::renderer {
namespace {

auto log() { return common::logger("kelvanor_renderer"); }

}  // namespace

FontSource FontSource::embedded() { return {}; }

std::pair<FontSource, FontAtlas> FontSource::load_from_archive(const formats::GrfArchive& archive,
                                                               float font_size, float scale) {
  FontSource source;
  source.chars_ = font_atlas::euc_kr_charset();
  source.chars_.insert(source.chars_.end(), font_atlas::interface_chars.begin(),
                       font_atlas::interface_chars.end());
  for (const auto path : kArchiveFonts) {
    auto bytes = archive.read_file(path);
    if (!bytes) continue;
    auto built = FontAtlas::build_with_extra_chars(*bytes, font_size, scale, source.chars_);
    if (built) {
      source.kind_ = Kind::Archive;
      source.archive_path_ = std::string(path);
      source.data_ = std::move(*bytes);
      log()->info("Loaded GRF font: {}", path);
      return {std::move(source), std::move(*built)};
    }
    // Outside data: a damaged font must not stop the client.
    log()->warn("Failed to load GRF font {}: {}; using embedded CJK font for Korean text", path,
                built.error());
    source.kind_ = Kind::Cjk;
    auto atlas = source.build(font_size, scale);
    return {std::move(source), std::move(atlas)};
  }
  log()->info("No GRF font found, using embedded CJK font for Korean text");
  source.kind_ = Kind::Cjk;
  auto atlas = source.build(font_size, scale);
  return {std::move(source), std::move(atlas)};
}

FontAtlas FontSource::build(float font_size, float scale) const {
  switch (kind_) {
    case Kind::Regular:
      return FontAtlas::from_embedded(font_size, scale);
    case Kind::Cjk:
      return FontAtlas::from_embedded_cjk(font_size, scale, chars_);
    case Kind::Archive:
      break;
  }
  auto built = FontAtlas::build_with_extra_chars(data_, font_size, scale, chars_);
  if (built) return std::move(*built);
  log()->warn("Failed to rebuild GRF font {}: {}; using embedded CJK font for Korean text",
              archive_path_, built.error());
  return FontAtlas::from_embedded_cjk(font_size, scale, chars_);
}

}  // namespace kelvanor::renderer
