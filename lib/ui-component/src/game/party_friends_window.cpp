#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/social.hpp>
#include <kelvanor/game/friends.hpp>
#include <kelvanor/game/party.hpp>
#include <kelvanor/ui_component/game/first_places.hpp>
#include <kelvanor/ui_component/game/party_friends_window.hpp>
#include <kelvanor/ui_component/helper/radio_mark.hpp>
#include <kelvanor/ui_component/helper/window_chrome.hpp>

#include "game/plain_colors.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>

namespace kelvanor::ui_component::game {

namespace {

namespace events = ::kelvanor::game::event;
namespace chrome = helper::window_chrome;
using events::GameEvent;
using events::GameEventKind;

#define KELVANOR_BASIC_INTERFACE "data/texture/유저인터페이스/basic_interface/"
constexpr std::string_view kPartyCloseOn = KELVANOR_BASIC_INTERFACE "sys_close_on.bmp";
constexpr std::string_view kPartyCloseOff = KELVANOR_BASIC_INTERFACE "sys_close_off.bmp";
constexpr std::string_view kPartyOnlineIcon = KELVANOR_BASIC_INTERFACE "grp_online.bmp";
constexpr std::string_view kPartyLeaderIcon = KELVANOR_BASIC_INTERFACE "grp_leader.bmp";
constexpr std::string_view kPartyChatFace = KELVANOR_BASIC_INTERFACE "mesbtn_02.bmp";
constexpr std::string_view kPartySetFace = KELVANOR_BASIC_INTERFACE "mesbtn_04.bmp";
constexpr std::string_view kPartyDeleteFace = KELVANOR_BASIC_INTERFACE "mesbtn_05.bmp";
constexpr std::string_view kPartyAddFace = KELVANOR_BASIC_INTERFACE "mesbtn_08.bmp";
constexpr std::string_view kPartyLeaveFace = KELVANOR_BASIC_INTERFACE "mesbtn_09.bmp";
constexpr std::string_view kPartyInviteFace = KELVANOR_BASIC_INTERFACE "mesbtn_010.bmp";

constexpr std::array<std::string_view, 16> kPartyFriendsWindowPaths = {
    KELVANOR_BASIC_INTERFACE "titlebar_mid.bmp",
    KELVANOR_BASIC_INTERFACE "btnbar_mid2.bmp",
    KELVANOR_BASIC_INTERFACE "sys_base_off.bmp",
    KELVANOR_BASIC_INTERFACE "sys_base_on.bmp",
    kPartyCloseOff,
    kPartyCloseOn,
    kPartyOnlineIcon,
    kPartyLeaderIcon,
    helper::radio_mark::kOnPath,
    helper::radio_mark::kOffPath,
    kPartyChatFace,
    kPartySetFace,
    kPartyDeleteFace,
    kPartyAddFace,
    kPartyLeaveFace,
    kPartyInviteFace,
};
#undef KELVANOR_BASIC_INTERFACE

constexpr float kPartyWidth = PartyFriendsWindow::kSize.x;
constexpr float kPartyHeight = PartyFriendsWindow::kSize.y;
constexpr float kPartyTitleHeight = 17.0F;
constexpr float kPartyListTop = 17.0F;
constexpr float kPartyListHeight = 120.0F;
constexpr float kPartyRowsTop = 21.0F;
constexpr float kPartyFriendRow = 18.0F;
constexpr float kPartyMemberRow = 24.0F;
constexpr float kPartyButtonWidth = 26.0F;
constexpr float kPartyButtonHeight = 20.0F;
constexpr float kPartyHpBarWidth = 60.0F;
// Whole rows between the first row and the button bar.
constexpr std::size_t kPartyFriendRows = 6;
constexpr std::size_t kPartyMemberRows = 4;

constexpr ui_core::WidgetId kPartyCloseBox = 2001;
constexpr ui_core::WidgetId kPartyFriendsTabId = 2002;
constexpr ui_core::WidgetId kPartyPartyTabId = 2003;
constexpr ui_core::WidgetId kPartyChatButton = 2010;
constexpr ui_core::WidgetId kPartySetButton = 2011;
constexpr ui_core::WidgetId kPartyDeleteButton = 2012;
constexpr ui_core::WidgetId kPartyNewButton = 2013;
constexpr ui_core::WidgetId kPartyInviteButton = 2014;
constexpr ui_core::WidgetId kPartyLeaveButton = 2015;
constexpr ui_core::WidgetId kPartyLeadButton = 2016;
constexpr ui_core::WidgetId kPartyAddButton = 2017;
constexpr ui_core::WidgetId kPartyFirstRow = 2030;

constexpr ui_core::Color kPartyGrey = {0.5F, 0.5F, 0.5F, 1.0F};
constexpr ui_core::Color kPartyHighlight = {0.451F, 0.612F, 0.937F, 1.0F};
constexpr ui_core::Color kPartyFriendOnline = {0.063F, 0.145F, 0.314F, 1.0F};
constexpr ui_core::Color kPartyLeaderName = {0.031F, 0.192F, 0.482F, 1.0F};
constexpr ui_core::Color kPartyMemberName = {0.0F, 0.482F, 0.482F, 1.0F};
constexpr ui_core::Color kPartyHpBack = {0.15F, 0.15F, 0.15F, 0.9F};
constexpr ui_core::Color kPartyHpLow = {0.8F, 0.2F, 0.2F, 1.0F};
constexpr ui_core::Color kPartyHpFine = {0.2F, 0.6F, 0.3F, 1.0F};

// The prompt modes the bar's buttons ask the client to open.
constexpr std::uint8_t kPromptCreateParty = 0;
constexpr std::uint8_t kPromptInvite = 1;
constexpr std::uint8_t kPromptSetup = 2;
constexpr std::uint8_t kPromptAddFriend = 3;

// One caption button of the bar in slot `slot`; its tooltip at the pointer
// while hovered. Whether it was clicked.
bool party_bar_button(ui_core::UiFrame& frame, float x, float y, int slot, ui_core::WidgetId id,
                      std::string_view caption, std::string_view face, std::string_view tooltip) {
  const ui_core::Rect rect{x + 3 + kPartyButtonWidth * static_cast<float>(slot),
                           y + PartyFriendsWindow::kButtonBarTop, kPartyButtonWidth,
                           kPartyButtonHeight};
  const auto hit = frame.button(id, rect, face, face, face, caption);
  if (hit.hovered) {
    frame.pointer_on_control = true;
    frame.tooltip(frame.ctx.pointer.x, frame.ctx.pointer.y, tooltip);
  }
  return hit.clicked;
}

GameEvent party_prompt(std::uint8_t mode) {
  return GameEvent::make(events::TogglePartyMemberMenu{mode});
}

// The member's hit points when both are known and the maximum is above 0
// (a maximum of 0 or less counts as unknown).
std::optional<std::pair<std::int32_t, std::int32_t>> party_known_hp(
    const ::kelvanor::game::party::PartyMember& member) {
  if (!member.hp || !member.max_hp || *member.max_hp <= 0) return std::nullopt;
  return std::pair{*member.hp, *member.max_hp};
}

}  // namespace

namespace party_friends_window {

std::string map_label(std::string_view map_name) {
  const auto strip_all = [](std::string_view& name, std::string_view suffix) {
    while (name.size() >= suffix.size() && name.substr(name.size() - suffix.size()) == suffix) {
      name.remove_suffix(suffix.size());
    }
  };
  strip_all(map_name, ".gat");
  strip_all(map_name, ".rsw");
  return std::string(map_name);
}

}  // namespace party_friends_window

std::span<const std::string_view> PartyFriendsWindow::grf_texture_paths() {
  return kPartyFriendsWindowPaths;
}

void PartyFriendsWindow::draw_radio(ui_core::UiFrame& frame, float x, float y, bool selected,
                                    bool textured) {
  helper::radio_mark::draw(frame, x, y, selected, textured);
}

void PartyFriendsWindow::draw_icon(ui_core::UiFrame& frame, float x, float y, std::string_view path,
                                   bool textured) {
  if (textured) chrome::draw_textured_quad(frame, x, y, 16, 16, path);
}

std::vector<GameEvent> PartyFriendsWindow::build(ui_core::UiFrame& frame, const WindowData& data) {
  std::vector<GameEvent> out;
  if (!open) return out;
  const chrome::TexturesFlagScope look(frame, has_textures);
  const auto first = first_places::friends(frame);
  const ui_core::Rect rect =
      frame.window_at(kId, kPartyWidth, kPartyHeight, kPartyTitleHeight, first.x, first.y);
  frame.interact(kId, rect);
  const float x = rect.x;
  const float y = rect.y;
  chrome::draw_titlebar(frame, x, y, kPartyWidth, kPartyTitleHeight, has_textures);

  const bool show_friends = tab == PartyFriendsTab::Friends;
  std::string title;
  if (show_friends) {
    title = fmt::format("Amigos ({})", data.friends.friends().size());
  } else if (data.party != nullptr && !data.party->name.empty()) {
    title = fmt::format("Grupo  {}", data.party->name);
  } else {
    title = "Grupo";
  }
  frame.text(x + 17, y + 14, title, kBlack);

  if (chrome::title_box(frame, kPartyCloseBox, {x + 226, y + 3, 11, 11}, has_textures,
                        kPartyCloseOn, kPartyCloseOff, U'x')) {
    open = false;
    return out;
  }

  chrome::draw_container(frame, x, y + kPartyListTop, kPartyWidth, kPartyListHeight, has_textures);
  if (show_friends) {
    build_friends(frame, data, x, y, out);
  } else {
    build_party(frame, data, x, y, out);
  }
  build_tabs(frame, x, y);
  return out;
}

void PartyFriendsWindow::select_row(ui_core::UiFrame& frame, std::size_t index,
                                    const ui_core::Rect& row) {
  if (frame.interact(kPartyFirstRow + static_cast<ui_core::WidgetId>(index), row).clicked) {
    selected = index;
  }
  if (selected == index) {
    chrome::push_quad(frame, row.x, row.y, row.width, row.height, kPartyHighlight);
  }
}

void PartyFriendsWindow::build_friends(ui_core::UiFrame& frame, const WindowData& data, float x,
                                       float y, std::vector<GameEvent>& out) {
  const auto& friends = data.friends.friends();
  if (friends.empty()) frame.text(x + 8, y + 35, "Nenhum amigo", kPartyGrey);
  auto row = friends.begin();
  for (std::size_t i = 0; i < kPartyFriendRows && row != friends.end(); ++i, ++row) {
    const auto& entry = *row;
    const float top = y + kPartyRowsTop + kPartyFriendRow * static_cast<float>(i);
    select_row(frame, i, {x + 2, top, 236, 16});
    if (entry.online) draw_icon(frame, x + 3, top, kPartyOnlineIcon, has_textures);
    frame.text(x + 22, top + 12, entry.name, entry.online ? kPartyFriendOnline : kPartyGrey);
  }

  chrome::draw_footer(frame, x, y + PartyFriendsWindow::kButtonBarTop, kPartyWidth, 20,
                      has_textures);
  // The selected friend, while the list still holds that row.
  const auto* chosen = selected && *selected < friends.size() ? &*friends.from(*selected) : nullptr;
  // The buttons are built in slot order, so are their events.
  if (party_bar_button(frame, x, y, 0, kPartyAddButton, "Add", kPartyAddFace, "Adicionar amigo")) {
    out.push_back(party_prompt(kPromptAddFriend));
  }
  if (party_bar_button(frame, x, y, 1, kPartyChatButton, "Chat", kPartyChatFace, "Chat privado") &&
      chosen != nullptr) {
    out.push_back(GameEvent::make(events::StartWhisperTo{chosen->name}));
  }
  if (party_bar_button(frame, x, y, 2, kPartyDeleteButton, "Del", kPartyDeleteFace, "Excluir") &&
      chosen != nullptr) {
    out.push_back(GameEvent::make(events::RemoveFriend{chosen->account_id, chosen->char_id}));
  }
}

void PartyFriendsWindow::build_party(ui_core::UiFrame& frame, const WindowData& data, float x,
                                     float y, std::vector<GameEvent>& out) {
  const auto* party = data.party;
  const bool has_members = party != nullptr && !party->members.empty();
  if (!has_members) frame.text(x + 8, y + 35, "Você não está em um grupo", kPartyGrey);
  const std::size_t shown = has_members ? std::min(party->members.size(), kPartyMemberRows) : 0;
  auto row = has_members ? party->members.begin() : decltype(party->members.begin()){};
  for (std::size_t i = 0; i < shown; ++i, ++row) {
    const auto& member = *row;
    const float top = y + kPartyRowsTop + kPartyMemberRow * static_cast<float>(i);
    select_row(frame, i, {x + 2, top, 236, 22});
    const bool online = member.status == 1;
    const bool leader = member.leader == 1;
    ui_core::Color name_color = kPartyGrey;
    if (online) {
      draw_icon(frame, x + 3, top, leader ? kPartyLeaderIcon : kPartyOnlineIcon, has_textures);
      name_color = leader ? kPartyLeaderName : kPartyMemberName;
    }
    frame.text(x + 22, top + 11, member.name, name_color);
    frame.text_right(x + 232, top + 11,
                     fmt::format("({})", party_friends_window::map_label(member.map_name)),
                     kPartyGrey);
    if (!online) continue;
    chrome::push_quad(frame, x + 22, top + 14, kPartyHpBarWidth, 5, kPartyHpBack);
    if (const auto hp = party_known_hp(member)) {
      const double ratio =
          std::min(1.0, static_cast<double>(hp->first) / static_cast<double>(hp->second));
      // Hit points below 0 draw no fill rather than one reaching left.
      if (ratio >= 0.0) {
        chrome::push_quad(frame, x + 22, top + 14, static_cast<float>(kPartyHpBarWidth * ratio), 5,
                          ratio < 0.25 ? kPartyHpLow : kPartyHpFine);
      }
      frame.text(x + 88, top + 21, fmt::format("{}/{}", hp->first, hp->second), kBlack);
    }
  }

  chrome::draw_footer(frame, x, y + PartyFriendsWindow::kButtonBarTop, kPartyWidth, 20,
                      has_textures);
  if (!has_members) {
    if (party_bar_button(frame, x, y, 0, kPartyNewButton, "New", kPartyAddFace, "Criar grupo")) {
      out.push_back(party_prompt(kPromptCreateParty));
    }
    return;
  }
  const auto& members = party->members;
  const auto leader = party->leader_aid();
  const bool leads = leader && *leader == data.account_id;
  const auto* chosen = selected && *selected < members.size() ? &*members.from(*selected) : nullptr;
  // Expelling and handing over the leadership take another member.
  const auto* other = chosen != nullptr && chosen->account_id != data.account_id ? chosen : nullptr;
  // The buttons are built in slot order, so are their events.
  if (leads) {
    if (party_bar_button(frame, x, y, 0, kPartyInviteButton, "Inv", kPartyInviteFace,
                         "Convidar para o grupo")) {
      out.push_back(party_prompt(kPromptInvite));
    }
    if (party_bar_button(frame, x, y, 1, kPartySetButton, "Set", kPartySetFace,
                         "Configurar grupo")) {
      out.push_back(party_prompt(kPromptSetup));
    }
  }
  if (party_bar_button(frame, x, y, 2, kPartyChatButton, "Chat", kPartyChatFace, "Chat privado") &&
      chosen != nullptr) {
    out.push_back(GameEvent::make(events::StartWhisperTo{chosen->name}));
  }
  if (leads) {
    if (party_bar_button(frame, x, y, 3, kPartyDeleteButton, "Kick", kPartyDeleteFace,
                         "Expulsar do grupo") &&
        other != nullptr) {
      out.push_back(GameEvent::make(events::ExpelPartyMember{other->name, other->account_id}));
    }
    if (party_bar_button(frame, x, y, 4, kPartyLeadButton, "Lead", kPartySetFace,
                         "Transferir liderança") &&
        other != nullptr) {
      out.push_back(GameEvent::make(events::ChangePartyLeader{other->account_id}));
    }
  }
  if (party_bar_button(frame, x, y, 5, kPartyLeaveButton, leads ? "End" : "Out", kPartyLeaveFace,
                       leads ? "Desfazer grupo" : "Sair do grupo")) {
    out.push_back(GameEvent::from_kind(GameEventKind::LeaveParty));
  }
}

void PartyFriendsWindow::build_tabs(ui_core::UiFrame& frame, float x, float y) {
  chrome::draw_footer(frame, x, y + 157, kPartyWidth, 21, has_textures);
  const auto tab_hit = [&](ui_core::WidgetId id, float left) {
    const auto hit = frame.interact(id, {left, y + 160, 60, 15});
    if (hit.hovered) frame.pointer_on_control = true;
    return hit.clicked;
  };
  draw_radio(frame, x + 6, y + 160, tab == PartyFriendsTab::Friends, has_textures);
  frame.text(x + 22, y + 171, "Amigos", kBlack);
  if (tab_hit(kPartyFriendsTabId, x + 6)) {
    tab = PartyFriendsTab::Friends;
    selected.reset();
  }
  draw_radio(frame, x + 76, y + 160, tab == PartyFriendsTab::Party, has_textures);
  frame.text(x + 92, y + 171, "Grupo", kBlack);
  if (tab_hit(kPartyPartyTabId, x + 76)) {
    tab = PartyFriendsTab::Party;
    selected.reset();
  }
}

}  // namespace kelvanor::ui_component::game
