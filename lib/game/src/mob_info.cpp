#include <kelvanor/formats/text.hpp>
#include <kelvanor/game/mob_info.hpp>

#include <fmt/format.h>

#include <charconv>
#include <vector>

namespace kelvanor::game::mob_info {
namespace {

constexpr std::string_view kLevelPrefix = "Lv. ";
constexpr std::string_view kHpPrefix = "HP: ";
// Shorter parts hold no detail (the shortest prefix alone is this long).
constexpr std::size_t kShortestPart = 4;

// A decimal number with an optional leading "+" and nothing else; none when
// empty, not decimal or beyond the type.
template <class Number>
std::optional<Number> read_number(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<MobInfo> MobInfo::parse(std::string_view name) {
  MobInfo info;
  std::string_view rest = name;
  for (;;) {
    const auto bar = rest.find('|');
    const auto part = formats::trim_unicode_white_space(rest.substr(0, bar));
    if (part.size() >= kShortestPart) {
      if (part.starts_with(kLevelPrefix)) {
        info.level = read_number<std::uint16_t>(
            formats::trim_unicode_white_space(part.substr(kLevelPrefix.size())));
      } else if (part.starts_with(kHpPrefix)) {
        const auto value = formats::trim_unicode_white_space(part.substr(kHpPrefix.size()));
        if (value.ends_with('%')) {
          info.hp_percent = read_number<std::uint8_t>(value.substr(0, value.size() - 1));
        } else if (const auto slash = value.find('/'); slash != std::string_view::npos) {
          const auto current = read_number<std::uint32_t>(value.substr(0, slash));
          const auto maximum = read_number<std::uint32_t>(value.substr(slash + 1));
          if (current && maximum) info.hp = std::pair{*current, *maximum};
        }
      }
    }
    if (bar == std::string_view::npos) break;
    rest.remove_prefix(bar + 1);
  }
  if (!info.hp && !info.level && !info.hp_percent) return std::nullopt;
  return info;
}

std::string MobInfo::label() const {
  std::vector<std::string> parts;
  if (level) parts.push_back(fmt::format("Lv. {}", *level));
  if (hp) parts.push_back(fmt::format("HP: {}/{}", hp->first, hp->second));
  if (hp_percent) parts.push_back(fmt::format("HP: {}%", *hp_percent));
  return fmt::format("{}", fmt::join(parts, " | "));
}

}  // namespace kelvanor::game::mob_info
