#include <kelvanor/common/log.hpp>
#include <kelvanor/formats/text.hpp>
#include <kelvanor/renderer/font_atlas.hpp>
#include <kelvanor/ui_core/utf8.hpp>

#include "embedded_fonts.hpp"
#include "font_atlas_layout.hpp"

#include <sched.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <thread>
#include <type_traits>
#include <unordered_set>
#include <utility>

namespace kelvanor::renderer {
namespace {

auto font_atlas_log() { return common::logger("kelvanor_renderer::font_atlas"); }

namespace layout = font_atlas_layout;

constexpr char32_t kBoldOffset = 0xF000;

struct Library {
  FT_Library handle = nullptr;
  Library() {
    if (FT_Init_FreeType(&handle) != 0) handle = nullptr;
  }
  ~Library() {
    if (handle != nullptr) FT_Done_FreeType(handle);
  }
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;
};

struct Face {
  FT_Face handle = nullptr;
  double k = 0.0;  // physical pixels per font unit
  ~Face() {
    if (handle != nullptr) FT_Done_Face(handle);
  }
};

// Opens a scalable face with some vertical extent and picks its Unicode map;
// anything else is `error`. The data must outlive the face.
bool open_face(FT_Library library, std::span<const std::uint8_t> data, long index, double px,
               Face& face) {
  if (data.empty() || data.size() > static_cast<std::size_t>(std::numeric_limits<FT_Long>::max())) {
    return false;
  }
  if (FT_New_Memory_Face(library, data.data(), static_cast<FT_Long>(data.size()), index,
                         &face.handle) != 0) {
    face.handle = nullptr;
    return false;
  }
  if (!FT_IS_SCALABLE(face.handle)) return false;
  const double extent = static_cast<double>(face.handle->ascender) - face.handle->descender;
  if (!(extent > 0.0)) return false;
  // Without a Unicode map every character reads as the missing glyph.
  (void)FT_Select_Charmap(face.handle, FT_ENCODING_UNICODE);
  face.k = px / extent;
  return true;
}

using Tag = std::remove_pointer_t<decltype(FT_Outline::tags)>;
using Contour = std::remove_pointer_t<decltype(FT_Outline::contours)>;

// The outlines of all entries, scaled to 26.6 pixels, in shared arrays.
struct OutlineStore {
  std::vector<FT_Vector> points;
  std::vector<Tag> tags;
  std::vector<Contour> contours;
};

struct Entry {
  char32_t key = 0;
  bool outline = false;
  std::int64_t left = 0;  // pixel bounds; y up, as the outline has it
  std::int64_t top = 0;
  std::uint64_t width = 0;
  std::uint64_t height = 0;
  float advance = 0.0F;  // physical pixels
  std::size_t first_point = 0;
  std::size_t first_contour = 0;
  decltype(FT_Outline::n_points) n_points = 0;
  decltype(FT_Outline::n_contours) n_contours = 0;
  int flags = 0;
  // Where the glyph's coverage lies in its chunk's rasters, when kept.
  std::size_t raster = kNoRaster;
  static constexpr std::size_t kNoRaster = static_cast<std::size_t>(-1);
};

// The entry's outline, as FreeType's view of the store's arrays.
FT_Outline outline_of(const Entry& e, OutlineStore& store) {
  FT_Outline view{};
  view.n_points = e.n_points;
  view.n_contours = e.n_contours;
  view.points = store.points.data() + e.first_point;
  view.tags = store.tags.data() + e.first_point;
  view.contours = store.contours.data() + e.first_contour;
  view.flags = e.flags;
  return view;
}

std::int64_t floor_pixel(FT_Pos v) { return v >= 0 ? v / 64 : -((-v + 63) / 64); }
std::int64_t ceil_pixel(FT_Pos v) { return v >= 0 ? (v + 63) / 64 : -((-v) / 64); }

// Loads glyph `id` unhinted in font units, scales it by the face's k and
// keeps its outline and bounds; a glyph that fails to load has neither an
// outline nor an advance.
Entry load_entry(const Face& face, char32_t key, FT_UInt id, OutlineStore& store) {
  Entry e;
  e.key = key;
  if (FT_Load_Glyph(face.handle, id, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) !=
      0) {
    return e;
  }
  const FT_GlyphSlot slot = face.handle->glyph;
  e.advance = static_cast<float>(face.k * static_cast<double>(slot->metrics.horiAdvance));
  const FT_Outline& o = slot->outline;
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE || o.n_points <= 0 || o.n_contours <= 0) return e;

