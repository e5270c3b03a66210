#include <kelvanor/client_core/scene.hpp>
#include <kelvanor/common/numeric.hpp>
#include "core/unit_codes.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace kelvanor::client_core {

namespace {

constexpr std::uint16_t kFirstPetAccessory = 10001;

constexpr std::uint32_t kHiding = 0x2;
constexpr std::uint32_t kCloakingOrChaseWalk = 0x4004;

}  // namespace

std::vector<const RenderEntry*> merge_render_lists(std::span<const RenderEntry> units,
                                                   std::span<const RenderEntry> floor_items,
                                                   std::span<const RenderEntry> carts_and_falcons) {
  std::vector<const RenderEntry*> merged;
  merged.reserve(units.size() + floor_items.size() + carts_and_falcons.size());
  for (auto list : {units, floor_items, carts_and_falcons}) {
    for (const auto& entry : list) merged.push_back(&entry);
  }
  sort_by_depth(std::span<const RenderEntry*>(merged),
                [](const RenderEntry* e) { return e->depth; });
  return merged;
}

PickBox skinned_model_pick_box(const std::array<float, 4>& bounds, float x, float y,
                               float logical_width) {
  const float k = 40.0F * logical_width / 640.0F;
  // A NaN measure keeps its value: the comparisons below are false for it.
  auto clamp = [k](float measured, float most) {
    float v = measured;
    if (v < k) v = k;
    if (v > most) v = most;
    return v;
  };
  const float width = clamp(bounds[2] - bounds[0], 200.0F);
  const float height = clamp(bounds[3] - bounds[1], 250.0F);
  const float bottom = std::min(bounds[3], y + 10.0F);
  return {{x - width / 2.0F, bottom - height, x + width / 2.0F, bottom}, height};
}

float floor_item_height(const game::FloorItem& item, float ground, float now) {
  if (item.falling == 0) return ground;
  const float t = (now - item.drop_time) * 1000.0F / 24.0F;
  const float arc = item.drop_start_height - 15.0F + (0.083F * t - 0.6F) * t;
  return std::min(arc, ground);
}

std::array<float, 2> cart_offset(std::uint8_t direction) {
  constexpr float kDiagonal = 0.42426407F;
  constexpr std::array<std::array<float, 2>, 8> kOffsets{{
      {0.0F, 0.6F},
      {-kDiagonal, kDiagonal},
      {-0.6F, 0.0F},
      {-kDiagonal, -kDiagonal},
      {0.0F, -0.6F},
      {kDiagonal, -kDiagonal},
      {0.6F, 0.0F},
      {kDiagonal, kDiagonal},
  }};
  return kOffsets[direction % 8U];
}

std::vector<RenderEntry> picking_copy(std::span<const RenderEntry> units_list,
                                      const game::EntityCollection& units,
                                      const game::Character& character,
                                      const game::party::Party* party) {
  const bool clair = character.has_status(kClairvoyanceStatus);
  const auto player = units.player_id();
  auto in_party = [&](std::uint32_t id) { return is_party_member(units, party, id); };
  std::vector<RenderEntry> out;
  out.reserve(units_list.size());
  for (const auto& entry : units_list) {
    const auto* unit = units.at(entry.place, entry.id);
    bool keep = true;
    if (unit != nullptr) {
      const bool own = player && *player == entry.id;
      const auto option = unit->effect_state;
      if ((option & kHiding) != 0) {
        keep = own || clair;
      } else if ((option & kCloakingOrChaseWalk) != 0) {
        keep = own || in_party(entry.id) || clair;
      }
    }
    if (keep) out.push_back(entry);
  }
  return out;
}

bool is_party_member(const game::EntityCollection& units, const game::party::Party* party,
                     std::uint32_t id) {
  if (party == nullptr) return false;
  return party->member(id) != nullptr || party->member(units.account_id_of(id)) != nullptr;
}

