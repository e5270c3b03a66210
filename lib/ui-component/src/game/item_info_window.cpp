#include <kelvanor/game/character.hpp>
#include <kelvanor/ui_component/game/item_info_window.hpp>

#include "game/plain_colors.hpp"
#include "game/window_place.hpp"

#include <kelvanor/game/display_name.hpp>
#include <kelvanor/game/events/items.hpp>
#include <kelvanor/resources/paths.hpp>
#include <kelvanor/ui_component/helper/fallback.hpp>
#include <kelvanor/ui_component/helper/scrollbar.hpp>
#include <kelvanor/ui_component/helper/window_chrome.hpp>
#include <kelvanor/ui_core/draw.hpp>
#include <kelvanor/ui_core/frame.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>

namespace kelvanor::ui_component::game {

namespace {

namespace ii_draw = ui_core::draw;
namespace ii_events = ::kelvanor::game::event;
using ::kelvanor::game::event::GameEvent;
using ui_core::Color;
using ui_core::Rect;
using ui_core::WidgetId;

constexpr std::string_view kCollectionBackground =
    "data/texture/유저인터페이스/basic_interface/collection_bg.bmp";
constexpr std::string_view kEmptyCardSlot = "data/texture/유저인터페이스/empty_card_slot.bmp";
constexpr std::string_view kDisabledCardSlot =
    "data/texture/유저인터페이스/basic_interface/coparison_disable_card_slot.bmp";
constexpr std::string_view kItemInfoCloseOff =
    "data/texture/유저인터페이스/basic_interface/sys_close_off.bmp";
constexpr std::string_view kItemInfoCloseOn =
    "data/texture/유저인터페이스/basic_interface/sys_close_on.bmp";
constexpr std::string_view kViewButton = "data/texture/유저인터페이스/btn_view.bmp";
constexpr std::string_view kViewButtonHovered = "data/texture/유저인터페이스/btn_view_b.bmp";
constexpr std::string_view kViewButtonPressed = "data/texture/유저인터페이스/btn_view_a.bmp";

constexpr std::array<std::string_view, 23> kItemInfoWindowPaths = {
    kCollectionBackground,
    kEmptyCardSlot,
    kDisabledCardSlot,
    kItemInfoCloseOff,
    kItemInfoCloseOn,
    kViewButton,
    kViewButtonHovered,
    kViewButtonPressed,
    "data/texture/유저인터페이스/scroll0up.bmp",
    "data/texture/유저인터페이스/scroll0down.bmp",
    "data/texture/유저인터페이스/scroll0mid.bmp",
    "data/texture/유저인터페이스/scroll0bar_up.bmp",
    "data/texture/유저인터페이스/scroll0bar_mid.bmp",
    "data/texture/유저인터페이스/scroll0bar_down.bmp",
    "data/texture/유저인터페이스/sysbox_lu.bmp",
    "data/texture/유저인터페이스/sysbox_mu.bmp",
    "data/texture/유저인터페이스/sysbox_ru.bmp",
    "data/texture/유저인터페이스/sysbox_lm.bmp",
    "data/texture/유저인터페이스/sysbox_bg.bmp",
    "data/texture/유저인터페이스/sysbox_rm.bmp",
    "data/texture/유저인터페이스/sysbox_ld.bmp",
    "data/texture/유저인터페이스/sysbox_md.bmp",
    "data/texture/유저인터페이스/sysbox_rd.bmp",
};

constexpr Color kItemInfoRed = {1.0F, 0.0F, 0.0F, 1.0F};
constexpr Color kDrawnPanel = {0.15F, 0.15F, 0.2F, 0.95F};
constexpr Color kDrawnPanelBorder = {0.5F, 0.5F, 0.6F, 1.0F};
constexpr Color kDrawnDescription = {0.9F, 0.9F, 0.9F, 1.0F};
constexpr float kDrawnWidth = 280.0F;
constexpr float kDrawnHeight = 120.0F;
constexpr float kCloseBox = 11.0F;
constexpr float kSlotRowHeight = 30.0F;
constexpr float kCardCell = 24.0F;
constexpr float kCardCellPitch = 26.0F;
constexpr float kIllustrationWidth = 306.0F;
constexpr float kIllustrationHeight = 445.0F;
constexpr float kIllustrationTitleBand = 17.0F;

// The panel's size: the collection background's with textures, else the
// drawn panel's.
ui_core::Vec2 panel_size(bool textured, ui_core::Vec2 background) {
  return textured ? background : ui_core::Vec2{kDrawnWidth, kDrawnHeight};
}

// The name's colour, and the base colour a named item's name is formed in.
Color name_color(bool damaged, bool textured) {
  if (damaged) return kItemInfoRed;
  return textured ? kBlack : kWhite;
}

ii_draw::MeasureFn measure_with(const ui_core::UiFrame& frame) {
  return [&font = frame.font](std::string_view text) { return font.measure_text(text); };
}

// Tables that were not loaded stay out of the name.
template <class Table>
const Table* if_loaded(const Table& table, bool loaded) {
  return loaded ? &table : nullptr;
}

// The description wrapped to the panel's text width.
std::vector<std::string> wrap_description(const ui_core::UiFrame& frame,
                                          const std::vector<std::string>& description) {
  std::string joined;
  for (std::size_t i = 0; i < description.size(); ++i) {
    if (i > 0) joined += '\n';
    joined += description[i];
  }
  return ii_draw::word_wrap(joined, ItemInfoWindow::kWrapWidth, measure_with(frame), false);
}

struct InfoPanel {
  std::size_t first = 0;
  float x = 0.0F;
  float y = 0.0F;
  bool closed = false;
};

// One view's panel: background, collection picture, close box, name and
// the visible description rows with their scrollbar.
InfoPanel info_panel(ui_core::UiFrame& frame, const ItemInfoData& view,
                     const std::vector<std::string>& lines, std::size_t first, WidgetId id,
                     float extra, ui_core::Vec2 background, bool wrap_title) {
  const bool textured = frame.textures_loaded;
  const auto [w, h] = panel_size(textured, background);
  const float line = frame.font.line_height();

  std::vector<std::string> title;
  if (wrap_title) {
    title = ii_draw::colored_word_wrap(view.display_name, ItemInfoWindow::kTitleWrapWidth,
                                       measure_with(frame), false);
  } else {
    title.push_back(view.display_name);
  }
  const float title_extra = ItemInfoWindow::kRowHeight * static_cast<float>(title.size() - 1);
  const float dh = std::max(0.0F, h - 25.0F - 4.0F - title_extra);
  const auto visible = static_cast<std::size_t>(std::floor(dh / ItemInfoWindow::kRowHeight));
  const std::size_t count = lines.size();
  const std::size_t max_first = count > visible ? count - visible : 0;
  // The first row never passes the last page.
  first = std::min(first, max_first);

  frame.ensure_in_z_order_with(id, ui_core::WindowOrder::Above);
  const auto& screen = frame.ctx.screen_size;
  const Rect rect =
      frame.window_at(id, w, h + extra, h, (screen.x - w) / 2.0F, (screen.y - (h + extra)) / 2.0F);
  (void)frame.interact(id, rect);
  const float x = rect.x;
  const float y = rect.y;

  if (textured) {
    ii_draw::push_image_quad(frame.draw_calls, x, y, w, h, std::string(kCollectionBackground));
  } else {
    const float full = h + extra;
    ii_draw::push_flat_quad(frame.draw_calls, x, y, kDrawnWidth, full, kDrawnPanel);
    ii_draw::push_flat_quad(frame.draw_calls, x, y, kDrawnWidth, 1.0F, kDrawnPanelBorder);
    ii_draw::push_flat_quad(frame.draw_calls, x, y + full - 1.0F, kDrawnWidth, 1.0F,
                            kDrawnPanelBorder);
    ii_draw::push_flat_quad(frame.draw_calls, x, y, 1.0F, full, kDrawnPanelBorder);
    ii_draw::push_flat_quad(frame.draw_calls, x + kDrawnWidth - 1.0F, y, 1.0F, full,
                            kDrawnPanelBorder);
  }
  if (view.collection_image) {
    ii_draw::push_image_quad(frame.draw_calls, x + 10, y + 11, 75, 100, *view.collection_image);
  }
  if (helper::window_chrome::title_box(frame, id + 1, {x + w - 14, y + 3, kCloseBox, kCloseBox},
                                       textured, kItemInfoCloseOn, kItemInfoCloseOff, U'x')) {
    return {first, x, y, true};
  }

  const Color name = name_color(view.damaged, textured);
  for (std::size_t k = 0; k < title.size(); ++k) {
    frame.colored_text(x + 90, y + 9 + line + ItemInfoWindow::kRowHeight * static_cast<float>(k),
                       title[k], name);
  }
  const float rows_top = y + 25.0F + title_extra;
  const Color ink = textured ? kBlack : kDrawnDescription;
  const std::size_t end = std::min(first + visible, count);
  for (std::size_t r = first; r < end; ++r) {
    frame.colored_text(x + 90,
                       rows_top + line + ItemInfoWindow::kRowHeight * static_cast<float>(r - first),
                       lines[r], ink);
  }
  if (visible < count) {
    first = helper::scrollbar::scrollbar(frame, {id + 2, id + 3, id + 4}, first, visible, max_first,
                                         {x + 90, rows_top, ItemInfoWindow::kWrapWidth, dh},
                                         x + w - 14, rows_top, dh);
  }
  return {first, x, y, false};
}

bool view_button(ui_core::UiFrame& frame, WidgetId id, float x, float y, std::string_view caption) {
  return frame
      .button(id, {x, y, 42, 20}, kViewButton, kViewButtonHovered, kViewButtonPressed, caption)
      .clicked;
}

}  // namespace

std::span<const std::string_view> ItemInfoWindow::grf_texture_paths() {
  return kItemInfoWindowPaths;
}

void ItemInfoWindow::set_texture_sizes(const ui_core::TextureSizeLookup& lookup) {
  read_size(lookup, kCollectionBackground, background_size);
  slot_frame.set_texture_sizes(lookup);
}

void ItemInfoWindow::show(const ::kelvanor::game::Item& shown,
                          const ::kelvanor::game::data_table::DataTables& tables,
                          const ::kelvanor::game::CharNameCache& names, bool book) {
  using ::kelvanor::game::item::ItemType;
  if (main_view && main_view->item_id == shown.item_id) {
    close();
    return;
  }
  ItemInfoData view;
  if (const auto* lines = tables.item_descriptions.get(shown.item_id, shown.identified)) {
    view.description = *lines;
  }
  const bool named = shown.is_named_item();
  // A missing table counts no slots.
  view.slot_count = named ? 0 : tables.item_slot_counts.get_slot_count(shown.item_id);
  if (shown.resource_name)
    view.collection_image = resources::ui::collection::named(*shown.resource_name);
  const ItemType type = shown.item_type;
  view.is_equipment = type == ItemType::Unknown || type == ItemType::Armor ||
                      type == ItemType::Weapon || type == ItemType::PetArmor ||
                      type == ItemType::Ammo;
  view.is_card = type == ItemType::Card;
  if (view.is_equipment && !named) {
    for (std::size_t i = 0; i < shown.cards.size(); ++i) {
      const std::uint16_t value = shown.cards[i];
      if (value >= 1 && value <= 65534)
        view.card_icons[i] = tables.item_resources.item_icon_path(value);
    }
  }
  view.display_name = ::kelvanor::game::display_name::format_equipment_display_name(
      shown, if_loaded(tables.item_slot_counts, !tables.item_slot_counts.counts.empty()),
      if_loaded(tables.card_names, !tables.card_names.names.empty()), names);
  view.item = shown;
  view.cards = shown.cards;
  view.item_id = shown.item_id;
  view.damaged = shown.damaged;
  view.has_book = book;
  main_view = std::move(view);
  main_lines.clear();
  main_scroll = 0;
}

void ItemInfoWindow::show_card(std::uint16_t card_id,
                               const ::kelvanor::game::data_table::DataTables& tables) {
  if (card_view && card_view->item_id == card_id) {
    close_card();
    return;
  }
  ItemInfoData view;
  // "Item #" and the id when the name table lacks it.
  view.display_name = tables.item_names.get_name_or_id(card_id);
  if (const auto resource = tables.item_resources.get_resource_name(card_id)) {
    view.collection_image = resources::ui::collection::named(*resource);
  }
  if (const auto* lines = tables.item_descriptions.get(card_id, true)) view.description = *lines;
  view.item_id = card_id;
  view.is_card = true;
  card_view = std::move(view);
  card_lines.clear();
  card_scroll = 0;
}

void ItemInfoWindow::show_illustration(std::uint16_t item_id, std::string title, std::string path) {
  if (illustration && illustration->item_id == item_id) {
    illustration.reset();
    return;
  }
  illustration = ItemIllustration{std::move(title), std::move(path), item_id};
}

void ItemInfoWindow::close() {
  main_view.reset();
  main_lines.clear();
  main_scroll = 0;
}

void ItemInfoWindow::close_card() {
  card_view.reset();
  card_lines.clear();
  card_scroll = 0;
}

void ItemInfoWindow::close_illustration() { illustration.reset(); }

std::vector<GameEvent> ItemInfoWindow::on_escape(const WindowData& data) {
  (void)data;
  close();
  return {};
}

std::vector<std::string> ItemInfoWindow::pending_texture_paths() const {
  std::vector<std::string> out;
  if (!main_view) return out;
  if (main_view->collection_image) out.push_back(*main_view->collection_image);
  for (const auto& icon : main_view->card_icons) {
    if (icon) out.push_back(*icon);
  }
  return out;
}

std::vector<std::string> ItemInfoWindow::pending_card_texture_paths() const {
  if (card_view && card_view->collection_image) return {*card_view->collection_image};
  return {};
}

std::vector<std::string> ItemInfoWindow::pending_illustration_texture_paths() const {
  if (illustration) return {illustration->path};
  return {};
}

std::vector<GameEvent> ItemInfoWindow::build(ui_core::UiFrame& frame, const WindowData& data) {
  std::vector<GameEvent> out;
  if (!main_view && !card_view && !illustration) return out;
  const helper::window_chrome::TexturesFlagScope textures(frame, has_textures);
  const bool textured = frame.textures_loaded;
  const auto [w, h] = panel_size(textured, background_size);

  if (main_view) {
    auto& view = *main_view;
    // A maker's name may arrive later: a named item's name is formed anew.
    if (view.item && view.item->is_named_item()) {
      const Color base = name_color(view.damaged, textured);
      view.display_name = ::kelvanor::game::display_name::format_equipment_display_name_colored(
          *view.item, &data.tables, data.character.name_cache, {base[0], base[1], base[2]});
    }
    if (main_lines.empty()) main_lines = wrap_description(frame, view.description);
    const float extra = view.is_equipment ? kSlotRowHeight : view.is_card ? 28.0F : 0.0F;
    const InfoPanel panel = info_panel(frame, view, main_lines, main_scroll, kMainId, extra,
                                       background_size, wrap_title);
    if (panel.closed) {
      close();
    } else {
      main_scroll = panel.first;
      const float x = panel.x;
      const float y = panel.y;
      if (view.has_book) {
        if (view_button(frame, kReadButtonId, x + 10, y + h - 26, "Read")) {
          out.push_back(GameEvent::make(ii_events::ReadBook{view.item_id}));
        }
      } else if (view.is_card) {
        if (view_button(frame, kViewButtonId, x + 6, y + 6, "View")) {
          out.push_back(GameEvent::make(ii_events::ShowItemIllustration{view.item_id}));
        }
      } else if (view.is_equipment) {
        slot_frame.skinned = textured;
        slot_frame.draw(frame.draw_calls, x, y + h, w, kSlotRowHeight, kWhite);
        for (std::size_t i = 0; i < 4; ++i) {
          const float cx = x + 8 + kCardCellPitch * static_cast<float>(i);
          const float cy = y + h + 3;
          const std::uint16_t value = view.cards[i];
          if (i >= view.slot_count) {
            if (textured) {
              ii_draw::push_image_quad(frame.draw_calls, cx, cy, kCardCell, kCardCell,
                                       std::string(kDisabledCardSlot));
            }
            continue;
          }
          if (value == 0 || value == 65535) {
            if (textured) {
              ii_draw::push_image_quad(frame.draw_calls, cx, cy, kCardCell, kCardCell,
                                       std::string(kEmptyCardSlot));
            }
            continue;
          }
          if (view.card_icons[i]) {
            ii_draw::push_image_quad(frame.draw_calls, cx, cy, kCardCell, kCardCell,
                                     *view.card_icons[i]);
          } else if (textured) {
            ii_draw::push_image_quad(frame.draw_calls, cx, cy, kCardCell, kCardCell,
                                     std::string(kEmptyCardSlot));
          } else {
            ii_draw::push_flat_quad(frame.draw_calls, cx, cy, kCardCell, kCardCell, kWhite);
          }
          const auto hit = frame.interact(kFirstSlotId + static_cast<WidgetId>(i),
                                          {cx, cy, kCardCell, kCardCell});
          if (hit.hovered) {
            frame.pointer_on_control = true;
            frame.tooltip(cx, cy - kCardCell, data.tables.item_names.get_name_or_id(value));
          }
          if (hit.right_clicked) out.push_back(GameEvent::make(ii_events::ShowCardInfo{value}));
        }
      }
    }
  }

  if (card_view) {
    if (card_lines.empty()) card_lines = wrap_description(frame, card_view->description);
    const InfoPanel panel = info_panel(frame, *card_view, card_lines, card_scroll, kCardId, 28.0F,
                                       background_size, wrap_title);
    if (panel.closed) {
      close_card();
    } else {
      card_scroll = panel.first;
      if (view_button(frame, kViewButtonId, panel.x + 6, panel.y + 6, "View")) {
        out.push_back(GameEvent::make(ii_events::ShowItemIllustration{card_view->item_id}));
      }
    }
  }

  if (illustration) {
    const Rect rect = frame.window(kIllustrationId, kIllustrationWidth, kIllustrationHeight,
                                   kIllustrationTitleBand);
    (void)frame.interact(kIllustrationId, rect);
    const float x = rect.x;
    const float y = rect.y;
    helper::window_chrome::draw_titlebar(frame, x, y, kIllustrationWidth, kIllustrationTitleBand,
                                         textured);
    frame.text(x + 17, y + 14, illustration->title, kBlack);
    const float body = kIllustrationHeight - kIllustrationTitleBand;
    if (!textured)
      helper::fallback::window_body(frame, x, y + kIllustrationTitleBand, kIllustrationWidth, body);
    if (helper::window_chrome::title_box(frame, kIllustrationCloseId,
                                         {x + kIllustrationWidth - 14, y + 3, kCloseBox, kCloseBox},
                                         textured, kItemInfoCloseOn, kItemInfoCloseOff, U'x')) {
      close_illustration();
    } else {
      ii_draw::push_image_quad(frame.draw_calls, x, y + kIllustrationTitleBand, kIllustrationWidth,
                               body, illustration->path);
    }
  }
  return out;
}

}  // namespace kelvanor::ui_component::game
