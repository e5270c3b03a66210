#include <kelvanor/formats/text.hpp>
#include <kelvanor/game/events/social.hpp>
#include <kelvanor/ui_component/game/party_helper_window.hpp>
#include <kelvanor/ui_component/helper/radio_mark.hpp>
#include <kelvanor/ui_component/helper/window_chrome.hpp>

#include "game/plain_colors.hpp"

#include <array>
#include <string>

namespace kelvanor::ui_component::game {

namespace {

namespace events = ::kelvanor::game::event;
namespace chrome = helper::window_chrome;
using events::GameEvent;

#define KELVANOR_UI "data/texture/유저인터페이스/"
constexpr std::string_view kHelperCloseOn = KELVANOR_UI "basic_interface/sys_close_on.bmp";
constexpr std::string_view kHelperCloseOff = KELVANOR_UI "basic_interface/sys_close_off.bmp";
constexpr std::string_view kHelperOkFace = KELVANOR_UI "btn_ok.bmp";
constexpr std::string_view kHelperCancelFace = KELVANOR_UI "btn_cancel.bmp";

constexpr std::array<std::string_view, 10> kPartyHelperWindowPaths = {
    KELVANOR_UI "basic_interface/titlebar_mid.bmp",
    KELVANOR_UI "basic_interface/btnbar_mid2.bmp",
    KELVANOR_UI "basic_interface/sys_base_off.bmp",
    KELVANOR_UI "basic_interface/sys_base_on.bmp",
    kHelperCloseOff,
    kHelperCloseOn,
    helper::radio_mark::kOnPath,
    helper::radio_mark::kOffPath,
    kHelperOkFace,
    kHelperCancelFace,
};
#undef KELVANOR_UI

constexpr float kHelperWidth = 150.0F;
constexpr float kHelperTitleHeight = 17.0F;
constexpr float kHelperFooterHeight = 27.0F;

constexpr ui_core::WidgetId kHelperCloseBox = 3301;
constexpr ui_core::WidgetId kHelperNameField = 3302;
constexpr ui_core::WidgetId kHelperOk = 3310;
constexpr ui_core::WidgetId kHelperCancel = 3311;
constexpr ui_core::WidgetId kHelperExpEach = 3320;
constexpr ui_core::WidgetId kHelperExpEven = 3321;
constexpr ui_core::WidgetId kHelperPickupEach = 3322;
constexpr ui_core::WidgetId kHelperPickupParty = 3323;
constexpr ui_core::WidgetId kHelperShareIndividual = 3324;
constexpr ui_core::WidgetId kHelperShareShared = 3325;

constexpr ui_core::Color kHelperLabelTextured = {0.14F, 0.2F, 0.38F, 1.0F};
constexpr ui_core::Color kHelperLabelPlain = {0.45F, 0.65F, 1.0F, 1.0F};
constexpr ui_core::Color kHelperDisabled = {0.53F, 0.53F, 0.53F, 1.0F};

constexpr std::uint8_t kHelperCreateParty = 0;
constexpr std::uint8_t kHelperInvite = 1;
constexpr std::uint8_t kHelperSetup = 2;
constexpr std::uint8_t kHelperAddFriend = 3;

// What a mode shows.
struct HelperLayout {
  std::string_view title;
  std::string_view name_label;  // empty: no name field
  bool exp_group = false;
  bool item_groups = false;

