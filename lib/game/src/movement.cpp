#include <kelvanor/game/movement.hpp>

#include <algorithm>
#include <cmath>

namespace kelvanor::game::movement {
namespace {

constexpr float kSqrt2 = 1.41421356f;
// A diagonal step takes 1.4 straight steps (not √2): walking speeds are
// tuned to that.
constexpr float kDiagonalStepFactor = 1.4f;
// Below this a step has no length of its own to scale by.
constexpr float kMinStepLength = 0.01f;
constexpr double kSameTime = 1e-6;
constexpr float kNegligibleOffset = 0.001f;
constexpr float kNoDirection = 0.01f;

int sign_of(float value) { return value > 0 ? 1 : (value < 0 ? -1 : 0); }

// Indexed by (sign x + 1) × 3 + (sign y + 1); -1 for no step.
constexpr int kDirectionBySigns[9] = {3, 2, 1, 4, -1, 0, 5, 6, 7};

std::optional<std::uint8_t> direction_of_signs(int sx, int sy) {
  const int direction = kDirectionBySigns[(sx + 1) * 3 + (sy + 1)];
  if (direction < 0) return std::nullopt;
  return static_cast<std::uint8_t>(direction);
}

CellPoint cell_of(const PathNode& node) {
  return {static_cast<float>(node.x), static_cast<float>(node.y)};
}

}  // namespace

MovementState::MovementState(CellPoint cell, std::uint16_t ms_per_cell)
    : position_(cell), source_position(cell), ms_per_cell(ms_per_cell) {}

void MovementState::compute_arrival_times() {
  arrival_times.clear();
  arrival_times.reserve(path.size());
  const float straight = static_cast<float>(ms_per_cell) / 1000.0f;
  const float diagonal = static_cast<float>(ms_per_cell) * kDiagonalStepFactor / 1000.0f;
  float t = source_time;
  CellPoint from = source_position;
  for (const auto& node : path) {
    const CellPoint to = cell_of(node);
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    const bool is_diagonal = node.diagonal != 0;
    // A first step from between cells takes the share of a step it covers.
    const float share = length > kMinStepLength ? length / (is_diagonal ? kSqrt2 : 1.0f) : 1.0f;
    t += (is_diagonal ? diagonal : straight) * share;
    arrival_times.push_back(t);
    from = to;
  }
}

void MovementState::start_move(std::vector<PathNode> new_path, float start_time) {
  if (new_path.empty()) return;
  source_position = position_;
  source_time = start_time;
  path = std::move(new_path);
  segment = 0;
  moving = true;
  server_start_tick.reset();
  compute_arrival_times();
}

void MovementState::rebase_source_time(float start_time) {
  source_time = start_time;
  compute_arrival_times();
}

CellPoint MovementState::update(float now) {
  // Fields are public: a path and its times could disagree in length, so
  // only nodes that have a time are walked.
  const std::size_t count = std::min(path.size(), arrival_times.size());
  if (!moving || count == 0) return position_;
  if (source_time >= now) {
    position_ = source_position;
    segment = 0;
    return position_;
  }
  for (std::size_t i = 0; i < count; ++i) {
    const float arrival = arrival_times[i];
    if (arrival <= now) continue;
    const CellPoint from = i == 0 ? source_position : cell_of(path[i - 1]);
    const float from_time = i == 0 ? source_time : arrival_times[i - 1];
    const CellPoint to = cell_of(path[i]);
    if (std::abs(static_cast<double>(arrival) - static_cast<double>(from_time)) <= kSameTime) {
      position_ = to;
    } else {
      const float progress = (now - from_time) / (arrival - from_time);
      position_ = {from.x + (to.x - from.x) * progress, from.y + (to.y - from.y) * progress};
    }
    segment = i;
    return position_;
  }
  position_ = cell_of(path[count - 1]);
  segment = count - 1;
  moving = false;
  return position_;
}

CellPoint MovementState::position() const {
  const float fade = std::clamp(correction_left / kCorrectionFadeSeconds, 0.0f, 1.0f);
  return {position_.x + correction_offset.x * fade, position_.y + correction_offset.y * fade};
}

bool MovementState::correct_to_cell(float x, float y) {
  const CellPoint seen = position();
  moving = false;
  path.clear();
  arrival_times.clear();
  segment = 0;
  position_ = {x, y};
  source_position = {x, y};
  const CellPoint offset{seen.x - x, seen.y - y};
  if (std::abs(offset.x) > kNegligibleOffset || std::abs(offset.y) > kNegligibleOffset) {
    correction_offset = offset;
    correction_left = kCorrectionFadeSeconds;
    return true;
  }
  // An earlier offset still fading would keep the unit drawn off the cell it
  // was just placed on.
  correction_offset = {};
  correction_left = 0;
  return false;
}

std::optional<std::uint8_t> MovementState::movement_direction() const {
  if (!moving || segment >= path.size()) return std::nullopt;
  const CellPoint to = cell_of(path[segment]);
  const float dx = to.x - position_.x;
  const float dy = to.y - position_.y;
  if (std::abs(dx) < kNoDirection && std::abs(dy) < kNoDirection) return std::nullopt;
  return direction_of_signs(sign_of(dx), sign_of(dy));
}

std::optional<std::uint8_t> direction_from_positions(std::uint16_t from_x, std::uint16_t from_y,
                                                     std::uint16_t to_x, std::uint16_t to_y) {
  const int dx = int{to_x} - int{from_x};
  const int dy = int{to_y} - int{from_y};
  return direction_of_signs((dx > 0) - (dx < 0), (dy > 0) - (dy < 0));
}

}  // namespace kelvanor::game::movement
