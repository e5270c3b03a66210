// The frame's render lists: one entry per unit, floor item, cart and falcon
// with everything later steps need of where it stands on screen, so that
// composition, picking and the overhead overlays project nothing again.
#include <kelvanor/client_core/app.hpp>
#include <kelvanor/common/seeded_hash.hpp>
#include <kelvanor/game/gr2_model.hpp>
#include <kelvanor/renderer/sprite_projection.hpp>

#include <algorithm>
#include <array>

namespace kelvanor::client_core {

namespace {

namespace projection = renderer::sprite_projection;

RenderEntry entry_from(const projection::ScreenProjection& p, std::uint32_t id, std::uint8_t kind) {
  RenderEntry e;
  e.x = p.screen[0];
  e.y = p.screen[1];
  e.upright_depth_gradient = p.depth_gradient;
  e.id = id;
  e.depth = p.depth;
  e.scale = p.scale;
  e.view_direction = p.camera_sector;
  e.kind = kind;
  return e;
}

// The screen rectangle of a unit shown as a skinned model, in the pose the
// frame's updates gave it; none without a model and pose, or when no vertex
// projects.
std::optional<std::array<float, 4>> skinned_model_bounds(const ProjectionView& view,
                                                         const SkinnedDraws* skinned,
                                                         const SpriteCaches& sprites,
                                                         std::uint32_t id,
                                                         const game::Entity& unit) {
  if (skinned == nullptr) return std::nullopt;
  const auto draw = skinned->find(id);
  const auto instance = sprites.gr2_instances.find(id);
  if (draw == skinned->end() || instance == sprites.gr2_instances.end()) return std::nullopt;
  const auto position = unit.movement.position();
  const renderer::Mat4 transform{game::gr2_model::model_world_transform(
      position.x, position.y, view.gat, view.coords, unit.body_direction)};
  // Both sides store matrices by columns.
  std::vector<renderer::Mat4> palette;
  for (const auto& bone : instance->second.palette()) palette.push_back(renderer::Mat4{bone});
  return draw->second.asset().project_screen_bounds(transform, palette, view.camera,
                                                    static_cast<std::uint32_t>(view.width),
                                                    static_cast<std::uint32_t>(view.height));
}

void set_pick_box(RenderEntry& entry, const renderer::PickBounds& rect, float head_offset) {
  entry.x0 = rect.left;
  entry.y0 = rect.top;
  entry.x1 = rect.right;
  entry.y1 = rect.bottom;
  entry.head_offset = head_offset;
}

}  // namespace

std::array<float, 2> App::logical_size() const {
  if (!view.renderer) return {0.0F, 0.0F};
  const auto& surface = view.renderer->device().config();
  const float scale = view.renderer->interface_scale();
  return {static_cast<float>(surface.width) / scale, static_cast<float>(surface.height) / scale};
}

UnitFrames::Entry& UnitFrames::entry_at(std::size_t place, std::uint32_t id) {
  if (places.size() <= place) places.resize(place + 1);
  auto& entry = places[place];
  if (entry.id != id) {
    entry = Entry{};
    entry.id = id;
  }
  return entry;
}

UnitFrames::Entry* UnitFrames::find(const RenderEntry& unit) {
  if (unit.place >= places.size()) return nullptr;
  auto& entry = places[unit.place];
  return entry.id == unit.id && entry.listed == lists ? &entry : nullptr;
}

bool UnitFrames::empty() const {
  return std::none_of(places.begin(), places.end(),
                      [](const Entry& e) { return e.id.has_value(); });
}

std::vector<RenderEntry> unit_render_list(const ProjectionView& view,
                                          const game::EntityCollection& units,
                                          const SpriteCaches& sprites,
                                          const AnimationClocks& clocks, UnitFrames& frames,
                                          const SkinnedDraws* skinned) {
  std::vector<RenderEntry> out;
  out.reserve(units.iter().size());
  const std::uint64_t list = ++frames.lists;
  // The camera's matrices, taken once for every unit.
  const projection::BillboardProjector projector(view.camera, view.width, view.height);
  const auto& c = view.coords;
  const std::array<std::uint32_t, 5> coords{
      bits_of(c.tile_size), static_cast<std::uint32_t>(c.cell_grid_width),
      static_cast<std::uint32_t>(c.cell_grid_height), static_cast<std::uint32_t>(c.ground_width),
      static_cast<std::uint32_t>(c.ground_height)};
  if (!frames.view || !frames.view->same_view(projector) || frames.view_gat != view.gat ||
      frames.view_coords != coords) {
    frames.view = projector;
    frames.view_gat = view.gat;
    frames.view_coords = coords;
    ++frames.views;
  }
  std::size_t place = 0;
  for (const auto& unit : units.iter()) {
    const auto id = unit.id;
    const auto at_place = place++;
    const auto position = unit.movement.position();
    const auto sprite = sprites.unit_sprites.find(id);
    const bool has_sprite = sprite != sprites.unit_sprites.end() && sprite->second;
    // The entry the last list left, whether or not this one lists it yet.
    auto* frame = has_sprite && at_place < frames.places.size() && frames.places[at_place].id == id
                      ? &frames.places[at_place]
                      : nullptr;
    const std::array<std::uint32_t, 2> at{bits_of(position.x), bits_of(position.y)};
    if (frame == nullptr || frame->placed_view != frames.views || frame->placed_at != at) {
      const auto p = projection::project_entity_screen(position.x, position.y, view.gat,
                                                       view.coords, projector);
      // A unit off screen is not listed, and its entry, if any, goes.
      if (!p) continue;
      const auto gradient = projection::entity_ground_gradient(position.x, position.y, view.gat,
                                                               view.coords, projector);
      if (!has_sprite) {
        auto& entry = out.emplace_back(entry_from(*p, id, kEntryUnit));
        entry.place = static_cast<std::uint32_t>(at_place);
        entry.ground_depth_gradient = gradient;
        if (const auto bounds = skinned_model_bounds(view, skinned, sprites, id, unit)) {
          const auto box = skinned_model_pick_box(*bounds, entry.x, entry.y, view.width);
          set_pick_box(entry, {box.rect[0], box.rect[1], box.rect[2], box.rect[3]},
                       box.head_offset);
        } else {
          // The fixed box keeps a unit without sprite or model pickable,
          // with an overhead anchor.
          set_pick_box(entry, {entry.x - 50.0F, entry.y - 100.0F, entry.x + 50.0F, entry.y},
                       100.0F);
        }
        continue;
      }
      if (frame == nullptr) frame = &frames.entry_at(at_place, id);
      frame->placed_view = frames.views;
      frame->placed_at = at;
      frame->placed = *p;
      frame->placed_ground_gradient = gradient;
    }
    auto& entry = out.emplace_back(entry_from(frame->placed, id, kEntryUnit));
    entry.place = static_cast<std::uint32_t>(at_place);
    entry.ground_depth_gradient = frame->placed_ground_gradient;
    const auto clock = clocks.find(id);
    frame->animation = clock != clocks.end() ? clock->second : formats::act::SpriteAnimationState{};
    frame->listed = list;
    if (frame->sprite != sprite->second) frame->sprite = sprite->second;
    // The box measures the frame drawn, composed once for the scene too.
    const auto measured = sprite->second->measure(
        frame->animation, true, entry.view_direction, unit.head_direction, {entry.x, entry.y},
        entry.depth, entry.scale, view.width, frame->frame);
    set_pick_box(entry, measured.pick_bounds, measured.head_offset);
  }
  // What this list did not measure goes, with the sprite it holds.
  if (frames.places.size() > units.iter().size()) frames.places.resize(units.iter().size());
  for (auto& entry : frames.places) {
    if (entry.id && entry.listed != list) entry = UnitFrames::Entry{};
  }
  sort_by_depth(std::span<RenderEntry>(out));
  return out;
}

std::optional<ProjectionView> App::scene_projection() const {
  const auto& session = game.game_state.session;
  if (!view.renderer || !session.map_loaded || !session.coordinates) return std::nullopt;
  const auto [width, height] = logical_size();
  return ProjectionView{view.renderer->camera(), width, height,
                        session.walk_grid ? &*session.walk_grid : nullptr, *session.coordinates};
}

std::vector<RenderEntry> App::compute_render_list() const {
  const auto v = scene_projection();
  if (!v) return {};
  return unit_render_list(*v, game.game_state.world.entities, game.game_state.sprites,
                          game.sprite_animation_clocks, assets.scene_storage.unit_frames,
                          &view.renderer->skinned_instances());
}

std::vector<RenderEntry> App::compute_floor_item_render_list(float now) const {
  std::vector<RenderEntry> out;
  const auto v = scene_projection();
  if (!v) return out;
  const auto& state = game.game_state;
  const auto& [camera, width, height, gat, coords] = *v;
  for (const auto& [id, item] : state.world.floor_items) {
    const float cx = static_cast<float>(item.x) + static_cast<float>(item.sub_x) * 0.0625F;
    const float cy = static_cast<float>(item.y) + static_cast<float>(item.sub_y) * 0.0625F;
    auto world = projection::cell_world_pos(cx, cy, gat, coords);
    world.y = floor_item_height(item, world.y, now);
    const auto p = projection::project_world_screen(world, coords, camera, width, height);
    if (!p) continue;
    auto entry = entry_from(*p, item.object_id, kEntryFloorItem);
    entry.ground_depth_gradient =
        projection::entity_ground_gradient(cx, cy, gat, coords, camera, width, height);
    const float half = 17.0F * p->scale;
    entry.x0 = entry.x - half;
    entry.y0 = entry.y - half;
    entry.x1 = entry.x + half;
    entry.y1 = entry.y + half;
    entry.head_offset = 2.0F * half;
    entry.view_direction = 0;
    out.push_back(entry);
  }
  sort_by_depth(std::span<RenderEntry>(out));
  return out;
}

std::vector<RenderEntry> App::compute_cart_falcon_render_list() const {
  std::vector<RenderEntry> out;
  const auto v = scene_projection();
  if (!v) return out;
  const auto& state = game.game_state;
  const auto& [camera, width, height, gat, coords] = *v;
  auto attached = [](const projection::ScreenProjection& p, std::uint32_t owner,
                     std::uint8_t kind) {
    auto entry = entry_from(p, owner, kind);
    entry.ground_depth_gradient = p.depth_gradient;
    return entry;
  };
  for (const auto& unit : state.world.entities.iter()) {
    const auto id = unit.id;
    if (!unit.has_cart || !state.sprites.carts.contains(id)) continue;
    const auto position = unit.movement.position();
    const auto offset = cart_offset(unit.body_direction);
    const auto p = projection::project_entity_screen(position.x - offset[0], position.y - offset[1],
                                                     gat, coords, camera, width, height);
    if (p) out.push_back(attached(*p, id, kEntryCart));
  }
  // By owner, carts then falcons: at one depth the painter's order keeps
  // them so, the same from one start to the next.
  std::sort(out.begin(), out.end(),
            [](const RenderEntry& a, const RenderEntry& b) { return a.id < b.id; });
  for (const auto* entry : by_rising_id(state.sprites.falcons)) {
    const auto& [owner, falcon] = *entry;
    if (!falcon) continue;
    const auto p =
        projection::project_world_screen(falcon->motion.position, coords, camera, width, height);
    if (p) out.push_back(attached(*p, owner, kEntryFalcon));
  }
  return out;
}

std::vector<RenderEntry> App::picking_entries(std::span<const RenderEntry> units_list) const {
  const auto& state = game.game_state;
  return picking_copy(units_list, state.world.entities, state.character,
                      state.party ? &*state.party : nullptr);
}

}  // namespace kelvanor::client_core
