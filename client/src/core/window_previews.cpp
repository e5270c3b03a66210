// Sprites drawn inside windows: the player and cart of the equipment
// window, the carts to choose from, guild members' heads and the characters
// of the account screens, turned into interface draw calls.
#include <kelvanor/client_core/app.hpp>
#include <kelvanor/ui_component/game/cart_select_window.hpp>
#include <kelvanor/ui_component/game/equipment_window.hpp>
#include <kelvanor/ui_component/game/guild_window.hpp>

namespace kelvanor::client_core {

namespace {

// What the creation screen's preview is stored under.
constexpr std::uint32_t kCreationPreviewId = 0xFFFFFFFF;
// Head portraits fit this square.
constexpr float kHeadBox = 26.0F;

// A preview: the sprite's current frame standing at `at`, as the sprite's
// own direction gives it, on no depth plane.
std::vector<renderer::SpriteBatch> preview(const renderer::EntitySprite& sprite,
                                           const formats::act::SpriteAnimationState& state,
                                           std::array<float, 2> at, float scale) {
  return sprite.build_batches(state, false, 0, 0, at, 0.0F, scale, {0.0F, 0.0F});
}

}  // namespace

void App::draw_window_previews(ComposedFrame& frame) const {
  const auto& state = game.game_state;
  const auto& windows = world.windows;
  auto& parts = frame.interface;
  const formats::act::SpriteAnimationState still;

  if (const auto player = state.world.entities.player_id();
      player && state.world.entities.get(*player) != nullptr) {
    const auto& equipment = windows.equipment;
    if (equipment.player_preview) {
      if (const auto it = state.sprites.unit_sprites.find(*player);
          it != state.sprites.unit_sprites.end() && it->second) {
        append_batches_as_ui_calls(preview(*it->second, still, *equipment.player_preview, 1.0F),
                                   frame.bind_groups, parts.equipment.calls);
      }
    }
    if (equipment.cart_preview) {
      if (const auto it = state.sprites.carts.find(*player);
          it != state.sprites.carts.end() && it->second && it->second->sprite) {
        append_batches_as_ui_calls(
            preview(*it->second->sprite, still, *equipment.cart_preview, 0.5F), frame.bind_groups,
            parts.equipment.calls);
      }
    }
    parts.equipment.index = equipment.preview_index;
  }

  for (const auto& [cart_type, at] : windows.cart_select.previews) {
    if (const auto it = state.sprites.cart_type_sprites.find(cart_type);
        it != state.sprites.cart_type_sprites.end() && it->second) {
      append_batches_as_ui_calls(preview(*it->second, still, at, 0.4F), frame.bind_groups,
                                 parts.cart_select.calls);
    }
  }
  parts.cart_select.index = windows.cart_select.preview_index;

  if (state.session.screen == screen::kInGame && windows.guild.open) {
    for (const auto& slot : windows.guild.member_sprite_slots) {
      if (const auto it = state.sprites.guild_member_sprites.find(slot.char_id);
          it != state.sprites.guild_member_sprites.end() && it->second) {
        append_batches_as_ui_calls(
            it->second->build_head_batches(still, false, 0, 0, {slot.x, slot.y}, kHeadBox, 0.0F),
            frame.bind_groups, parts.guild_heads.calls);
      }
    }
    parts.guild_heads.index = windows.guild.draw_index;
  }

  // A character shows when both its sprite and its clock exist.
  auto character = [&](std::uint32_t id, std::array<float, 2> at) {
    const auto sprite = state.sprites.unit_sprites.find(id);
    const auto clock = game.sprite_animation_clocks.find(id);
    if (sprite == state.sprites.unit_sprites.end() || !sprite->second ||
        clock == game.sprite_animation_clocks.end()) {
      return;
    }
    append_batches_as_ui_calls(preview(*sprite->second, clock->second, at, 1.0F), frame.bind_groups,
                               parts.account_previews.calls);
  };
  if (state.session.screen == screen::kCharSelect && account.char_select_window) {
    const auto& window = *account.char_select_window;
    // The views list the occupied positions in order; the walk ends where
    // a position was left empty.
    const auto views = window.visible_slot_views();
    for (std::size_t j = 0; j < views.size(); ++j) {
      const auto& slot = views[j];
      if (window.character_in_slot(window.page * 3 + j) != slot.list_index) break;
      if (slot.list_index >= window.characters.size()) break;
      character(window.characters[slot.list_index].gid, {slot.x, slot.y});
    }
    parts.account_previews.index = window.sprite_split;
  } else if (state.session.screen == screen::kCharCreate && account.char_create_window) {
    const auto& window = *account.char_create_window;
    const std::array<float, 2> offset = window.with_stats ? std::array<float, 2>{94.0F, 235.0F}
                                                          : std::array<float, 2>{72.0F, 122.0F};
    character(kCreationPreviewId, {window.position.x + offset[0], window.position.y + offset[1]});
  }
}

void App::draw_capture_roulette(ComposedFrame& frame) const {
  const auto& companions = game.game_state.companions;
  const auto& animation = game.capture_roulette;
  if (companions.capture_roulette == Companions::kRouletteClosed || !animation.act ||
      !animation.textures || !view.renderer) {
    return;
  }
  const auto [width, height] = logical_size();
  append_frame_as_ui_calls(*animation.act, *animation.textures, companions.roulette.action,
                           companions.roulette.frame, {width / 2.0F, height / 2.0F},
                           frame.bind_groups, frame.interface.roulette);
}

}  // namespace kelvanor::client_core
