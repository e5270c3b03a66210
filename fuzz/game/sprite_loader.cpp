// The body loader over arbitrary SPR, ACT and palette bytes: the palette
// rule, the fallbacks and the glue between the readers must never crash,
// and a sprite it returns must hold the pictures it claims.
#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <spdlog/sinks/null_sink.h>
#include <kelvanor/common/log.hpp>
#include <kelvanor/formats/grf.hpp>
#include <kelvanor/fuzz/seeds.hpp>
#include <kelvanor/game/sprite_loader.hpp>
#include <kelvanor/game/sprite_path.hpp>
#include <kelvanor/test_support/sprite_writers.hpp>

namespace {

using kelvanor::formats::GrfArchive;

// One empty archive, made once; the inputs arrive as overrides.
GrfArchive& archive() {
  static std::optional<GrfArchive> opened = [] {
    // Every broken input logs a warning; keep the run quiet.
    kelvanor::common::LogFilter quiet;
    quiet.default_level = spdlog::level::off;
    if (!kelvanor::common::install_logging(quiet,
                                           std::make_shared<spdlog::sinks::null_sink_mt>())) {
      std::abort();
    }
    std::string dir_template =
        (std::filesystem::temp_directory_path() / "sprite_loader_fuzz_XXXXXX").string();
    if (!mkdtemp(dir_template.data())) std::abort();
    const auto path = std::filesystem::path(dir_template) / "empty.grf";
    auto created = GrfArchive::create(path);
    if (!created || !created->save()) std::abort();
    auto reopened = GrfArchive::open(path);
    if (!reopened) std::abort();
    return std::optional<GrfArchive>(std::move(*reopened));
  }();
  return *opened;
}

std::vector<std::uint8_t> take(std::span<const std::uint8_t>& rest, std::size_t count) {
  count = std::min(count, rest.size());
  std::vector<std::uint8_t> out(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(count));
  rest = rest.subspan(count);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  std::span<const std::uint8_t> rest(data, size);
  const std::size_t spr_size = rest[0] | rest[1] << 8;
  const std::size_t act_size = rest[2] | rest[3] << 8;
  rest = rest.subspan(4);
  auto spr = take(rest, spr_size);
  auto act = take(rest, act_size);
  std::vector<std::uint8_t> palette(rest.begin(), rest.end());

  namespace sp = kelvanor::game::sprite_path;
  const auto base = sp::body_sprite_path(1, true);
  auto& grf = archive();
  grf.set_override(base + ".spr", std::move(spr));
  grf.set_override(base + ".act", std::move(act));
  grf.set_override(sp::body_palette_path(1, true, 3), std::move(palette));

  kelvanor::game::sprite_loader::ReportedFiles reported;
  const auto sprite = kelvanor::game::sprite_loader::load_body_sprite(grf, 1, true, 3, reported);
  if (sprite && sprite->indexed_image_count > sprite->images.size()) std::abort();
  return 0;
}

namespace sprite_loader_seeds {
// The sprite's and the animation's lengths in two bytes each, both files,
// then the palette.
kelvanor::fuzz::Bytes files(const kelvanor::fuzz::Bytes& spr, const kelvanor::fuzz::Bytes& act,
                            const kelvanor::fuzz::Bytes& palette) {
  kelvanor::fuzz::Bytes out;
  kelvanor::fuzz::append_le(out, spr.size(), 2);
  kelvanor::fuzz::append_le(out, act.size(), 2);
  out.insert(out.end(), spr.begin(), spr.end());
  out.insert(out.end(), act.begin(), act.end());
  out.insert(out.end(), palette.begin(), palette.end());
  return out;
}
void fill(kelvanor::fuzz::Seeds& seeds) {
  namespace ts = kelvanor::test_support;
  seeds.input("with-palette",
              files(ts::spr_file(), ts::one_layer_act_file(8, 2), ts::flat_palette(200, 100, 50)));
  seeds.input("old-sprite", files(ts::paletteless_spr_file(), ts::one_layer_act_file(),
                                  ts::flat_palette(1, 2, 3)));
  seeds.input("no-palette", files(ts::spr_file(), ts::act_file(2), {}));
  for (const char* token : {"SP", "AC"}) seeds.token(std::string_view(token));
}
}  // namespace sprite_loader_seeds
KELVANOR_FUZZ_SEEDS(sprite_loader_seeds::fill)