  // The body's height: the name field or a margin, then the groups.
  [[nodiscard]] float container_height() const {
    return (name_label.empty() ? 8.0F : 48.0F) + (exp_group ? 54.0F : 0.0F) +
           (item_groups ? 108.0F : 0.0F);
  }
};

HelperLayout helper_layout(std::uint8_t mode) {
  switch (mode) {
    case kHelperCreateParty:
      return {"Create Party", "Party Name:", false, true};
    case kHelperInvite:
      return {"Party Invitation", "Player Name:", false, false};
    case kHelperSetup:
      return {"Party Setup", "", true, true};
    case kHelperAddFriend:
      return {"Add Friend", "Player Name:", false, false};
    default:
      return {"Party Setup", "", false, false};
  }
}

}  // namespace

std::span<const std::string_view> PartyHelperWindow::grf_texture_paths() {
  return kPartyHelperWindowPaths;
}

void PartyHelperWindow::radio_row(ui_core::UiFrame& frame, ui_core::WidgetId id, float x, float y,
                                  std::string_view label, std::uint8_t value, std::uint8_t& current,
                                  bool enabled, bool textured, const ui_core::Color& text_color) {
  helper::radio_mark::draw(frame, x, y, current == value, textured);
  frame.text(x + 16, y + 11, label, enabled ? text_color : kHelperDisabled);
  const auto hit = frame.interact(id, {x, y, 110, 16});
  if (hit.hovered) frame.pointer_on_control = true;
  if (hit.clicked && enabled) current = value;
}

std::vector<GameEvent> PartyHelperWindow::build(ui_core::UiFrame& frame,
                                                const WindowData& /*data*/) {
  std::vector<GameEvent> out;
  if (!open) return out;
  const chrome::TexturesFlagScope look(frame, has_textures);
  const ui_core::Color& label_color = has_textures ? kHelperLabelTextured : kHelperLabelPlain;
  const HelperLayout layout = helper_layout(mode);
  const float body = layout.container_height();
  const ui_core::Rect rect =
      frame.window_at(kId, kHelperWidth, kHelperTitleHeight + body + kHelperFooterHeight,
                      kHelperTitleHeight, 320, 60);
  frame.interact(kId, rect);
  const float x = rect.x;
  const float y = rect.y;
  chrome::draw_titlebar(frame, x, y, kHelperWidth, kHelperTitleHeight, has_textures);
  frame.text(x + 17, y + 14, layout.title, kBlack);
  if (chrome::title_box(frame, kHelperCloseBox, {x + 136, y + 3, 11, 11}, has_textures,
                        kHelperCloseOn, kHelperCloseOff, U'x')) {
    open = false;
    return out;
  }

  chrome::draw_container(frame, x, y + kHelperTitleHeight, kHelperWidth, body, has_textures);
  const float left = x + 10;
  float v = y + 23;
  if (!layout.name_label.empty()) {
    frame.text(left, v + 11, layout.name_label, label_color);
    (void)frame.text_input(kHelperNameField, {left, v + 16, 120, 20}, name,
                           ui_core::text_field_style::Shaded{});
    v += 40;
  }
  if (layout.exp_group) {
    frame.text(left, v + 11, "How to share EXP", label_color);
    std::uint8_t exp = exp_share ? 1 : 0;
    radio_row(frame, kHelperExpEach, left, v + 16, "Each Take", 0, exp, editable, has_textures,
              kBlack);
    radio_row(frame, kHelperExpEven, left, v + 32, "Even Share", 1, exp, editable, has_textures,
              kBlack);
    exp_share = exp == 1;
    v += 54;
  }
  if (layout.item_groups) {
    frame.text(left, v + 11, "How to share Items", label_color);
    radio_row(frame, kHelperPickupEach, left, v + 16, "Each Take", 0, item_pickup, editable,
              has_textures, kBlack);
    radio_row(frame, kHelperPickupParty, left, v + 32, "Party Share", 1, item_pickup, editable,
              has_textures, kBlack);
    frame.text(left, v + 65, "Item Sharing type", label_color);
    radio_row(frame, kHelperShareIndividual, left, v + 70, "Individual", 0, item_share, editable,
              has_textures, kBlack);
    radio_row(frame, kHelperShareShared, left, v + 86, "Shared", 1, item_share, editable,
              has_textures, kBlack);
  }

  const float footer = y + kHelperTitleHeight + body;
  chrome::draw_footer(frame, x, footer, kHelperWidth, kHelperFooterHeight, has_textures);
  const bool ok = frame
                      .button(kHelperOk, {x + 62, footer + 4, 42, 20}, kHelperOkFace, kHelperOkFace,
                              kHelperOkFace, "OK")
                      .clicked;
  const bool cancel = frame
                          .button(kHelperCancel, {x + 106, footer + 4, 42, 20}, kHelperCancelFace,
                                  kHelperCancelFace, kHelperCancelFace, "Cancel")
                          .clicked;
  if (ok) {
    // The name field keeps its text; the next opening empties it.
    const std::string typed(formats::trim_unicode_white_space(name.text));
    switch (mode) {
      case kHelperCreateParty:
        if (!typed.empty()) {
          out.push_back(GameEvent::make(events::CreateParty{typed, item_pickup, item_share}));
        }
        break;
      case kHelperInvite:
        if (!typed.empty()) out.push_back(GameEvent::make(events::InviteToPartyByName{typed}));
        break;
      case kHelperSetup:
        // The item rules shown in this mode have no request of their own.
        out.push_back(GameEvent::make(
            events::SetPartyExpShare{static_cast<std::uint8_t>(exp_share ? 1 : 0)}));
        break;
      case kHelperAddFriend:
        if (!typed.empty()) out.push_back(GameEvent::make(events::AddFriend{typed}));
        break;
      default:
        break;
    }
    open = false;
  } else if (cancel) {
    open = false;
  }
  return out;
}

}  // namespace kelvanor::ui_component::game
