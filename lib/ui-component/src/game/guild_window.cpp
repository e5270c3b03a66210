#include <kelvanor/game/character.hpp>
#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/social.hpp>
#include <kelvanor/game/guild.hpp>
#include <kelvanor/game/job_class.hpp>
#include <kelvanor/ui_component/game/guild_window.hpp>
#include <kelvanor/ui_component/helper/scrollbar.hpp>
#include <kelvanor/ui_component/helper/window_chrome.hpp>

#include "game/plain_colors.hpp"
#include "game/window_place.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>

namespace kelvanor::ui_component::game {

namespace {

namespace events = ::kelvanor::game::event;
namespace chrome = helper::window_chrome;
using events::GameEvent;
using events::GameEventKind;
using ::kelvanor::game::GuildMember;
using ::kelvanor::game::GuildRelation;
using ::kelvanor::game::guild::Guild;

#define KELVANOR_UI "data/texture/유저인터페이스/"
#define KELVANOR_BASIC KELVANOR_UI "basic_interface/"
constexpr std::string_view kGuildCloseOff = KELVANOR_BASIC "sys_close_off.bmp";
constexpr std::string_view kGuildCloseOn = KELVANOR_BASIC "sys_close_on.bmp";
constexpr std::string_view kGuildOnlineIcon = KELVANOR_BASIC "grp_online.bmp";
constexpr std::array<std::string_view, 3> kGuildEditFaces = {
    KELVANOR_UI "btn_edit.bmp", KELVANOR_UI "btn_edit_a.bmp", KELVANOR_UI "btn_edit_b.bmp"};
constexpr std::array<std::string_view, 3> kGuildOkFaces = {
    KELVANOR_UI "btn_ok.bmp", KELVANOR_UI "btn_ok_a.bmp", KELVANOR_UI "btn_ok_b.bmp"};

// What the window draws with, the buttons, scrollbar and dropdown of the
// later tabs included.
constexpr std::array<std::string_view, 31> kGuildWindowPaths = {
    KELVANOR_BASIC "titlebar_mid.bmp",
    KELVANOR_BASIC "btnbar_mid2.bmp",
    KELVANOR_BASIC "sys_base_off.bmp",
    KELVANOR_BASIC "sys_base_on.bmp",
    kGuildCloseOff,
    kGuildCloseOn,
    kGuildOnlineIcon,
    kGuildEditFaces[0],
    kGuildEditFaces[1],
    kGuildEditFaces[2],
    kGuildOkFaces[0],
    kGuildOkFaces[1],
    kGuildOkFaces[2],
    KELVANOR_UI "btn_apply.bmp",
    KELVANOR_UI "btn_apply_a.bmp",
    KELVANOR_UI "btn_apply_b.bmp",
    KELVANOR_UI "btn_reset.bmp",
    KELVANOR_UI "btn_reset_a.bmp",
    KELVANOR_UI "btn_reset_b.bmp",
    KELVANOR_BASIC "skill_up_a.bmp",
    KELVANOR_BASIC "skill_up_b.bmp",
    KELVANOR_BASIC "skill_up_c.bmp",
    KELVANOR_UI "scroll0up.bmp",
    KELVANOR_UI "scroll0down.bmp",
    KELVANOR_UI "scroll0mid.bmp",
    KELVANOR_UI "scroll0bar_up.bmp",
    KELVANOR_UI "scroll0bar_mid.bmp",
    KELVANOR_UI "scroll0bar_down.bmp",
    KELVANOR_BASIC "txtbox_btn_a.bmp",
    KELVANOR_BASIC "txtbox_btn_b.bmp",
    KELVANOR_BASIC "txtbox_btn_c.bmp",
};
#undef KELVANOR_BASIC
#undef KELVANOR_UI

constexpr float kGuildWidth = 500.0F;
constexpr float kGuildHeight = 311.0F;
constexpr float kGuildDefaultX = 80.0F;
constexpr float kGuildDefaultY = 50.0F;
constexpr float kGuildContentHeight = 244.0F;
constexpr float kGuildFooterHeight = 27.0F;
constexpr float kGuildRowHeight = 35.0F;
constexpr std::size_t kGuildVisibleMembers = 6;
constexpr std::size_t kGuildShownRelations = 3;

constexpr ui_core::Color kGuildDimmed = {0.5F, 0.5F, 0.5F, 1.0F};
constexpr ui_core::Color kGuildLightGrey = {0.808F, 0.808F, 0.808F, 1.0F};
constexpr ui_core::Color kGuildStrip = {0.710F, 0.714F, 0.710F, 1.0F};
constexpr ui_core::Color kGuildSeparator = {0.761F, 0.761F, 0.761F, 1.0F};
constexpr ui_core::Color kGuildHighlight = {0.451F, 0.620F, 0.937F, 1.0F};
constexpr ui_core::Color kGuildOnlineRow = {0.933F, 1.0F, 0.933F, 1.0F};
constexpr ui_core::Color kGuildTendencyBorder = {0.808F, 0.812F, 0.808F, 1.0F};
constexpr ui_core::Color kGuildTendencyCross = {0.259F, 0.380F, 0.647F, 1.0F};
constexpr ui_core::Color kGuildEmblemBox = {0.439F, 0.612F, 0.906F, 1.0F};

struct GuildTab {
  std::string_view caption;
  float offset;
  float width;
  float indent;
};
constexpr std::array<GuildTab, guild_window::kTabCount> kGuildTabs = {{
    {"Informações", 0, 60, 0},
    {"Membros", 60, 100, 10},
    {"Cargos", 160, 75, 15},
    {"Habilidades", 235, 90, 15},
    {"Expulsões", 325, 80, 5},
    {"Aviso da guilda", 405, 95, 10},
}};

// A position list opened by a row of this frame: later rows under it leave
// their clicks to the list.
struct PendingPositionList {
  ui_core::Rect list;
  std::uint32_t account_id = 0;
  std::uint32_t char_id = 0;
};

void guild_set_text(ui_core::TextInput& field, const std::string& text) {
  field.text = text;
  field.selection_anchor.reset();
  field.move_cursor_to_end();
}

GameEvent member_menu_event(const GuildMember& m, ui_core::Vec2 pointer) {
  return GameEvent::make(
      events::OpenGuildMemberMenu{m.name, m.account_id, m.char_id, {pointer.x, pointer.y}});
}

}  // namespace

namespace guild_window {

bool may_manage(const Guild& guild, std::string_view character_name, std::uint32_t char_id) {
  if (guild.own_master) return true;
  if (!character_name.empty() && !guild.master_name.empty() &&
      character_name == guild.master_name) {
    return true;
  }
  const GuildMember* own = guild.member_by_gid(char_id);
  return own != nullptr && own->position_id == 0;
}

}  // namespace guild_window

std::span<const std::string_view> GuildWindow::grf_texture_paths() { return kGuildWindowPaths; }

void GuildWindow::reset_view() {
  request_on_open = true;
  positions_dirty = false;
  tab = guild_window::kInfoTab;
  pending_skills.clear();
  open_dropdown_member.reset();
  members_scroll = 0;
}

void GuildWindow::sync_notice(const Guild& guild) {
  if (guild.notice_subject == synced_notice.first && guild.notice == synced_notice.second) return;
  guild_set_text(notice_title, guild.notice_subject);
  guild_set_text(notice_body, guild.notice);
  synced_notice = {guild.notice_subject, guild.notice};
}

std::vector<GameEvent> GuildWindow::build_relation_box(ui_core::UiFrame& frame,
                                                       std::span<const GuildRelation> relations,
                                                       float x, float y, std::string_view title,
                                                       std::uint32_t kind, bool may_manage) {
  std::vector<GameEvent> out;
  frame.text(x, y - 4, title, kBlack);
  chrome::push_quad(frame, x, y, 168, 54, kGuildLightGrey);
  std::size_t shown = 0;
  for (const GuildRelation& relation : relations) {
    // The box of kind 0 lists alliances, the other every other kind.
    if ((relation.relation == 0) != (kind == 0)) continue;
    if (shown == kGuildShownRelations) break;
    const float row = static_cast<float>(shown);
    frame.text(x + 4, y + 12 + 14 * row, relation.name, kBlack);
    if (may_manage) {
      const auto id = guild_window::kFirstRelation + 3 * kind + static_cast<std::uint32_t>(shown);
      if (frame.interact(id, {x, y + 2 + 14 * row, 168, 13}).right_clicked) {
        out.push_back(GameEvent::make(events::AskRemoveGuildRelation{
            static_cast<std::uint32_t>(relation.gdid), static_cast<std::uint8_t>(kind)}));
      }
    }
    ++shown;
  }
  return out;
}

std::vector<GameEvent> GuildWindow::build_info_tab(ui_core::UiFrame& frame, const Guild* guild,
                                                   float x, float c, bool may_manage) const {
  std::vector<GameEvent> out;
  if (guild == nullptr) {
    frame.text(x + 10, c + 20, "Você não pertence a uma guilda.", kGuildDimmed);
    return out;
  }
  const auto online = std::ranges::count_if(guild->members, &GuildMember::online);

  const float left = x + 9;
  frame.text(left, c + 20, fmt::format("Nome da guilda: {}", guild->name), kBlack);
  frame.text(left, c + 36, fmt::format("Nível da guilda: {}", guild->level), kBlack);
  frame.text(left, c + 52, fmt::format("Líder da guilda: {}", guild->master_name), kBlack);
  const std::string members =
      fmt::format("Membros: {} / {}", guild->member_count, guild->max_members);
  frame.text(left, c + 68, members, kBlack);
  const float icon_x = left + frame.font.measure_text(members) + 6;
  if (frame.textures_loaded)
    chrome::draw_textured_quad(frame, icon_x, c + 57, 15, 15, kGuildOnlineIcon);
  frame.text(icon_x + 18, c + 68, fmt::to_string(online), kBlack);
  frame.text(left, c + 84, fmt::format("Nível médio dos membros: {}", guild->average_level),
             kBlack);
  frame.text(left, c + 100,
             fmt::format("Território: {}", guild->castle.empty() ? "-" : guild->castle), kBlack);
  frame.text(left, c + 137, "Tendência:", kBlack);

  // The tendency chart: its frame and axes, with no value of the guild.
  const float bx = left + 5;
  const float by = c + 150;
  chrome::push_quad(frame, bx, by, 90, 90, kGuildTendencyBorder);
  chrome::push_quad(frame, bx + 1, by + 1, 88, 88, kGuildHighlight);
  chrome::push_quad(frame, bx + 44, by + 1, 2, 88, kGuildTendencyCross);
  chrome::push_quad(frame, bx + 1, by + 44, 88, 2, kGuildTendencyCross);
  chrome::push_quad(frame, bx + 44, by + 44, 2, 2, kWhite);
  frame.text(bx + 42, by - 3, "R", kBlack);
  frame.text(bx + 42, by + 96, "W", kBlack);
  frame.text(bx - 9, by + 48, "V", kBlack);
  frame.text(bx + 93, by + 48, "F", kBlack);

  const float right = x + 301;
  frame.text(right, c + 20, fmt::format("EXP : {} / {}", guild->exp, guild->max_exp), kBlack);
  frame.text(right, c + 52, "emblema", kBlack);
  chrome::push_quad(frame, x + 400, c + 32, 24, 24, kGuildEmblemBox);
  if (guild->own_emblem) {
    // The decoded emblem lives in the renderer's texture cache under this
    // key; -1 (no information yet) goes in as the record's own bits.
    chrome::draw_textured_quad(frame, x + 400, c + 32, 24, 24,
                               ::kelvanor::game::guild::emblem_texture_key(
                                   static_cast<std::uint32_t>(guild->guild_id), guild->emblem_id));
  }
  if (may_manage) {
    const auto edit =
        frame.button(guild_window::kEditEmblem, {x + 444, c + 36, 42, 20}, kGuildEditFaces[0],
                     kGuildEditFaces[1], kGuildEditFaces[2], "Editar");
    if (edit.hovered) frame.pointer_on_control = true;
    if (edit.clicked) out.push_back(GameEvent::from_kind(GameEventKind::OpenEmblemPicker));
  }
  frame.text(right, c + 68, fmt::format("Tax Point : {}", guild->points), kBlack);
  for (auto&& e :
       build_relation_box(frame, guild->relations, right, c + 98, "Alianças", 0, may_manage)) {
    out.push_back(std::move(e));
  }
  for (auto&& e :
       build_relation_box(frame, guild->relations, right, c + 178, "Rivais", 1, may_manage)) {
    out.push_back(std::move(e));
  }
  return out;
}

std::vector<GameEvent> GuildWindow::build_members_tab(ui_core::UiFrame& frame, const Guild* guild,
                                                      float x, float c, bool may_manage) {
  std::vector<GameEvent> out;
  if (guild == nullptr) {
    frame.text(x + 10, c + 20, "Not in a guild.", kGuildDimmed);
    return out;
  }
  frame.text(x + 34, c + 12, "Nome", kBlack);
  frame.text(x + 92, c + 12, "Cargo", kBlack);
  frame.text(x + 158, c + 12, "Classe", kBlack);
  frame.text(x + 232, c + 12, "Lv", kBlack);
  frame.text(x + 260, c + 12, "Nota", kBlack);
  frame.text(x + 391, c + 12, "Contribuição", kBlack);
  frame.text_right(x + 481, c + 12, "Taxa", kBlack);
  chrome::push_quad(frame, x + 2, c + 18, 496, 1, kGuildSeparator);

  std::int64_t total = 0;
  for (const GuildMember& m : guild->members) total += m.exp;
  const auto list = guild->sorted_members();
  std::vector<std::pair<std::int32_t, std::string>> options;
  options.reserve(guild->positions.size());
  for (const auto& position : guild->positions)
    options.emplace_back(position.position_id, position.name);
  std::ranges::stable_sort(options, {}, &std::pair<std::int32_t, std::string>::first);

  float width = 496;
  if (list.size() > kGuildVisibleMembers) {
    members_scroll = helper::scrollbar::scrollbar(
        frame,
        {guild_window::kMembersScrollUp, guild_window::kMembersScrollDown,
         guild_window::kMembersScrollThumb},
        members_scroll, kGuildVisibleMembers, list.size() - kGuildVisibleMembers,
        {x, c + 19, kGuildWidth, 225}, x + 487, c + 19, 225);
    width -= helper::scrollbar::kWidth;
  } else {
    members_scroll = 0;
  }

  const ui_core::Vec2 pointer = frame.ctx.pointer;
  std::optional<PendingPositionList> pending;
  for (std::size_t r = 0; r < kGuildVisibleMembers && members_scroll + r < list.size(); ++r) {
    const GuildMember& m = *list[members_scroll + r];
    const float top = c + 19 + kGuildRowHeight * static_cast<float>(r);
    const auto row_id = static_cast<std::uint32_t>(r);
    if (selected_member == m.char_id) {
      chrome::push_quad(frame, x + 2, top, width, kGuildRowHeight, kGuildHighlight);
    } else if (m.online) {
      chrome::push_quad(frame, x + 2, top, width, kGuildRowHeight, kGuildOnlineRow);
    }
    chrome::push_quad(frame, x + 2, top + 34, width, 1, kGuildSeparator);
    member_sprite_slots.push_back({m.char_id, x + 18, top + 17});

    const ui_core::Color& ink = m.online ? kBlack : kGuildDimmed;
    const float baseline = top + 22;
    frame.text(x + 34, baseline, m.name, ink);

    const bool has_box = may_manage && m.position_id != 0;
    const ui_core::Rect box{x + 90, top + 9, 62, 16};
    if (has_box) {
      position_dropdown.open = open_dropdown_member == m.char_id;
      const bool blocked = pending && pending->list.contains(pointer);
      const auto shown = position_dropdown.show(frame, guild_window::kFirstPositionBox + row_id,
                                                box, m.position_name, options.size(),
                                                {x, c, kGuildWidth, kGuildContentHeight}, blocked);
      if (shown.clicked) {
        open_dropdown_member =
            position_dropdown.open ? std::optional<std::uint32_t>(m.char_id) : std::nullopt;
      }
      if (position_dropdown.open && shown.list) {
        pending = PendingPositionList{*shown.list, m.account_id, m.char_id};
      }
    } else {
      frame.text(x + 92, baseline, m.position_name, ink);
    }
    frame.text(x + 158, baseline, ::kelvanor::game::job_class::job_class_name(m.class_), ink);
    // The level goes out as the signed number the server's field holds.
    frame.text(x + 232, baseline, fmt::to_string(static_cast<std::int16_t>(m.level)), ink);
    frame.text(x + 260, baseline, m.memo, ink);
    const std::int64_t share = total > 0 ? static_cast<std::int64_t>(m.exp) * 100 / total : 0;
    frame.text(x + 391, baseline, fmt::format("{} %", share), ink);
    frame.text_right(x + 481, baseline, fmt::to_string(m.exp), ink);

    const auto hit = frame.interact(guild_window::kFirstMemberRow + row_id,
                                    {x + 2, top, width, kGuildRowHeight});
    if (hit.hovered) frame.pointer_on_control = true;
    if (has_box && box.contains(pointer)) continue;
    if (pending && pending->list.contains(pointer)) continue;
    if (hit.clicked) {
      open_dropdown_member.reset();
      selected_member = m.char_id;
      if (may_manage && m.position_id != 0) out.push_back(member_menu_event(m, pointer));
    }
    if (hit.right_clicked) out.push_back(member_menu_event(m, pointer));
  }
  if (pending) {
    pos_overlay = GuildPositionOverlay{pending->list, pending->account_id, pending->char_id,
                                       std::move(options)};
  }
  return out;
}

std::vector<GameEvent> GuildWindow::render_member_pos_overlay(ui_core::UiFrame& frame) {
  std::vector<GameEvent> out;
  if (!pos_overlay) return out;
  const GuildPositionOverlay overlay = std::move(*pos_overlay);
  pos_overlay.reset();
  std::vector<std::string> labels;
  labels.reserve(overlay.options.size());
  for (const auto& option : overlay.options) labels.push_back(option.second);
  if (const auto chosen = position_dropdown.show_overlay(
          frame, overlay.rect, guild_window::kFirstPositionOption, labels)) {
    out.push_back(GameEvent::make(events::ChangeGuildMemberPosition{
        overlay.account_id, overlay.char_id, overlay.options[*chosen].first}));
    open_dropdown_member.reset();
  }
  return out;
}

std::vector<GameEvent> GuildWindow::build(ui_core::UiFrame& frame, const WindowData& data) {
  std::vector<GameEvent> out;
  if (!open) return out;
  const Guild* guild = data.guild;
  const bool manage =
      guild != nullptr && guild_window::may_manage(*guild, data.character.name, data.char_id);
  if (guild != nullptr) sync_notice(*guild);

  const chrome::TexturesFlagScope look(frame, has_textures);
  member_sprite_slots.clear();
  draw_index.reset();
  pos_overlay.reset();
  position_dropdown.just_opened = false;
  if (request_on_open) {
    request_on_open = false;
    out.push_back(GameEvent::from_kind(GameEventKind::RequestGuildInfo));
  }

  const ui_core::Rect rect = frame.window_at(kId, kGuildWidth, kGuildHeight, kTitleBarHeight,
                                             kGuildDefaultX, kGuildDefaultY);
  (void)frame.interact(kId, rect);
  const float x = rect.x;
  const float y = rect.y;
  chrome::draw_titlebar(frame, x, y, kGuildWidth, kTitleBarHeight, has_textures);
  if (chrome::title_box(frame, guild_window::kClose, {x + 486, y + 3, 11, 11}, has_textures,
                        kGuildCloseOn, kGuildCloseOff, U'x')) {
    open = false;
    return out;
  }

  chrome::push_quad(frame, x, y + 17, kGuildWidth, 23, kGuildStrip);
  std::optional<std::uint8_t> switched;
  for (std::size_t k = 0; k < kGuildTabs.size(); ++k) {
    const GuildTab& t = kGuildTabs[k];
    const ui_core::Rect tab_rect{x + t.offset, y + 18, t.width, 21};
    chrome::push_quad(frame, tab_rect.x, tab_rect.y, tab_rect.width, tab_rect.height,
                      k == tab ? kWhite : kGuildLightGrey);
    const auto hit =
        frame.interact(guild_window::kFirstTab + static_cast<std::uint32_t>(k), tab_rect);
    if (hit.hovered) frame.pointer_on_control = true;
    frame.text(x + t.offset + 4 + t.indent, y + 33, t.caption, kBlack);
    if (hit.clicked && k != tab) {
      tab = static_cast<std::uint8_t>(k);
      positions_dirty = false;
      open_dropdown_member.reset();
      switched = tab;
    }
  }
  if (switched && *switched != guild_window::kNoticeTab) {
    out.push_back(GameEvent::make(events::RequestGuildPage{*switched}));
  }

  const float c = y + 40;
  chrome::push_quad(frame, x, c, kGuildWidth, kGuildContentHeight, kWhite);
  chrome::push_quad(frame, x, c, kGuildWidth, 1, kGuildLightGrey);
  std::vector<GameEvent> tab_events;
  if (tab == guild_window::kInfoTab) {
    tab_events = build_info_tab(frame, guild, x, c, manage);
  } else if (tab == guild_window::kMembersTab) {
    tab_events = build_members_tab(frame, guild, x, c, manage);
  }
  for (auto& e : tab_events) out.push_back(std::move(e));

  chrome::draw_footer(frame, x, c + kGuildContentHeight, kGuildWidth, kGuildFooterHeight,
                      has_textures);
  if (manage && (tab == guild_window::kPositionsTab || tab == guild_window::kNoticeTab)) {
    const auto ok = frame.button(guild_window::kFooterOk, {x + 454, c + 248, 42, 20},
                                 kGuildOkFaces[0], kGuildOkFaces[1], kGuildOkFaces[2], "OK");
    if (ok.hovered) frame.pointer_on_control = true;
  }

  draw_index = frame.draw_calls.size();
  for (auto& e : render_member_pos_overlay(frame)) out.push_back(std::move(e));
  return out;
}

}  // namespace kelvanor::ui_component::game
