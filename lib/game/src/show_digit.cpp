#include <kelvanor/common/numeric.hpp>
#include <kelvanor/game/show_digit.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kelvanor::game::show_digit {
namespace {

constexpr float kFixedSeconds = 5.0f;
constexpr std::int64_t kShortCountdownMax = 99;
constexpr float kCellWidth = 40.0f;
constexpr float kRowY = 40.0f;

// Whole seconds of a float time, saturating (NaN gives 0).
std::int64_t whole(float seconds) {
  return common::saturating_cast<std::int64_t>(std::floor(seconds));
}

// Sums and differences of a total and a saturated time: they saturate too.
std::int64_t plus(std::int64_t a, std::int64_t b) {
  std::int64_t sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<std::int64_t>::max()
               : std::numeric_limits<std::int64_t>::min();
}

std::int64_t minus(std::int64_t a, std::int64_t b) {
  std::int64_t difference = 0;
  if (!__builtin_sub_overflow(a, b, &difference)) return difference;
  return b < 0 ? std::numeric_limits<std::int64_t>::max()
               : std::numeric_limits<std::int64_t>::min();
}

}  // namespace

ShowDigitClock::ShowDigitClock(std::uint8_t clock_kind, std::int32_t value)
    : total(std::max<std::int64_t>(value, 0)), kind(clock_kind) {}

bool ShowDigitClock::is_finished() const {
  switch (kind) {
    case kCountUp:
    case kCountDown:
      return false;
    case kFixed:
      return elapsed >= kFixedSeconds;
    default:
      return minus(total, whole(2.0f * elapsed)) < 1;
  }
}

std::vector<DigitQuad> ShowDigitClock::quads(float screen_width) const {
  std::vector<std::int64_t> parts;
  if (kind > kCountDown) {
    parts.push_back(
        std::clamp<std::int64_t>(minus(total, whole(2.0f * elapsed)), 0, kShortCountdownMax));
  } else {
    std::int64_t v = total;
    if (kind == kCountUp) v = plus(total, whole(elapsed));
    if (kind == kCountDown) v = std::max<std::int64_t>(minus(total, whole(elapsed)), 0);
    const std::int64_t s = std::max<std::int64_t>(v, 0);
    if (v >= 86400) parts.push_back((s / 86400) % 100);
    if (v > 3599) parts.push_back((s / 3600) % 24);
    if (v >= 60) parts.push_back((s / 60) % 60);
    parts.push_back(s % 60);
  }

  std::vector<DigitQuad> glyphs;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) glyphs.push_back({DigitQuad::kSeparator, 0, kRowY});
    // Every part's value is below 100.
    glyphs.push_back({static_cast<std::uint64_t>(parts[i] / 10 % 10), 0, kRowY});
    glyphs.push_back({static_cast<std::uint64_t>(parts[i] % 10), 0, kRowY});
  }
  const float left = screen_width * 0.5f - static_cast<float>(glyphs.size()) * kCellWidth * 0.5f;
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    glyphs[i].x = left + static_cast<float>(i) * kCellWidth;
  }
  return glyphs;
}

}  // namespace kelvanor::game::show_digit