  // Coordinates are bounded far beyond any picture, so that a hostile font
  // with huge units cannot overflow the integer arithmetic below.
  constexpr double kLimit = 0x1p40;
  const double to_26_6 = face.k * 64.0;
  e.first_point = store.points.size();
  e.first_contour = store.contours.size();
  e.n_points = o.n_points;
  e.n_contours = o.n_contours;
  e.flags = o.flags;
  for (int i = 0; i < o.n_points; ++i) {
    const auto scaled = [&](FT_Pos v) {
      const double d = std::clamp(static_cast<double>(v) * to_26_6, -kLimit, kLimit);
      return static_cast<FT_Pos>(std::llround(d));
    };
    store.points.push_back({scaled(o.points[i].x), scaled(o.points[i].y)});
  }
  store.tags.insert(store.tags.end(), o.tags, o.tags + o.n_points);
  store.contours.insert(store.contours.end(), o.contours, o.contours + o.n_contours);

  FT_Outline view = outline_of(e, store);
  FT_BBox box{};
  FT_Outline_Get_CBox(&view, &box);
  e.outline = true;
  e.left = floor_pixel(box.xMin);
  e.top = ceil_pixel(box.yMax);
  e.width = static_cast<std::uint64_t>(ceil_pixel(box.xMax) - e.left);
  e.height = static_cast<std::uint64_t>(e.top - floor_pixel(box.yMin));
  return e;
}

// The coverage of the entry's top-left cw x ch pixels, row by row, into
// `coverage` (cw * ch bytes, zero). The outline in the store is moved.
void raster_coverage(FT_Library library, const Entry& e, OutlineStore& store, unsigned cw,
                     unsigned ch, unsigned char* coverage) {
  FT_Outline view = outline_of(e, store);
  // The bitmap's origin is its bottom-left corner: lift the outline so that
  // its top `ch` rows land in it.
  FT_Outline_Translate(&view, static_cast<FT_Pos>(-e.left * 64),
                       static_cast<FT_Pos>(-(e.top - static_cast<std::int64_t>(ch)) * 64));
  FT_Bitmap bitmap{};
  bitmap.rows = ch;
  bitmap.width = cw;
  bitmap.pitch = static_cast<int>(cw);
  bitmap.buffer = coverage;
  bitmap.num_grays = 256;
  bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
  // A failed raster leaves the glyph's texels white and clear.
  (void)FT_Outline_Get_Bitmap(library, &view, &bitmap);
}

// Writes cw x ch coverage values (rows `pitch` apart) as the glyph's texels
// with their top-left at (x, y) of the picture.
void put_coverage(GlyphPicture& picture, std::uint64_t x, std::uint64_t y,
                  const unsigned char* coverage, std::size_t pitch, unsigned cw, unsigned ch,
                  const std::array<std::uint8_t, 256>& texel) {
  for (unsigned j = 0; j < ch; ++j) {
    std::uint8_t* row = picture.texels.data() + (y + j) * picture.side + x;
    const unsigned char* from = coverage + j * pitch;
    for (unsigned i = 0; i < cw; ++i) row[i] = texel[from[i]];
  }
}

// One glyph to load: its key in the atlas, its index in its face.
struct GlyphJob {
  char32_t key = 0;
  FT_UInt id = 0;
  bool bold = false;
};

// A worker's share of the glyphs, [begin, end), with the outline of the
// glyph in hand and the coverage of the glyphs drawn so far. Each glyph is
// drawn as soon as it is loaded, while its place is not yet known: its
// coverage is far smaller than its outline (all of a large set's outlines
// together outweigh the picture) and is copied into the picture once the
// glyphs are packed. Past the chunk's share of the coverage a build keeps
// (very large glyphs only) a glyph is loaded again to be drawn in place.
struct Chunk {
  std::size_t begin = 0;
  std::size_t end = 0;
  OutlineStore store;
  std::vector<unsigned char> rasters;
  std::size_t raster_budget = 0;
};

// The processors this process may run on: a process pinned to a few of
// the machine's gains nothing from more workers than those, and each one
// more only adds its faces and its switches.
std::size_t usable_processors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) == 0) {
    return static_cast<std::size_t>(std::max(1, CPU_COUNT(&set)));
  }
  // More processors than the set can name: the machine's count.
  return std::max(1U, std::thread::hardware_concurrency());
}

