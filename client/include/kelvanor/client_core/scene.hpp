// The frame's scene: the flat lists of everything drawn as a sprite (units,
// floor items, carts, falcons) in painter's order, and the lists scene
// composition fills from them for the renderer: shadows, actors,
// silhouettes, cursor clips, the frame's extra textures and the merged
// interface draw calls.
//
// Everything here is built and dropped inside one redraw, except the
// storage the sprite lists keep for the next (`SceneStorage`).
// Threads: main thread only.
// Failure: nothing fails; a thing that cannot be placed is left out.
#pragma once

#include <kelvanor/client_core/frame.hpp>
#include <kelvanor/client_core/game_state.hpp>
#include <kelvanor/common/seeded_hash.hpp>
#include <kelvanor/common/server_keyed_flat_map.hpp>
#include <kelvanor/effects/effect.hpp>
#include <kelvanor/formats/gat.hpp>
#include <kelvanor/formats/map_coordinates.hpp>
#include <kelvanor/formats/sprite_animation.hpp>
#include <kelvanor/game/arrow.hpp>
#include <kelvanor/game/character.hpp>
#include <kelvanor/game/cursor.hpp>
#include <kelvanor/game/entity_collection.hpp>
#include <kelvanor/game/floor_item.hpp>
#include <kelvanor/game/party.hpp>
#include <kelvanor/renderer/camera.hpp>
#include <kelvanor/renderer/effect/scene.hpp>
#include <kelvanor/renderer/gr2_model.hpp>
#include <kelvanor/renderer/sprite.hpp>
#include <kelvanor/renderer/sprite_projection.hpp>
#include <kelvanor/ui_core/draw_data.hpp>

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace kelvanor::client_core {

using game::cursor::RenderEntry;

inline constexpr std::uint8_t kEntryUnit = 0;
inline constexpr std::uint8_t kEntryFloorItem = 1;
inline constexpr std::uint8_t kEntryCart = 2;
inline constexpr std::uint8_t kEntryFalcon = 3;

// The status that shows hidden and cloaked units to the local character.
inline constexpr std::uint16_t kClairvoyanceStatus = 184;

// The job that hovers above the ground and keeps its shadow while sitting.
inline constexpr std::uint16_t kHoveringJob = 4048;

// The status overlay of a frozen unit, drawn at its feet; its second action
// is the ice breaking.
inline constexpr std::uint8_t kFrozenOverlay = 3;

// Painter's order: a stable sort, far to near. An item goes before another
// only when `before` says so, so the items it leaves unordered (equal
// depths, NaN) keep their input order.
//
// A merge sort of our own: a standard stable sort would need a strict weak
// order, which `>` over NaN is not.
template <class T, class Before>
void sort_far_to_near(std::span<T> items, Before before) {
  constexpr std::size_t kRun = 16;
  const std::size_t n = items.size();
  // Insertion sort of each short run.
  for (std::size_t start = 0; start < n; start += kRun) {
    const std::size_t end = start + kRun < n ? start + kRun : n;
    for (std::size_t i = start + 1; i < end; ++i) {
      T moving = std::move(items[i]);
      std::size_t j = i;
      while (j > start && before(moving, items[j - 1])) {
        items[j] = std::move(items[j - 1]);
        --j;
      }
      items[j] = std::move(moving);
    }
  }
  if (n <= kRun) return;
  std::vector<T> buffer(n);
  for (std::size_t width = kRun; width < n; width *= 2) {
    for (std::size_t left = 0; left < n; left += 2 * width) {
      const std::size_t mid = left + width < n ? left + width : n;
      const std::size_t right = left + 2 * width < n ? left + 2 * width : n;
      std::size_t a = left;
      std::size_t b = mid;
      std::size_t out = left;
      // The right run's item goes first only when it goes strictly before.
      while (a < mid && b < right) {
        buffer[out++] = before(items[b], items[a]) ? std::move(items[b++]) : std::move(items[a++]);
      }
      while (a < mid) buffer[out++] = std::move(items[a++]);
      while (b < right) buffer[out++] = std::move(items[b++]);
    }
    for (std::size_t i = 0; i < n; ++i) items[i] = std::move(buffer[i]);
  }
}

// Far to near by depth alone: an item goes before another only when its
// depth is strictly greater. `depth_of` maps an item to its depth.
template <class T, class DepthOf>
void sort_by_depth(std::span<T> items, DepthOf depth_of) {
  sort_far_to_near(items, [&](const T& a, const T& b) { return depth_of(a) > depth_of(b); });
}

// One list's entries far to near; at one depth (two units or two items on
// one spot) the lower id goes first, so which is drawn on top and which a
// click finds is the same from one start to the next, whatever order the
// list was built in. NaN depths keep their input order.
inline void sort_by_depth(std::span<RenderEntry> entries) {
  sort_far_to_near(entries, [](const RenderEntry& a, const RenderEntry& b) {
    return a.depth > b.depth || (a.depth == b.depth && a.id < b.id);
  });
}

// The entries of a map keyed by id, by rising id: of two things on one
// spot (two ground texts, two marks) the same is drawn over the other from
// one start to the next, whatever order the map holds them in.
template <class Map>
[[nodiscard]] std::vector<const typename Map::value_type*> by_rising_id(const Map& map) {
  std::vector<const typename Map::value_type*> entries;
  entries.reserve(map.size());
  for (const auto& entry : map) entries.push_back(&entry);
  std::sort(entries.begin(), entries.end(),
            [](const auto* a, const auto* b) { return a->first < b->first; });
  return entries;
}

// One painter's order over the three lists, as references into them: far to
// near, depth ties kept as units, floor items, then carts and falcons.
[[nodiscard]] std::vector<const RenderEntry*> merge_render_lists(
    std::span<const RenderEntry> units, std::span<const RenderEntry> floor_items,
    std::span<const RenderEntry> carts_and_falcons);

// The three render lists of a frame.
struct RenderLists {
  std::vector<RenderEntry> units;
  std::vector<RenderEntry> floor_items;
  // Carts first, then falcons; not sorted on its own.
  std::vector<RenderEntry> carts_and_falcons;
};

// What the projections of the render lists need: the camera, the logical
// screen size and the map's walk grid (none: flat ground at 0) and
// coordinates.
struct ProjectionView {
  const renderer::Camera& camera;
  float width = 0.0F;
  float height = 0.0F;
  const formats::gat::GatFile* gat = nullptr;
  const formats::MapCoordinates& coords;
};

// A float as the bits a unit's kept entry is keyed by: the same bits give
// the same result, a NaN included.
inline std::uint32_t bits_of(float f) { return std::bit_cast<std::uint32_t>(f); }

// Each unit's sprite animation clock, by unit id. Read and written every
// frame for every unit, so held in the open-addressing form: no reference
// into it is kept across an insert or an erase.
using AnimationClocks =
    common::ServerKeyedFlatMap<std::uint32_t, formats::act::SpriteAnimationState>;

// The composed frame of each unit with a sprite, from the render list that
// measured it to the scene that draws it: a unit standing still is laid
// out once a frame. Entries of units a render list no longer lists go.
//
// Each entry lies at its unit's place among the collection's units, so the
// render list, walking the units in that order, reads the entries in order
// too, and the scene finds a unit's entry at the place its render entry
// names, with the sprite and the animation the list measured: no lookup by
// id. A removal moves the last unit to another place: its entry there is
// made anew, once.
struct UnitFrames {
  struct Entry {
    // The unit whose entry this is; none for a place no unit's entry holds.
    std::optional<std::uint32_t> id;
    renderer::SpriteComposition frame;
    // The sprite composed, kept alive while its composition is kept: a
    // new sprite never takes its place in memory and passes for it.
    std::shared_ptr<const renderer::EntitySprite> sprite;
    // The animation the list measured the frame in.
    formats::act::SpriteAnimationState animation;
    std::uint64_t listed = 0;  // the last render list that measured it
    // The shadow laid out last and what from (the sprite's address, then
    // anchor, depth, scale and gradient as bits): a unit that stays put
    // lays it out once.
    std::array<std::uintptr_t, 7> shadow_inputs{};
    renderer::KeptRuns shadow;
    // The light on the unit at its last position (as bits) on this map.
    std::array<std::uint32_t, 2> light_at{};
    std::optional<std::array<float, 3>> light;
    // Where the unit was last projected on screen, under which of the
    // lists' views and from which position (as bits): a unit that stays put
    // under a still camera is projected once.
    std::uint64_t placed_view = 0;
    std::array<std::uint32_t, 2> placed_at{};
    renderer::sprite_projection::ScreenProjection placed;
    renderer::Float2 placed_ground_gradient{};
  };
  std::vector<Entry> places;
  std::uint64_t lists = 0;
  // The view the last list projected under (the camera's matrices, the
  // screen, the map), and a count that moves on whenever it changes.
  std::optional<renderer::sprite_projection::BillboardProjector> view;
  const formats::gat::GatFile* view_gat = nullptr;
  std::array<std::uint32_t, 5> view_coords{};
  std::uint64_t views = 0;

  // The entry at `place` for unit `id`, made anew when it held none or
  // another unit's; every earlier address into `places` may move.
  Entry& entry_at(std::size_t place, std::uint32_t id);
  // The entry of the unit a render entry of the last list names; none when
  // that list did not measure it.
  [[nodiscard]] Entry* find(const RenderEntry& unit);
  // No entry holds a unit (nor its sprite).
  [[nodiscard]] bool empty() const;
  void clear() { places.clear(); }
};

// The renderer's skinned-model instances by unit id.
using SkinnedDraws = std::map<std::uint32_t, renderer::Gr2ModelDraw>;

// One entry per unit that projects on screen, sorted far to near. A unit
// with a sprite is measured in the frame its animation clock (none: the
// first frame standing) shows, composed into `frames`, and picked by its
// sprite's box; one shown as a skinned model (an instance in `skinned` and a
// pose in `sprites`) by the model's screen bounds (`skinned_model_pick_box`);
// any other by a fixed box. A unit with a sprite keeps its place in
// `frames` while it and the view stay put.
[[nodiscard]] std::vector<RenderEntry> unit_render_list(
    const ProjectionView& view, const game::EntityCollection& units, const SpriteCaches& sprites,
    const AnimationClocks& clocks, UnitFrames& frames, const SkinnedDraws* skinned = nullptr);

// The pick rectangle and overhead anchor of a unit drawn as a skinned model,
// from the model's measured screen box (left, top, right, bottom) and its
// foot point (x, y): at least 40 / 640 of the logical width in each
// direction, at most 200 wide and 250 high, standing on the lower of the
// box's bottom and y + 10.
struct PickBox {
  std::array<float, 4> rect{};
  float head_offset = 0.0F;
};
[[nodiscard]] PickBox skinned_model_pick_box(const std::array<float, 4>& bounds, float x, float y,
                                             float logical_width);

// The world height of a floor item over ground height `ground` at time
// `now`: while it falls it rises 15 units above its start first and never
// goes below the ground (world y grows downward).
[[nodiscard]] float floor_item_height(const game::FloorItem& item, float ground, float now);

// How far behind its owner a cart stands, in cells, for facing 0..7.
[[nodiscard]] std::array<float, 2> cart_offset(std::uint8_t direction);

// The entries a click may pick: hidden units only for their own player or
// with the clairvoyance status; cloaked or chase-walking units also for the
// local party.
[[nodiscard]] std::vector<RenderEntry> picking_copy(std::span<const RenderEntry> units_list,
                                                    const game::EntityCollection& units,
                                                    const game::Character& character,
                                                    const game::party::Party* party);

// Whether unit `id` belongs to the local party (by its account).
[[nodiscard]] bool is_party_member(const game::EntityCollection& units,
                                   const game::party::Party* party, std::uint32_t id);

// How a unit is drawn by its option flags (hiding 0x2, cloaking 0x4, chase
// walk 0x4000) and who looks at it.
struct UnitVisibility {
  bool shadow_allowed = false;
  // Drawn plainly: a silhouette shows it behind the world.
  bool normal = false;
  // Seen through its hiding or cloaking: drawn black.
  bool revealed = false;
  // Multiplies the body's alpha.
  float alpha = 1.0F;
  // The shadow is all that is drawn.
  bool shadow_only = false;

  friend bool operator==(const UnitVisibility&, const UnitVisibility&) = default;
};

// None when the unit is not drawn at all. `own`: the unit is the local
// player; `party_member`: it is in the local party; `clairvoyance`: the
// local character sees hidden units.
[[nodiscard]] std::optional<UnitVisibility> unit_visibility(std::uint32_t option_flags, bool own,
                                                            bool party_member, bool clairvoyance);

// Milliseconds per frame of ACT action `action`: its interval × 25 when the
// file gives a positive one, else `fallback_ms`.
[[nodiscard]] float act_frame_ms(const formats::act::ActFile& act, std::size_t action,
                                 float fallback_ms);

// The whole number of frames `ms` milliseconds into an animation of
// `frame_ms` per frame; negative and NaN give 0, beyond 64 bits the largest
// value.
[[nodiscard]] std::uint64_t elapsed_frames(float ms, float frame_ms);

// Drops every ice break that has played out at `now`, starting the new
// ones; without a frozen-overlay sprite that has a breaking animation
// (action 1 with frames) every entry goes.
void expire_ice_breaks(std::vector<FreezeShatter>& shatters, const FixedSprite* frozen_overlay,
                       float now);

// --- ground marks and projectiles, drawn by the effect primitives ---

// The sprite file every arrow in flight shows.
inline constexpr std::string_view kArrowSprite = "data/sprite/몬스터/skel_archer_arrow";
// The picture of an area skill's cast mark; the one effect texture drawn
// clamped at its edges.
inline constexpr std::string_view kCastMarkTexture = "magic_target.tga";

// One sprite-particle draw per arrow that has left, at its place in flight,
// aimed at its target.
void append_arrow_draws(std::span<const game::arrow::ArrowProjectile> arrows,
                        std::vector<effects::EffectPrimitiveDraw>& out);
// One world quad (owned texture key) per graffiti with a picture, 18 half-cells across, lifted
// 0.3 above the ground (-0.3 off the grid) and turned by its angle.
void append_graffiti_draws(const common::ServerKeyedMap<std::uint32_t, Graffiti>& graffiti,
                           const formats::gat::GatFile& gat, const formats::MapCoordinates& coords,
                           std::vector<effects::EffectPrimitiveDraw>& out);
// One world quad per cell of each area mark that lies on the map, the mark's
// picture spread over the whole area and turned by its angle, pulsing in
// alpha as it turns.
void append_cast_mark_draws(const common::ServerKeyedMap<std::uint32_t, CastMark>& marks,
                            const formats::gat::GatFile& gat, const formats::MapCoordinates& coords,
                            std::vector<effects::EffectPrimitiveDraw>& out);

// The ACT file that pet accessory `accessory` (10001..10038) puts on its
// pet; none for any other id.
[[nodiscard]] std::optional<std::string_view> pet_accessory_act_path(std::uint16_t accessory);
// All 38 of them, accessory 10001 first.
[[nodiscard]] std::span<const std::string_view> pet_accessory_act_paths();

// One cursor quad set: screen vertices, indices and the cursor sprite's
// image it shows.
using CursorClip = SpriteQuad;

// The target cursors' clips, then the mouse cursor's, as sprite batches of
// the cursor sprite's images; a clip showing an image the sprite lacks is
// skipped, and without the sprite there are none.
[[nodiscard]] std::vector<renderer::SpriteBatch> cursor_clip_batches(
    std::vector<CursorClip> target_clips, std::vector<CursorClip> mouse_clips,
    const renderer::SpriteTextures* cursor);

// Turns sprite batches into interface draw calls: each batch's texture is
// appended to `bind_groups` and the call refers to it by its index there.
void append_batches_as_ui_calls(std::vector<renderer::SpriteBatch> batches,
                                std::vector<renderer::gpu::BindGroup>& bind_groups,
                                std::vector<ui_core::UiDrawCall>& out);

// The layers of frame `frame` of action `action` as interface calls, each
// centred on its layer offset from `at`; nothing when the action or the frame
// is not in the animation, and a layer whose image the textures lack is
// dropped.
void append_frame_as_ui_calls(const formats::act::ActFile& act,
                              const renderer::SpriteTextures& textures, std::uint64_t action,
                              std::uint64_t frame, std::array<float, 2> at,
                              std::vector<renderer::gpu::BindGroup>& bind_groups,
                              std::vector<ui_core::UiDrawCall>& out);

// Draw calls a window asks to have placed among its own: `index` is the
// count of the frame's window draw calls when the window drew (none: the
// calls are dropped).
struct InsertedCalls {
  std::vector<ui_core::UiDrawCall> calls;
  std::optional<std::size_t> index;
};

// The parts of the frame's interface list, in drawing order.
struct InterfaceParts {
  // Overhead overlays with the damage numbers and digits at their end.
  std::vector<ui_core::UiDrawCall> overlays;
  std::vector<ui_core::UiDrawCall> window_calls;
  InsertedCalls equipment;
  InsertedCalls cart_select;
  InsertedCalls guild_heads;
  // Placed at their index only on the character-select screen with its
  // window present; appended everywhere else.
  InsertedCalls account_previews;
  bool account_previews_placed = false;
  std::vector<ui_core::UiDrawCall> target_name_box;
  std::vector<ui_core::UiDrawCall> roulette;
};

// One list: the overlays (their length is the base), the window calls, the
// three windows' previews inserted at base + their index (clamped to the
// list; a later window's index moves on past the earlier windows' previews
// inserted at or before it), the account previews, the skill-target name
// box and the roulette.
[[nodiscard]] std::vector<ui_core::UiDrawCall> merge_interface_calls(InterfaceParts parts);

// What the frame hands scene composition besides the game state.
struct ComposeInputs {
  std::span<const RenderEntry> units;
  std::span<const RenderEntry> floor_items;
  std::span<const RenderEntry> carts_and_falcons;
  float now = 0.0F;  // seconds since start
  float dt = 0.0F;   // the frame's step, at most 0.1 s
  std::vector<CursorClip> mouse_clips;
  std::vector<CursorClip> target_clips;
  // Overhead overlays, drawn below the windows, and the skill-target name
  // box, drawn above them.
  std::vector<ui_core::UiDrawCall> overlays;
  std::vector<ui_core::UiDrawCall> target_name_box;
  // The interface frame's two lists.
  std::vector<ui_core::UiDrawCall> window_calls;
  std::vector<ui_core::UiDrawCall> top_calls;
};

// A unit's silhouette, laid out from the unit's own composition of its
// frame only when the renderer asks for the silhouettes.
struct SilhouetteRequest {
  const renderer::EntitySprite* sprite = nullptr;
  const renderer::SpriteComposition* frame = nullptr;
  float scale = 1.0F;
};

// The lists one frame draws; the renderer borrows them for one call.
struct ComposedFrame {
  float now = 0.0F;  // the frame time, seconds since start
  float camera_distance = 200.0F;
  float distance_factor = 2.0F;
  // Written in place; every shadow goes below every body.
  renderer::SpriteList shadows;
  renderer::SpriteList actors;
  renderer::SpriteList silhouettes;
  // Silhouettes not yet in `silhouettes` (`complete_silhouettes`).
  std::vector<SilhouetteRequest> silhouette_requests;
  std::vector<renderer::SpriteBatch> cursor_batches;
  std::vector<renderer::gpu::BindGroup> bind_groups;
  // Window previews by kind, the roulette and the on-screen digits, before
  // they are merged.
  InterfaceParts interface;
  std::vector<ui_core::UiDrawCall> interface_calls;
  std::vector<ui_core::UiDrawCall> top_calls;
  // Arrows, then graffiti, then cast marks.
  std::vector<effects::EffectPrimitiveDraw> extra_primitives;
  // The effect frame, once composed (only with a renderer): the App's,
  // valid until the next composition.
  renderer::effect::scene::EffectFrame* effects = nullptr;
};

// A silhouette laid out from a composed frame: unturned, flat, without a
// weapon light, at `scale`.
void append_silhouette(const renderer::EntitySprite& sprite,
                       const renderer::SpriteComposition& composed, float scale,
                       renderer::SpriteList& silhouettes);

// Lays the requested silhouettes out into the frame's silhouette list.
void complete_silhouettes(ComposedFrame& frame);

// What one frame's sprite composition leaves to the next, so that a steady
// scene composes its sprites without allocating: the emptied sprite lists,
// and the composition of the unit being drawn.
struct SceneStorage {
  // Filled by the render lists (which the frame computes through const
  // calls), read while drawing the units.
  mutable UnitFrames unit_frames;
  renderer::SpriteList shadows;
  renderer::SpriteList actors;
  renderer::SpriteList silhouettes;
  std::vector<SilhouetteRequest> silhouette_requests;
  renderer::SpriteComposition unit;
  // An afterimage's frame, composed apart from the unit's own.
  renderer::SpriteComposition ghost;
};

}  // namespace kelvanor::client_core
