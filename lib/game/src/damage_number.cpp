#include <kelvanor/common/numeric.hpp>
#include <kelvanor/game/damage_number.hpp>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <utility>

namespace kelvanor::game::damage_number {
namespace {

constexpr Rgb kWhite{1.0f, 1.0f, 1.0f};
constexpr Rgb kRed{1.0f, 0.0f, 0.0f};
constexpr Rgb kTotalYellow{0.9f, 0.9f, 0.15f};
constexpr Rgb kGreen{0.0f, 1.0f, 0.0f};
constexpr Rgb kBackdropGrey{0.66f, 0.66f, 0.66f};

constexpr std::uint32_t kMaxShown = 999999;
constexpr std::uint64_t kMissImage = 0;
constexpr std::uint64_t kBackdropImage = 3;
constexpr std::uint64_t kLuckyImages[] = {4, 5};

bool is_total(std::uint8_t kind) { return kind >= kTotal && kind <= kSwingTotalFinal; }
bool is_running_total(std::uint8_t kind) { return kind == kTotal || kind == kSwingTotal; }
bool drifts(std::uint8_t kind) { return kind <= kPlayerDamage; }

float ticks(float age) { return age * 1000.0f / 24.0f; }

// Lifetime in milliseconds. Kinds without a row of their own live as the
// other amounts do.
float lifetime_ms(std::uint8_t kind) {
  switch (kind) {
    case kDamage:
    case kCritical:
    case kPlayerDamage:
      return 1680.0f;
    case kMiss:
      return 1920.0f;
    case kLucky:
      return 2688.0f;
    default:
      return 2880.0f;
  }
}

Rgb default_colour(std::uint8_t kind) {
  if (kind == kPlayerDamage) return kRed;
  if (is_total(kind)) return kTotalYellow;
  if (kind == kHeal) return kGreen;
  return kWhite;
}

// The rise above the unit.
float rise(std::uint8_t kind, float t) {
  if (is_total(kind)) return 0.1f * t + 27.0f;
  if (kind == kHeal || kind == kAmount) return 0.18f * t + 12.0f;
  if (kind == kMiss) return 0.54f * t + 12.0f;
  if (kind == kLucky) return 20.0f;
  return -t * t / 30.0f + 2.0f * t + 2.6666665f;
}

// Opacity before clamping, in 0..255 units.
float raw_alpha(std::uint8_t kind, float t) {
  if (drifts(kind)) return 250.0f - 3.4f * t;
  if (is_total(kind)) return 250.0f - 8.0f * std::max(t - 90.0f, 0.0f);
  if (kind == kMiss) return 250.0f - 3.0f * t;
  if (kind == kLucky) return 255.0f;
  return 250.0f - 2.0f * t;
}

float unit_alpha(float raw) { return std::clamp(raw / 255.0f, 0.0f, 1.0f); }

float number_scale(std::uint8_t kind, float t) {
  switch (kind) {
    case kLucky:
    case kMiss:
      return 1.0f;
    case kCritical:
      return std::max(5.0f - 0.24f * t, 1.3f);
    case kDamage:
    case kPlayerDamage:
      return std::max(5.0f - 0.24f * t, 1.2f);
    default:
      if (is_total(kind)) return std::min(0.09f * t * t + 0.5f, 3.0f);
      return std::max(5.0f - 0.24f * t, 1.0f);
  }
}

// Saturates what does not fit: the shown value is capped long before.
std::int32_t clamp_to_i32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

Offset DamageNumber::world_offset() const {
  const float t = ticks(age);
  float x = 0;
  float z = 0;
  if (drifts(kind)) {
    const float speed = kind == kCritical ? 0.5f : 0.8f;
    const float s = speed * (t / 3.0f + 3.0f);
    // The angle is compared as unsigned: a negative one is past every row.
    const std::int64_t degrees = common::saturating_cast<std::int64_t>(angle);
    if (degrees >= 0 && degrees < 90) {
      x = -s;
      z = s;
    } else if (degrees >= 90 && degrees < 180) {
      x = -s;
      z = -s;
    } else if (degrees >= 180 && degrees < 270) {
      x = s;
      z = -s;
    } else {
      x = s;
      z = s;
    }
  }
  return {x, -rise(kind, t), z};
}

std::optional<Offset> DamageNumber::backdrop_world_offset() const {
  if (kind == kCritical || !backdrop) return std::nullopt;
  const Offset offset = world_offset();
  return Offset{offset[0], -15.0f - rise(kind, ticks(age)), offset[2]};
}

float DamageNumber::alpha() const { return unit_alpha(raw_alpha(kind, ticks(age))); }

std::vector<std::uint8_t> DamageNumber::digits() const {
  // In 64 bits: the magnitude of the most negative amount does not fit 32.
  std::uint64_t value = std::min<std::uint64_t>(
      static_cast<std::uint64_t>(std::llabs(std::int64_t{amount})), kMaxShown);
  std::vector<std::uint8_t> out;
  do {
    out.push_back(static_cast<std::uint8_t>(value % 10));
    value /= 10;
  } while (value != 0);
  return out;
}

std::optional<DamageNumberRenderData> DamageNumber::render_data() const {
  const float t = ticks(age);
  DamageNumberRenderData data;
  data.alpha = alpha();
  if (data.alpha <= 0) return std::nullopt;
  data.colour = colour.value_or(default_colour(kind));
  data.digits = digits();
  const float n = static_cast<float>(data.digits.size());
  for (std::size_t i = 0; i < data.digits.size(); ++i) {
    data.x_offsets.push_back(4.0f * (n - 1.0f) - 8.0f * static_cast<float>(i));
  }
  data.scale = number_scale(kind, t);
  if (kind == kLucky) {
    data.images.assign(std::begin(kLuckyImages),
                       t < 8.0f ? std::begin(kLuckyImages) + 1 : std::end(kLuckyImages));
    data.icon_only = true;
  } else if (kind == kMiss) {
    data.images = {kMissImage};
    data.icon_only = true;
  }
  if (kind == kCritical) {
    data.has_backdrop = true;
    data.backdrop_scale = std::max(3.0f - 0.144f * t, 1.0f);
    data.backdrop_alpha = unit_alpha(255.0f - 3.45f * t);
  } else if (backdrop) {
    data.has_backdrop = true;
    data.backdrop_scale = std::min(0.06f * t * t + 0.5f, 2.0f);
    data.backdrop_alpha = data.alpha;
  }
  return data;
}

void DamageNumberManager::add(DamageNumber number) {
  if (hide && number.kind < kHeal) return;
  if (is_total(number.kind)) remove_running_totals(number.target);
  numbers.push_back(std::move(number));
}

void DamageNumberManager::emit(std::uint32_t target, float angle,
                               const scheduled_hit::ScheduledHit& hit, bool on_player,
                               bool red_miss) {
  if (hit.damage < 0) return;
  const bool with_total = hit.form == scheduled_hit::kFormWithTotal;
  const std::int32_t value = with_total ? hit.total : hit.damage;
  if (value == 0) {
    // A miss shows once per swing, even where damage is hidden.
    if (hit.index != 0) return;
    append(target, angle, kMiss, 0);
    if (red_miss) numbers.back().colour = kRed;
    return;
  }
  const std::uint8_t base = on_player ? kPlayerDamage : kDamage;
  if (hide) return;
  if (!with_total) {
    append(target, angle, hit.critical ? kCritical : base, hit.damage);
    return;
  }
  append(target, angle, base, hit.damage);
  remove_running_totals(target);
  const std::int32_t shown =
      hit.last ? hit.total : clamp_to_i32(std::int64_t{hit.damage} * (std::int64_t{hit.index} + 1));
  const std::uint8_t kind = static_cast<std::uint8_t>(
      (hit.total_marker == -1 ? kSwingTotal : kTotal) + (hit.last ? 1 : 0));
  append(target, angle, kind, shown);
  numbers.back().backdrop = hit.critical;
}

void DamageNumberManager::update(float dt) {
  for (DamageNumber& number : numbers) number.age += dt;
  std::erase_if(numbers, [](const DamageNumber& number) {
    return number.age >= lifetime_ms(number.kind) / 1000.0f;
  });
}

void DamageNumberManager::remove_running_totals(std::uint32_t target) {
  std::erase_if(numbers, [target](const DamageNumber& number) {
    return number.target == target && is_running_total(number.kind);
  });
}

void DamageNumberManager::append(std::uint32_t target, float angle, std::uint8_t kind,
                                 std::int32_t amount) {
  DamageNumber number;
  number.target = target;
  number.angle = angle;
  number.kind = kind;
  number.amount = amount;
  numbers.push_back(std::move(number));
}

std::vector<DamageNumberRenderEntry> build_damage_number_entries(std::span<DamageNumber> numbers,
                                                                 const Placement& placement) {
  std::vector<DamageNumberRenderEntry> entries;
  for (DamageNumber& number : numbers) {
    if (auto placed = placement(number.target, number.world_offset())) number.anchor = placed;
    if (!number.anchor) continue;
    std::optional<Anchor> backdrop_anchor;
    if (auto offset = number.backdrop_world_offset()) {
      backdrop_anchor = placement(number.target, *offset);
    }
    auto data = number.render_data();
    if (!data) continue;
    entries.push_back(DamageNumberRenderEntry{std::move(*data), backdrop_anchor, number.anchor->x,
                                              number.anchor->y, number.anchor->scale,
                                              number.target});
  }
  return entries;
}

std::vector<DamageNumberQuad> build_damage_number_quads(
    std::span<const DamageNumberRenderEntry> entries, const formats::act::ActFile& digit_animation,
    std::span<const ImageSize> digit_sizes, std::size_t digit_palette_images,
    std::optional<std::span<const ImageSize>> message_sizes, float viewport_width,
    float viewport_height) {
  const float screen_factor =
      viewport_height <= 0
          ? 1.0f
          : std::clamp((viewport_width * 0.0015625f) / (viewport_height * 0.0017447917f), 0.9f,
                       1.3f);
  const formats::act::Action* digit_action =
      digit_animation.actions.empty() ? nullptr : &digit_animation.actions.front();

  std::vector<DamageNumberQuad> quads;
  auto centred = [&quads](float cx, float cy, ImageSize size, float scale,
                          std::array<float, 4> colour, std::uint32_t sheet, std::uint64_t image) {
    const float width = static_cast<float>(size.width) * scale;
    const float height = static_cast<float>(size.height) * scale;
    quads.push_back({cx - width / 2, cy - height / 2, width, height, colour, sheet, image});
  };

  for (const DamageNumberRenderEntry& entry : entries) {
    const DamageNumberRenderData& data = entry.data;
    const float m = entry.scale * data.scale;
    const std::array<float, 4> colour{data.colour[0], data.colour[1], data.colour[2], data.alpha};

    if (data.icon_only) {
      if (!message_sizes) continue;
      for (std::uint64_t image : data.images) {
        if (image >= message_sizes->size()) continue;
        centred(entry.x, entry.y, (*message_sizes)[image], m, colour,
                DamageNumberQuad::kMessageSheet, image);
      }
      continue;
    }
    if (digit_action == nullptr) continue;

    if (data.has_backdrop && message_sizes && message_sizes->size() > kBackdropImage) {
      const Anchor centre = entry.backdrop_anchor.value_or(Anchor{entry.x, entry.y, entry.scale});
      centred(centre.x, centre.y, (*message_sizes)[kBackdropImage],
              centre.scale * data.backdrop_scale,
              {kBackdropGrey[0], kBackdropGrey[1], kBackdropGrey[2], data.backdrop_alpha},
              DamageNumberQuad::kMessageSheet, kBackdropImage);
    }
    for (std::size_t j = 0; j < data.digits.size(); ++j) {
      const std::size_t digit = data.digits[j];
      if (digit >= digit_action->frames.size()) continue;
      const auto& layers = digit_action->frames[digit].layers;
      if (layers.empty() || layers.front().sprite_index < 0) continue;
      std::uint64_t image = static_cast<std::uint64_t>(layers.front().sprite_index);
      if (layers.front().sprite_type != 0) image += digit_palette_images;
      if (image >= digit_sizes.size()) continue;
      const float width = static_cast<float>(digit_sizes[image].width) * m;
      const float height = static_cast<float>(digit_sizes[image].height) * m;
      const float x_offset = j < data.x_offsets.size() ? data.x_offsets[j] : 0.0f;
      quads.push_back({entry.x + x_offset * screen_factor * m - width / 2, entry.y - height / 2,
                       width, height, colour, DamageNumberQuad::kDigitSheet, image});
    }
  }
  return quads;
}

}  // namespace kelvanor::game::damage_number