// Small sets stay on the calling thread; a large set (the Korean one has
// thousands of glyphs) is shared among up to four workers, no more than
// the processors the process may use. Each worker's faces and heap cost the
// start-up's peak memory more than a MiB, and more workers than four
// shorten the build little.
std::vector<Chunk> split_jobs(std::size_t count) {
  constexpr std::size_t kMinPerWorker = 512;
  constexpr std::size_t kMaxWorkers = 4;
  const std::size_t cores = usable_processors();
  const std::size_t workers =
      std::max<std::size_t>(1, std::min({cores, kMaxWorkers, count / kMinPerWorker}));
  std::vector<Chunk> chunks(workers);
  for (std::size_t w = 0; w < workers; ++w) {
    chunks[w].begin = count * w / workers;
    chunks[w].end = count * (w + 1) / workers;
    chunks[w].raster_budget = layout::kKeptCoverageBytes / workers;
  }
  return chunks;
}

// Runs `work` on every chunk, the first on the calling thread, and returns
// when all are done.
template <typename Work>
void run_chunks(std::vector<Chunk>& chunks, const Work& work) {
  std::vector<std::jthread> threads;
  threads.reserve(chunks.size());
  for (std::size_t w = 1; w < chunks.size(); ++w) {
    threads.emplace_back([&work, &chunk = chunks[w]] { work(chunk); });
  }
  if (!chunks.empty()) work(chunks[0]);
}

bool is_listed_extra(char32_t c) {
  if (c < 32 || (c >= 127 && c <= 159)) return false;
  // Not a Unicode scalar value: no font maps it.
  return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

}  // namespace

tl::expected<FontAtlas, std::string> FontAtlas::build_with_extra_chars(
    std::span<const std::uint8_t> font_data, float font_size, float scale,
    std::span<const char32_t> extra) {
  return build_face(font_data, 0, font_size, scale, extra);
}

FontAtlas FontAtlas::from_embedded(float font_size, float scale) {
  return or_empty(
      build_face(embedded_fonts::regular(), 0, font_size, scale, font_atlas::interface_chars),
      font_size, scale);
}

FontAtlas FontAtlas::from_embedded_cjk(float font_size, float scale,
                                       std::span<const char32_t> extra) {
  return or_empty(build_face(embedded_fonts::cjk_collection(), embedded_fonts::kCjkKoreanFace,
                             font_size, scale, extra),
                  font_size, scale);
}

FontAtlas FontAtlas::from_parts(GlyphPicture picture,
                                std::unordered_map<char32_t, ui_core::GlyphInfo> glyphs,
                                float line_height, float ascent, float font_size, float scale) {
  FontAtlas atlas;
  atlas.picture_ = std::move(picture);
  atlas.glyphs_ = std::move(glyphs);
  atlas.line_height_ = line_height;
  atlas.ascent_ = ascent;
  atlas.font_size_ = font_size;
  atlas.scale_ = scale;
  return atlas;
}

GlyphPicture FontAtlas::take_picture() { return std::exchange(picture_, {}); }

FontAtlas FontAtlas::or_empty(tl::expected<FontAtlas, std::string> built, float font_size,
                              float scale) {
  if (built) return std::move(*built);
  font_atlas_log()->error("Failed to build the built-in font atlas: {}", built.error());
  FontAtlas empty;
  empty.picture_.side = 64;
  empty.picture_.texels.resize(std::size_t{64} * 64);
  empty.scale_ = scale;
  empty.font_size_ = font_size;
  return empty;
}