namespace {

enum class OptionKind : std::uint8_t { kHiding, kCloaked, kPlain };
enum class Viewer : std::uint8_t { kOwn, kNotOwn, kStranger, kOwnOrParty, kAnyone };
enum class Sight : std::uint8_t { kAny, kClairvoyant, kNotClairvoyant };

struct VisibilityRow {
  OptionKind option;
  Viewer viewer;
  Sight sight;
  std::optional<UnitVisibility> shown;
};

constexpr float kCloakedPartyAlpha = 100.0F / 255.0F;

// First matching row wins. Hiding goes before cloaking and chase walk.
const std::array<VisibilityRow, 7> kVisibility{{
    {OptionKind::kHiding, Viewer::kOwn, Sight::kAny,
     UnitVisibility{true, false, false, 1.0F, true}},
    {OptionKind::kHiding, Viewer::kNotOwn, Sight::kClairvoyant,
     UnitVisibility{false, false, true, 1.0F, false}},
    {OptionKind::kHiding, Viewer::kNotOwn, Sight::kNotClairvoyant, std::nullopt},
    {OptionKind::kPlain, Viewer::kAnyone, Sight::kAny,
     UnitVisibility{true, true, false, 1.0F, false}},
    {OptionKind::kCloaked, Viewer::kStranger, Sight::kClairvoyant,
     UnitVisibility{false, false, true, 1.0F, false}},
    {OptionKind::kCloaked, Viewer::kStranger, Sight::kNotClairvoyant, std::nullopt},
    {OptionKind::kCloaked, Viewer::kOwnOrParty, Sight::kAny,
     UnitVisibility{false, false, false, kCloakedPartyAlpha, false}},
}};

}  // namespace

std::optional<UnitVisibility> unit_visibility(std::uint32_t option_flags, bool own,
                                              bool party_member, bool clairvoyance) {
  const OptionKind option = (option_flags & kHiding) != 0                ? OptionKind::kHiding
                            : (option_flags & kCloakingOrChaseWalk) != 0 ? OptionKind::kCloaked
                                                                         : OptionKind::kPlain;
  const bool stranger = !own && !party_member;
  for (const auto& row : kVisibility) {
    if (row.option != option) continue;
    const bool viewer_matches =
        row.viewer == Viewer::kAnyone || (row.viewer == Viewer::kOwn && own) ||
        (row.viewer == Viewer::kNotOwn && !own) || (row.viewer == Viewer::kStranger && stranger) ||
        (row.viewer == Viewer::kOwnOrParty && !stranger);
    const bool sight_matches = row.sight == Sight::kAny ||
                               (row.sight == Sight::kClairvoyant && clairvoyance) ||
                               (row.sight == Sight::kNotClairvoyant && !clairvoyance);
    if (viewer_matches && sight_matches) return row.shown;
  }
  return std::nullopt;
}

float act_frame_ms(const formats::act::ActFile& act, std::size_t action, float fallback_ms) {
  if (action < act.intervals.size()) {
    const float ms = act.intervals[action] * 25.0F;
    if (ms > 0.0F) return ms;
  }
  return fallback_ms;
}

std::uint64_t elapsed_frames(float ms, float frame_ms) {
  return common::saturating_cast<std::uint64_t>(ms / frame_ms);
}

namespace {

using unit_codes::kBreakAction;
using unit_codes::kOverlayFallbackMs;

}  // namespace

void expire_ice_breaks(std::vector<FreezeShatter>& shatters, const FixedSprite* frozen_overlay,
                       float now) {
  if (frozen_overlay == nullptr) {
    shatters.clear();
    return;
  }
  const auto& act = frozen_overlay->act;
  if (act.actions.size() <= kBreakAction || act.actions[kBreakAction].frames.empty()) {
    shatters.clear();
    return;
  }
  const float frame_ms = act_frame_ms(act, kBreakAction, kOverlayFallbackMs);
  const auto frames = act.actions[kBreakAction].frames.size();
  std::erase_if(shatters, [&](FreezeShatter& s) {
    if (!s.start) s.start = now;
    return elapsed_frames((now - *s.start) * 1000.0F, frame_ms) >= frames;
  });
}

std::optional<std::string_view> pet_accessory_act_path(std::uint16_t accessory) {
  const auto paths = pet_accessory_act_paths();
  if (accessory < kFirstPetAccessory) return std::nullopt;
  const std::size_t index = accessory - kFirstPetAccessory;
  if (index >= paths.size()) return std::nullopt;
  return paths[index];
}

