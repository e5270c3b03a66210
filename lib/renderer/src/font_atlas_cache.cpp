#include <kelvanor/common/file.hpp>
#include <kelvanor/common/log.hpp>
#include <kelvanor/formats/byte_cursor.hpp>
#include <kelvanor/renderer/font_atlas_cache.hpp>

#include "embedded_fonts.hpp"

#include <xxhash.h>

#include <unistd.h>
#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <utility>

namespace kelvanor::renderer::font_atlas_cache {
namespace {

auto font_atlas_cache_log() { return common::logger("kelvanor_renderer::font_atlas"); }

constexpr std::array<std::uint8_t, 8> kMagic{'K', 'V', 'F', 'N', 'T', 'A', 'T', 'L'};
// Raised whenever the builder draws or measures differently, or the file's
// layout changes, so that files of an older build are rebuilt rather than
// shown. 2: the picture's texels are `GlyphPicture` bytes.
constexpr std::uint32_t kVersion = 2;
constexpr std::size_t kHeaderSize = kMagic.size() + 4 + 8 + 8 + 8;
constexpr std::size_t kGlyphSize = 4 + 9 * 4;

void put_u16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void put_u64(std::vector<std::uint8_t>& out, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void put_f32(std::vector<std::uint8_t>& out, float v) {
  put_u32(out, std::bit_cast<std::uint32_t>(v));
}

struct Hasher {
  XXH3_state_t* state = XXH3_createState();
  Hasher() { XXH3_128bits_reset(state); }
  ~Hasher() { XXH3_freeState(state); }
  Hasher(const Hasher&) = delete;
  Hasher& operator=(const Hasher&) = delete;
  void bytes(std::span<const std::uint8_t> data) {
    u64(data.size());
    XXH3_128bits_update(state, data.data(), data.size());
  }
  void u64(std::uint64_t v) {
    std::array<std::uint8_t, 8> le{};
    for (std::size_t i = 0; i < le.size(); ++i) le[i] = static_cast<std::uint8_t>(v >> (8 * i));
    XXH3_128bits_update(state, le.data(), le.size());
  }
};

std::uint64_t checksum(std::span<const std::uint8_t> payload) {
  return XXH3_64bits(payload.data(), payload.size());
}

bool is_clear_word(const std::uint8_t* p) {
  std::uint64_t word = 0;
  std::memcpy(&word, p, sizeof(word));
  return word == 0;
}

using Fail = tl::unexpected<DecodeError>;
Fail damaged(const char* what) { return tl::make_unexpected(DecodeError{false, what}); }
Fail stale(const char* what) { return tl::make_unexpected(DecodeError{true, what}); }

std::optional<std::vector<std::uint8_t>> read_file(const std::filesystem::path& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  std::array<std::uint8_t, 1 << 16> buffer{};
  std::size_t got = 0;
  while ((got = std::fread(buffer.data(), 1, buffer.size(), file)) > 0) {
    bytes.insert(bytes.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(got));
  }
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return std::nullopt;
  return bytes;
}

}  // namespace

Key key_of(std::span<const std::uint8_t> font, long face_index, float font_size, float scale,
           std::span<const char32_t> extra) {
  Hasher h;
  h.u64(kVersion);
  h.bytes(font);
  h.u64(static_cast<std::uint64_t>(face_index));
  h.bytes(embedded_fonts::bold_digest());
  h.u64(std::bit_cast<std::uint32_t>(font_size));
  h.u64(std::bit_cast<std::uint32_t>(scale));
  h.u64(extra.size());
  for (const char32_t c : extra) h.u64(c);
  const XXH128_hash_t digest = XXH3_128bits_digest(h.state);
  return {digest.low64, digest.high64};
}

std::optional<std::vector<std::uint8_t>> encode(const FontAtlas& atlas, const Key& key) {
  const auto& picture = atlas.picture();
  const std::uint32_t side = picture.side;
  if (side == 0 || side > FontAtlas::kMaxSide ||
      picture.texels.size() != std::size_t{side} * side) {
    return std::nullopt;
  }
  std::vector<std::uint8_t> out(kHeaderSize, 0);
  put_f32(out, atlas.line_height());
  put_f32(out, atlas.ascent());
  put_f32(out, atlas.text_height());
  put_f32(out, atlas.scale());
  put_u32(out, side);
  put_u32(out, static_cast<std::uint32_t>(atlas.glyphs().size()));
  for (const auto& [c, g] : atlas.glyphs()) {
    put_u32(out, static_cast<std::uint32_t>(c));
    for (const float v : {g.uv_min[0], g.uv_min[1], g.uv_max[0], g.uv_max[1], g.offset[0],
                          g.offset[1], g.size[0], g.size[1], g.advance}) {
      put_f32(out, v);
    }
  }
  // Row by row, the runs of texels inside glyphs with their bytes; the
  // texels between them are 0. The rows below the used ones are all 0 (no
  // runs): they are written without reading, and so without faulting in,
  // the picture's untouched pages.
  const std::uint32_t used = std::min(picture.used_rows, side);
  std::vector<std::pair<std::uint16_t, std::uint16_t>> runs;
  for (std::uint32_t y = 0; y < used; ++y) {
    const std::uint8_t* row = picture.texels.data() + std::size_t{y} * side;
    runs.clear();
    for (std::uint32_t x = 0; x < side;) {
      // Most of the picture is between glyphs: skip it eight texels at a
      // time.
      if (x + 8 <= side && is_clear_word(row + x)) {
        x += 8;
        continue;
      }
      if (row[x] == 0) {
        ++x;
        continue;
      }
      std::uint32_t end = x;
      while (end < side && row[end] != 0) ++end;
      runs.emplace_back(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(end - x));
      x = end;
    }
    put_u16(out, static_cast<std::uint16_t>(runs.size()));
    for (const auto& [x, length] : runs) {
      put_u16(out, x);
      put_u16(out, length);
      out.insert(out.end(), row + x, row + x + length);
    }
  }
  out.resize(out.size() + 2 * std::size_t{side - used}, 0);
  const auto payload = std::span(out).subspan(kHeaderSize);
  std::vector<std::uint8_t> header;
  header.insert(header.end(), kMagic.begin(), kMagic.end());
  put_u32(header, kVersion);
  put_u64(header, key.low);
  put_u64(header, key.high);
  put_u64(header, checksum(payload));
  std::copy(header.begin(), header.end(), out.begin());
  return out;
}

tl::expected<FontAtlas, DecodeError> decode(std::span<const std::uint8_t> bytes, const Key& key) {
  if (bytes.size() < kHeaderSize || !std::equal(kMagic.begin(), kMagic.end(), bytes.begin())) {
    return damaged("not a font atlas cache");
  }
  formats::ByteCursor header(bytes.subspan(kMagic.size(), kHeaderSize - kMagic.size()));
  if (*header.read_u32() != kVersion) return stale("written by another version");
  const Key stored{*header.read_u64(), *header.read_u64()};
  if (stored != key) return stale("built from another font or settings");
  const auto payload = bytes.subspan(kHeaderSize);
  if (*header.read_u64() != checksum(payload)) return damaged("checksum mismatch");

  // The checksum only proves the bytes are as written; their layout is
  // still checked, as a reader of any file must.
  formats::ByteCursor in(payload);
  const auto truncated = [] { return damaged("truncated"); };
  const auto line_height = in.read_f32();
  const auto ascent = in.read_f32();
  const auto font_size = in.read_f32();
  const auto scale = in.read_f32();
  const auto side = in.read_u32();
  const auto count = in.read_u32();
  if (!count) return truncated();
  if (*side == 0 || *side > FontAtlas::kMaxSide) return damaged("bad picture side");
  if (*count > in.remaining() / kGlyphSize) return truncated();
  std::unordered_map<char32_t, ui_core::GlyphInfo> glyphs;
  glyphs.reserve(*count);
  for (std::uint32_t i = 0; i < *count; ++i) {
    const auto c = static_cast<char32_t>(*in.read_u32());
    ui_core::GlyphInfo g;
    for (float* v : {&g.uv_min[0], &g.uv_min[1], &g.uv_max[0], &g.uv_max[1], &g.offset[0],
                     &g.offset[1], &g.size[0], &g.size[1], &g.advance}) {
      *v = *in.read_f32();
    }
    if (!glyphs.emplace(c, g).second) return damaged("a character listed twice");
  }
  // Each row holds at least its run count.
  if (in.remaining() / 2 < *side) return truncated();
  // Zero pages: only the runs are written.
  GlyphPicture picture;
  picture.side = *side;
  picture.texels.resize(std::size_t{*side} * *side);
  for (std::uint32_t y = 0; y < *side; ++y) {
    const auto runs = in.read_u16();
    if (!runs) return truncated();
    std::uint8_t* row = picture.texels.data() + std::size_t{y} * *side;
    std::uint32_t end = 0;
    for (std::uint16_t r = 0; r < *runs; ++r) {
      const auto x = in.read_u16();
      const auto length = in.read_u16();
      if (!x || !length) return truncated();
      if (*x < end || *length == 0 || std::uint32_t{*x} + *length > *side) {
        return damaged("bad texel run");
      }
      const auto bytes = in.read_bytes(*length);
      if (!bytes) return truncated();
      std::memcpy(row + *x, bytes->data(), *length);
      end = std::uint32_t{*x} + *length;
    }
    if (*runs > 0) picture.used_rows = std::min(y + 2, *side);
  }
  if (!in.at_end()) return damaged("trailing bytes");
  return FontAtlas::from_parts(std::move(picture), std::move(glyphs), *line_height, *ascent,
                               *font_size, *scale);
}

tl::expected<FontAtlas, std::string> load_or_build(
    const std::filesystem::path& path, const Key& key,
    const std::function<tl::expected<FontAtlas, std::string>()>& build) {
  if (auto bytes = read_file(path)) {
    auto cached = decode(*bytes, key);
    if (cached) return std::move(*cached);
    if (cached.error().stale) {
      font_atlas_cache_log()->info("Font atlas cache {} is out of date ({}); building the atlas",
                                   path.string(), cached.error().message);
    } else {
      font_atlas_cache_log()->warn("Font atlas cache {} is damaged ({}); building the atlas",
                                   path.string(), cached.error().message);
    }
  }
  auto atlas = build();
  // A failed build (or an empty atlas) is not kept: the next start tries
  // again.
  if (!atlas || atlas->glyphs().empty()) return atlas;
  const auto bytes = encode(*atlas, key);
  if (!bytes) return atlas;
  // A name of this process's own: clients started side by side may write
  // the same cache at once.
  std::filesystem::path temporary = path;
  temporary += ".tmp" + std::to_string(::getpid());
  if (auto written = common::file::write_atomically(path, temporary, *bytes); !written) {
    font_atlas_cache_log()->warn("Failed to write the font atlas cache {}: {}", path.string(),
                                 written.error());
  }
  return atlas;
}

}  // namespace kelvanor::renderer::font_atlas_cache