tl::expected<FontAtlas, std::string> FontAtlas::build_face(std::span<const std::uint8_t> font_data,
                                                           long face_index, float font_size,
                                                           float scale,
                                                           std::span<const char32_t> extra) {
  const double px = static_cast<double>(font_size) * static_cast<double>(scale);
  if (!std::isfinite(px) || px < 0.0 || !(scale > 0.0F)) {
    return tl::make_unexpected(std::string("invalid font size"));
  }
  Library library;
  if (library.handle == nullptr) return tl::make_unexpected(std::string("invalid font data"));
  Face regular;
  if (!open_face(library.handle, font_data, face_index, px, regular)) {
    return tl::make_unexpected(std::string("invalid font data"));
  }
  Face bold;
  if (!open_face(library.handle, embedded_fonts::bold(), 0, px, bold)) {
    return tl::make_unexpected(std::string("invalid bold font data"));
  }

  // The character list: printable ASCII, the Latin the font has, the extras.
  std::vector<char32_t> chars;
  std::unordered_set<char32_t> listed;
  for (char32_t c = 32; c <= 126; ++c) chars.push_back(c);
  for (char32_t c = 160; c <= 383; ++c) {
    if (FT_Get_Char_Index(regular.handle, c) != 0) chars.push_back(c);
  }
  listed.insert(chars.begin(), chars.end());
  for (const char32_t c : extra) {
    if (is_listed_extra(c) && listed.insert(c).second) chars.push_back(c);
  }

  // The glyphs in atlas order: the listed characters, then bold ASCII.
  std::vector<GlyphJob> jobs;
  jobs.reserve(chars.size() + 95);
  for (const char32_t c : chars) jobs.push_back({c, FT_Get_Char_Index(regular.handle, c), false});
  for (char32_t c = 32; c <= 126; ++c) {
    jobs.push_back({c + kBoldOffset, FT_Get_Char_Index(bold.handle, c), true});
  }

  // A FreeType library and its faces serve one thread at a time, so each
  // worker opens its own over the same font bytes; every glyph is loaded
  // and drawn on its own, so the picture does not depend on the split.
  std::vector<Chunk> chunks = split_jobs(jobs.size());
  std::vector<Entry> entries(jobs.size());
  struct WorkerFaces {
    Library library;
    Face regular;
    Face bold;
    bool opened = false;
  };
  // Faces that opened on this thread before cannot fail in a worker but for
  // memory; the glyphs then stay empty rather than wrong.
  const auto open_worker_faces = [&](WorkerFaces& faces) {
    faces.opened = faces.library.handle != nullptr &&
                   open_face(faces.library.handle, font_data, face_index, px, faces.regular) &&
                   open_face(faces.library.handle, embedded_fonts::bold(), 0, px, faces.bold);
  };
  // The glyph's entry with its outline alone in the chunk's store.
  const auto load = [&](WorkerFaces& faces, Chunk& chunk, std::size_t i) {
    chunk.store.points.clear();
    chunk.store.tags.clear();
    chunk.store.contours.clear();
    return load_entry(jobs[i].bold ? faces.bold : faces.regular, jobs[i].key, jobs[i].id,
                      chunk.store);
  };
  run_chunks(chunks, [&](Chunk& chunk) {
    WorkerFaces faces;
    open_worker_faces(faces);
    for (std::size_t i = chunk.begin; i < chunk.end; ++i) {
      if (!faces.opened) {
        entries[i].key = jobs[i].key;
        continue;
      }
      Entry& e = entries[i];
      e = load(faces, chunk, i);
      // No glyph wider or taller than the largest picture is ever drawn whole.
      if (!e.outline || e.width > kMaxSide || e.height > kMaxSide) continue;
      const std::size_t bytes = static_cast<std::size_t>(e.width * e.height);
      if (bytes > chunk.raster_budget - chunk.rasters.size()) continue;
      e.raster = chunk.rasters.size();
      chunk.rasters.resize(e.raster + bytes);
      raster_coverage(faces.library.handle, e, chunk.store, static_cast<unsigned>(e.width),
                      static_cast<unsigned>(e.height), chunk.rasters.data() + e.raster);
    }
  });

  std::vector<layout::Extent> extents;
  extents.reserve(entries.size());
  for (const auto& e : entries) extents.push_back({e.outline, e.width, e.height});
  std::uint64_t side = layout::picture_side(extents);
  if (side > kMaxSide) {
    font_atlas_log()->warn(
        "Font atlas needs a {0}x{0} picture; capped at {1}x{1}, later glyphs show as ?", side,
        kMaxSide);
    side = kMaxSide;
  }
  const auto packed = layout::pack_rows(extents, side);

  FontAtlas atlas;
  atlas.picture_.side = static_cast<std::uint32_t>(side);
  // Zero pages: the texels between glyphs are never written.
  atlas.picture_.texels.resize(static_cast<std::size_t>(side * side));
  atlas.scale_ = scale;
  atlas.font_size_ = font_size;
  const FT_Face f = regular.handle;
  const double line_gap = static_cast<double>(f->height) - (f->ascender - f->descender);
  atlas.line_height_ = static_cast<float>((px + line_gap * regular.k) / scale);
  atlas.ascent_ = static_cast<float>(f->ascender * regular.k / scale);

  std::array<std::uint8_t, 256> texel{};
  for (int c = 0; c < 256; ++c) {
    texel[c] = GlyphPicture::inside(layout::coverage_to_alpha(static_cast<std::uint8_t>(c)));
  }
  // Glyphs from the first one the picture had no room for on are left out.
  std::size_t kept = 0;
  while (kept < entries.size() && packed[kept].placement != layout::Placement::Dropped) ++kept;
  std::uint64_t bottom = 0;
  for (std::size_t i = 0; i < kept; ++i) {
    if (packed[i].placement == layout::Placement::Placed) {
      bottom = std::max(bottom, packed[i].y + entries[i].height);
    }
  }
  atlas.picture_.used_rows =
      bottom == 0 ? 0 : static_cast<std::uint32_t>(std::min(bottom + 1, side));
  // Glyphs own disjoint rectangles of the picture: workers never write the
  // same texel.
  run_chunks(chunks, [&](Chunk& chunk) {
    std::optional<WorkerFaces> faces;
    std::vector<unsigned char> scratch;
    for (std::size_t i = chunk.begin; i < std::min(chunk.end, kept); ++i) {
      if (packed[i].placement != layout::Placement::Placed) continue;
      const Entry& e = entries[i];
      const std::uint64_t x = packed[i].x;
      const std::uint64_t y = packed[i].y;
      // Cut at the picture's right and bottom edges.
      const auto cw = static_cast<unsigned>(std::min(e.width, side - x));
      const auto ch = static_cast<unsigned>(std::min(e.height, side - y));
      if (cw == 0 || ch == 0) continue;
      if (e.raster != Entry::kNoRaster && cw == e.width && ch == e.height) {
        put_coverage(atlas.picture_, x, y, chunk.rasters.data() + e.raster, cw, cw, ch, texel);
        continue;
      }
      if (!faces) open_worker_faces(faces.emplace());
      if (!faces->opened) continue;
      // The same glyph loads to the same outline and bounds.
      Entry again = load(*faces, chunk, i);
      if (!again.outline) continue;
      scratch.assign(static_cast<std::size_t>(cw) * ch, 0);
      raster_coverage(faces->library.handle, again, chunk.store, cw, ch, scratch.data());
      put_coverage(atlas.picture_, x, y, scratch.data(), cw, cw, ch, texel);
    }
  });
  const auto s = static_cast<float>(side);
  atlas.glyphs_.reserve(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    Entry& e = entries[i];
    ui_core::GlyphInfo info;
    info.advance = e.advance / scale;
    if (i == kept) break;
    if (packed[i].placement == layout::Placement::Placed) {
      const auto x = packed[i].x;
      const auto y = packed[i].y;
      info.uv_min[0] = static_cast<float>(x) / s;
      info.uv_min[1] = static_cast<float>(y) / s;
      info.uv_max[0] = static_cast<float>(x + e.width) / s;
      info.uv_max[1] = static_cast<float>(y + e.height) / s;
      info.offset[0] = static_cast<float>(e.left) / scale;
      info.offset[1] = static_cast<float>(-e.top) / scale;
      info.size[0] = static_cast<float>(e.width) / scale;
      info.size[1] = static_cast<float>(e.height) / scale;
    }
    // A later entry under the same key (a bold slot listed as an extra)
    // replaces the earlier one.
    atlas.glyphs_.insert_or_assign(e.key, info);
  }
  return atlas;
}

ui_core::GlyphInfo FontAtlas::glyph(char32_t c) const {
  if (auto it = glyphs_.find(c); it != glyphs_.end()) return it->second;
  if (auto it = glyphs_.find(U'?'); it != glyphs_.end()) return it->second;
  return {};
}

float FontAtlas::measure_text(std::string_view text) const {
  return ui_core::font_atlas::measure_by_glyphs(*this, text);
}

namespace font_atlas {

std::vector<char32_t> euc_kr_charset() {
  std::vector<char32_t> out;
  std::unordered_set<char32_t> seen;
  for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
    for (unsigned trail = 0x41; trail <= 0xFE; ++trail) {
      const std::array<std::uint8_t, 2> bytes{static_cast<std::uint8_t>(lead),
                                              static_cast<std::uint8_t>(trail)};
      const auto text = formats::decode_euc_kr_strict(bytes);
      if (!text || text->empty()) continue;
      std::size_t pos = 0;
      const char32_t c = ui_core::utf8::next_char(*text, pos);
      if (pos != text->size() || c <= 0x9F) continue;
      if (seen.insert(c).second) out.push_back(c);
    }
  }
  return out;
}

}  // namespace font_atlas
}  // namespace kelvanor::renderer