std::vector<renderer::SpriteBatch> cursor_clip_batches(std::vector<CursorClip> target_clips,
                                                       std::vector<CursorClip> mouse_clips,
                                                       const renderer::SpriteTextures* cursor) {
  std::vector<renderer::SpriteBatch> out;
  if (cursor == nullptr) return out;
  for (auto* clips : {&target_clips, &mouse_clips}) {
    for (auto& clip : *clips) {
      if (clip.texture_index >= cursor->bind_groups.size()) continue;
      renderer::SpriteBatch batch;
      batch.vertices = std::move(clip.vertices);
      batch.indices = std::move(clip.indices);
      batch.texture = &cursor->bind_groups[clip.texture_index];
      out.push_back(std::move(batch));
    }
  }
  return out;
}

void append_batches_as_ui_calls(std::vector<renderer::SpriteBatch> batches,
                                std::vector<renderer::gpu::BindGroup>& bind_groups,
                                std::vector<ui_core::UiDrawCall>& out) {
  for (auto& batch : batches) {
    ui_core::UiDrawCall call;
    call.vertices.reserve(batch.vertices.size());
    for (const auto& v : batch.vertices) {
      ui_core::UiVertex u;
      u.position[0] = v.position[0];
      u.position[1] = v.position[1];
      u.tex_coord[0] = v.tex_coord[0];
      u.tex_coord[1] = v.tex_coord[1];
      std::copy(std::begin(v.color), std::end(v.color), std::begin(u.color));
      call.vertices.push_back(u);
    }
    call.indices = std::move(batch.indices);
    call.texture = ui_core::texture_ref::FrameTexture{bind_groups.size()};
    bind_groups.push_back(batch.texture != nullptr ? *batch.texture : renderer::gpu::BindGroup{});
    out.push_back(std::move(call));
  }
}

void append_frame_as_ui_calls(const formats::act::ActFile& act,
                              const renderer::SpriteTextures& textures, std::uint64_t action,
                              std::uint64_t frame, std::array<float, 2> at,
                              std::vector<renderer::gpu::BindGroup>& bind_groups,
                              std::vector<ui_core::UiDrawCall>& out) {
  if (action >= act.actions.size() || frame >= act.actions[action].frames.size()) return;
  std::vector<renderer::SpriteBatch> batches;
  for (const auto& layer : act.actions[action].frames[frame].layers) {
    const auto clip = renderer::sprite::build_clip_quad(layer, textures, at, 0.0F, {0.0F, 0.0F});
    if (!clip || clip->image >= textures.bind_groups.size()) continue;
    renderer::SpriteBatch batch;
    batch.vertices.assign(clip->vertices.begin(), clip->vertices.end());
    batch.indices.assign(clip->indices.begin(), clip->indices.end());
    batch.texture = &textures.bind_groups[clip->image];
    batches.push_back(std::move(batch));
  }
  append_batches_as_ui_calls(std::move(batches), bind_groups, out);
}

std::vector<ui_core::UiDrawCall> merge_interface_calls(InterfaceParts parts) {
  auto out = std::move(parts.overlays);
  const std::size_t base = out.size();
  std::move(parts.window_calls.begin(), parts.window_calls.end(), std::back_inserter(out));

  // Inserts at `at` (clamped); returns where the calls went.
  auto insert = [&out](std::vector<ui_core::UiDrawCall>& calls, std::size_t at) {
    at = std::min(at, out.size());
    out.insert(out.begin() + static_cast<std::ptrdiff_t>(at),
               std::make_move_iterator(calls.begin()), std::make_move_iterator(calls.end()));
    return at;
  };

  struct Inserted {
    std::size_t at = 0;
    std::size_t count = 0;
  };
  std::vector<Inserted> earlier;
  for (auto* window : {&parts.equipment, &parts.cart_select, &parts.guild_heads}) {
    if (!window->index) continue;
    std::size_t at = base + *window->index;
    for (const auto& e : earlier) {
      if (at >= e.at) at += e.count;
    }
    const auto count = window->calls.size();
    earlier.push_back({insert(window->calls, at), count});
  }

  if (parts.account_previews_placed && parts.account_previews.index) {
    insert(parts.account_previews.calls, base + *parts.account_previews.index);
  } else {
    insert(parts.account_previews.calls, out.size());
  }
  std::move(parts.target_name_box.begin(), parts.target_name_box.end(), std::back_inserter(out));
  std::move(parts.roulette.begin(), parts.roulette.end(), std::back_inserter(out));
  return out;
}

}  // namespace kelvanor::client_core
