// Reads arbitrary bytes with the strict JSON reader and a small settings
// record. Every error must lie inside the text (its line exists, its column is
// at most one past the line's last character); every accepted text must print
// to a form that reads back and prints the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <kelvanor/common/json_record.hpp>
#include <kelvanor/fuzz/seeds.hpp>

using namespace kelvanor::common::json;

namespace {

struct Entry {
  std::array<float, 2> position{};
  bool open = false;
};

constexpr auto json_record(std::type_identity<Entry>) {
  return record<Entry>("Entry", field("position", &Entry::position), field("open", &Entry::open));
}

struct Settings {
  std::uint8_t rows = 1;
  std::int16_t level = 99;
  float scale = 1.0f;
  std::optional<std::string> dir;
  std::vector<std::uint32_t> ids;
  std::unordered_map<std::uint32_t, Entry> windows;
};

constexpr auto json_record(std::type_identity<Settings>) {
  return record<Settings>("Settings", field("rows", &Settings::rows),
                          field("level", &Settings::level), field("scale", &Settings::scale),
                          field("dir", &Settings::dir), field("ids", &Settings::ids),
                          field("windows", &Settings::windows));
}

void check_inside(std::string_view text, const JsonError& error) {
  std::size_t start = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  std::uint32_t line = 1;
  while (line < error.position.line) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) std::abort();
    start = end + 1;
    ++line;
  }
  const std::size_t end = std::min(text.find('\n', start), text.size());
  std::uint32_t characters = 0;
  for (std::size_t i = start; i < end; ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++characters;
  }
  if (error.position.column < 1 || error.position.column > characters + 1) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto tree = parse_json(text);
  if (!tree) {
    check_inside(text, tree.error());
    return 0;
  }
  const std::string printed = print_json(*tree);
  const auto reread = parse_json(printed);
  if (!reread || print_json(*reread) != printed) std::abort();

  const auto settings = read_json<Settings>(text);
  if (!settings) {
    check_inside(text, settings.error());
    return 0;
  }
  const std::string written = write_json(*settings);
  const auto again = read_json<Settings>(written);
  if (!again || write_json(*again) != written) std::abort();
  return 0;
}

namespace strict_json_seeds {
void fill(kelvanor::fuzz::Seeds& seeds) {
  seeds.text(
      "settings",
      R"({"rows": 3, "level": -12, "scale": 1.5, "dir": "a\\b", "ids": [1, 2, 4294967295], "windows": {"7": {"position": [10.5, -2], "open": true}}})");
  seeds.text("bom-null", "\xEF\xBB\xBF{\"dir\": null, \"ids\": []}\n");
  seeds.text("escapes", R"(["\u00e9\n\t\"", 1e-3, -0, {}])");
  kelvanor::fuzz::json_tokens(seeds);
  for (const char* key : {"rows", "level", "scale", "dir", "ids", "windows", "position", "open"}) {
    seeds.token(std::string_view(key));
  }
}
}  // namespace strict_json_seeds
KELVANOR_FUZZ_SEEDS(strict_json_seeds::fill)
