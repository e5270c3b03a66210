#include <kelvanor/game/pk_rank.hpp>

#include <algorithm>

namespace kelvanor::game::pk_rank {
namespace {

constexpr float kGlyphAdvance = 25.0f;
constexpr std::int32_t kMaxPoints = 9999;

}  // namespace

std::vector<std::uint64_t> digits(std::uint32_t value) {
  const std::size_t count = value >= 1000 ? 4 : value >= 100 ? 3 : value >= 10 ? 2 : 1;
  std::vector<std::uint64_t> out;
  for (std::size_t i = 0; i < count; ++i, value /= 10) out.push_back(value % 10);
  return out;
}

std::vector<RankHudQuad> pk_rank_hud_quads(std::int32_t rank, std::int32_t points,
                                           float screen_width, float screen_height) {
  if (rank <= 0 || points <= 0) return {};
  const float x0 = screen_width - 80.0f;
  std::vector<RankHudQuad> quads;
  const auto point_digits = digits(static_cast<std::uint32_t>(std::min(points, kMaxPoints)));
  const float n = static_cast<float>(point_digits.size());
  for (std::size_t i = 0; i < point_digits.size(); ++i) {
    quads.push_back(
        {point_digits[i], x0 + kGlyphAdvance * (n - static_cast<float>(i)), screen_height - 30.0f});
  }
  quads.push_back({RankHudQuad::kSeparator, x0, screen_height - 40.0f});
  const auto rank_digits = digits(static_cast<std::uint32_t>(rank));
  for (std::size_t j = 0; j < rank_digits.size(); ++j) {
    quads.push_back({rank_digits[j], x0 - kGlyphAdvance - kGlyphAdvance * static_cast<float>(j),
                     screen_height - 50.0f});
  }
  return quads;
}

}  // namespace kelvanor::game::pk_rank
