#include <kelvanor/formats/text.hpp>
#include <kelvanor/game/character.hpp>
#include <kelvanor/game/data_table/data_tables.hpp>
#include <kelvanor/game/data_table/skill_tables.hpp>
#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/social.hpp>
#include <kelvanor/game/guild.hpp>
#include <kelvanor/game/job_class.hpp>
#include <kelvanor/ui_component/game/guild_window.hpp>
#include <kelvanor/ui_component/helper/scrollbar.hpp>
#include <kelvanor/ui_component/helper/window_chrome.hpp>
#include <kelvanor/ui_core/utf8.hpp>

#include "game/plain_colors.hpp"
#include "game/window_place.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace kelvanor::ui_component::game {

namespace {

namespace events = ::kelvanor::game::event;
namespace chrome = helper::window_chrome;
using events::GameEvent;
using events::GameEventKind;
using ::kelvanor::game::GuildBanEntry;
using ::kelvanor::game::GuildMember;
using ::kelvanor::game::GuildPosition;
using ::kelvanor::game::GuildRelation;
using ::kelvanor::game::guild::Guild;
using ::kelvanor::models::enums::SkillEnum;

#define KELVANOR_UI "data/texture/유저인터페이스/"
#define KELVANOR_BASIC KELVANOR_UI "basic_interface/"
constexpr std::string_view kGuildCloseOff = KELVANOR_BASIC "sys_close_off.bmp";
constexpr std::string_view kGuildCloseOn = KELVANOR_BASIC "sys_close_on.bmp";
constexpr std::string_view kGuildOnlineIcon = KELVANOR_BASIC "grp_online.bmp";
constexpr std::array<std::string_view, 3> kGuildEditFaces = {
    KELVANOR_UI "btn_edit.bmp", KELVANOR_UI "btn_edit_a.bmp", KELVANOR_UI "btn_edit_b.bmp"};
constexpr std::array<std::string_view, 3> kGuildOkFaces = {
    KELVANOR_UI "btn_ok.bmp", KELVANOR_UI "btn_ok_a.bmp", KELVANOR_UI "btn_ok_b.bmp"};
constexpr std::array<std::string_view, 3> kGuildApplyFaces = {
    KELVANOR_UI "btn_apply.bmp", KELVANOR_UI "btn_apply_a.bmp", KELVANOR_UI "btn_apply_b.bmp"};
constexpr std::array<std::string_view, 3> kGuildResetFaces = {
    KELVANOR_UI "btn_reset.bmp", KELVANOR_UI "btn_reset_a.bmp", KELVANOR_UI "btn_reset_b.bmp"};
constexpr std::array<std::string_view, 3> kGuildSkillUpFaces = {KELVANOR_BASIC "skill_up_a.bmp",
                                                                KELVANOR_BASIC "skill_up_b.bmp",
                                                                KELVANOR_BASIC "skill_up_c.bmp"};
// The rights boxes of the "Cargos" tab, outside the window's list: the
// windows that list them load them.
constexpr std::string_view kGuildBoxClear = KELVANOR_UI "checkbox_0.bmp";
constexpr std::string_view kGuildBoxSet = KELVANOR_UI "checkbox_1.bmp";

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
    kGuildApplyFaces[0],
    kGuildApplyFaces[1],
    kGuildApplyFaces[2],
    kGuildResetFaces[0],
    kGuildResetFaces[1],
    kGuildResetFaces[2],
    kGuildSkillUpFaces[0],
    kGuildSkillUpFaces[1],
    kGuildSkillUpFaces[2],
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
constexpr std::size_t kGuildVisiblePositions = 11;
constexpr float kGuildPositionRowHeight = 20.0F;
constexpr std::size_t kGuildVisibleSkills = 7;
constexpr float kGuildSkillRowHeight = 28.0F;
constexpr std::size_t kGuildShownBans = 12;
constexpr std::size_t kGuildWrapLimit = 60;  // characters per notice line
constexpr std::size_t kGuildPositionNameChars = 23;
constexpr std::uint32_t kGuildInviteRight = 0x01;
constexpr std::uint32_t kGuildExpelRight = 0x10;
// Position rows past the twentieth: 4 ids per row from this base.
constexpr ui_core::WidgetId kGuildFarRowBase = 0x0D480000;
constexpr std::size_t kGuildNearRows = 20;

constexpr ui_core::Color kGuildDimmed = {0.5F, 0.5F, 0.5F, 1.0F};
constexpr ui_core::Color kGuildLightGrey = {0.808F, 0.808F, 0.808F, 1.0F};
constexpr ui_core::Color kGuildStrip = {0.710F, 0.714F, 0.710F, 1.0F};
constexpr ui_core::Color kGuildSeparator = {0.761F, 0.761F, 0.761F, 1.0F};
constexpr ui_core::Color kGuildHighlight = {0.451F, 0.620F, 0.937F, 1.0F};
constexpr ui_core::Color kGuildOnlineRow = {0.933F, 1.0F, 0.933F, 1.0F};
constexpr ui_core::Color kGuildTendencyBorder = {0.808F, 0.812F, 0.808F, 1.0F};
constexpr ui_core::Color kGuildTendencyCross = {0.259F, 0.380F, 0.647F, 1.0F};
constexpr ui_core::Color kGuildEmblemBox = {0.439F, 0.612F, 0.906F, 1.0F};
constexpr ui_core::Color kGuildEditor = {0.933F, 0.933F, 0.933F, 1.0F};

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

// A text trimmed of Unicode white space at both ends.
std::string guild_trimmed(std::string_view text) {
  return std::string(::kelvanor::formats::trim_unicode_white_space(text));
}

// A whole signed 32-bit decimal number: an optional sign, then ASCII
// digits only.
std::optional<std::int32_t> guild_parse_i32(std::string_view text) {
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  }
  std::int32_t value = 0;
  const auto* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc{} || ptr != end) return std::nullopt;
  return value;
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

PositionRowIds position_row_ids(std::size_t row) {
  if (row < kGuildNearRows) {
    const auto j = static_cast<ui_core::WidgetId>(row);
    return {5400 + j, 5420 + j, 5440 + j, 5460 + j};
  }
  const auto base = kGuildFarRowBase + 4 * static_cast<ui_core::WidgetId>(row);
  return {base, base + 1, base + 2, base + 3};
}

std::vector<std::string> wrap_text(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t feed = text.find('\n', start);
    const std::string_view piece =
        text.substr(start, feed == std::string_view::npos ? std::string_view::npos : feed - start);
    if (ui_core::utf8::char_count(piece) <= kGuildWrapLimit) {
      lines.emplace_back(piece);
    } else {
      std::string line;
      std::size_t line_chars = 0;
      std::size_t from = 0;
      while (true) {
        const std::size_t space = piece.find(' ', from);
        const std::string_view word = piece.substr(
            from, space == std::string_view::npos ? std::string_view::npos : space - from);
        const std::size_t word_chars = ui_core::utf8::char_count(word);
        if (line.empty()) {
          line = word;
          line_chars = word_chars;
        } else if (line_chars + 1 + word_chars <= kGuildWrapLimit) {
          line.push_back(' ');
          line += word;
          line_chars += 1 + word_chars;
        } else {
          lines.push_back(std::move(line));
          line = word;
          line_chars = word_chars;
        }
        if (space == std::string_view::npos) break;
        from = space + 1;
      }
      if (!line.empty()) lines.push_back(std::move(line));
    }
    if (feed == std::string_view::npos) break;
    start = feed + 1;
  }
  return lines;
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

void GuildWindow::rebuild_pos_edits(const Guild& guild) {
  std::vector<GuildPosition> positions(guild.positions.begin(), guild.positions.end());
  std::ranges::stable_sort(positions, {}, &GuildPosition::position_id);
  pos_edits.clear();
  pos_edits.reserve(positions.size());
  for (const GuildPosition& position : positions) {
    PosEdit& row = pos_edits.emplace_back();
    guild_set_text(row.name_input, position.name);
    guild_set_text(row.tax_input, fmt::to_string(position.pay_rate));
    row.position_id = position.position_id;
    row.ranking = position.ranking;
    row.rights = position.rights;
  }
}

std::vector<GuildPosition> GuildWindow::staged_positions(std::span<const PosEdit> rows) {
  std::vector<GuildPosition> out;
  out.reserve(rows.size());
  for (const PosEdit& row : rows) {
    std::string name = guild_trimmed(row.name_input.text);
    name.resize(ui_core::utf8::byte_offset(name, kGuildPositionNameChars));
    const auto tax = guild_parse_i32(guild_trimmed(row.tax_input.text));
    out.push_back({std::move(name), row.position_id, row.rights, row.ranking, tax.value_or(0)});
  }
  return out;
}

void GuildWindow::adjust_pending(SkillEnum skill, std::int16_t change) {
  const auto it = std::ranges::find(pending_skills, skill, [](const auto& e) { return e.first; });
  if (it == pending_skills.end()) {
    pending_skills.emplace_back(skill, change);
    return;
  }
  it->second = static_cast<std::int16_t>(it->second + change);
  if (it->second <= 0)
    std::erase_if(pending_skills, [&](const auto& e) { return e.first == skill; });
}

void GuildWindow::sync_notice(const Guild& guild) {
  if (guild.notice_subject == synced_notice.first && guild.notice == synced_notice.second) return;
  guild_set_text(notice_title, guild.notice_subject);
  guild_set_text(notice_body, guild.notice);
  synced_notice = {guild.notice_subject, guild.notice};
}

std::vector<GameEvent> GuildWindow::build_relation_box(
    ui_core::UiFrame& frame,
    const ::kelvanor::game::KeyedList<::kelvanor::game::guild::RelationRows>& relations, float x,
    float y, std::string_view title, std::uint32_t kind, bool may_manage) {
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

std::vector<GameEvent> GuildWindow::build_members_tab(ui_core::UiFrame& frame, const Guild& guild,
                                                      float x, float c, bool may_manage) {
  std::vector<GameEvent> out;
  frame.text(x + 34, c + 12, "Nome", kBlack);
  frame.text(x + 92, c + 12, "Cargo", kBlack);
  frame.text(x + 158, c + 12, "Classe", kBlack);
  frame.text(x + 232, c + 12, "Lv", kBlack);
  frame.text(x + 260, c + 12, "Nota", kBlack);
  frame.text(x + 391, c + 12, "Contribuição", kBlack);
  frame.text_right(x + 481, c + 12, "Taxa", kBlack);
  chrome::push_quad(frame, x + 2, c + 18, 496, 1, kGuildSeparator);

  std::int64_t total = 0;
  for (const GuildMember& m : guild.members) total += m.exp;
  const auto list = guild.sorted_members();
  std::vector<std::pair<std::int32_t, std::string>> options;
  options.reserve(guild.positions.size());
  for (const auto& position : guild.positions)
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

void GuildWindow::build_positions_tab(ui_core::UiFrame& frame, float x, float c, bool may_manage) {
  frame.text(x + 8, c + 12, "Ordem", kBlack);
  frame.text(x + 58, c + 12, "Nome do cargo", kBlack);
  frame.text(x + 226, c + 12, "Convidar", kBlack);
  frame.text(x + 294, c + 12, "Punir", kBlack);
  frame.text(x + 427, c + 12, "Taxa", kBlack);
  chrome::push_quad(frame, x + 2, c + 18, 496, 1, kGuildSeparator);

  const std::size_t count = pos_edits.size();
  if (count > kGuildVisiblePositions) {
    positions_scroll = helper::scrollbar::scrollbar(
        frame,
        {guild_window::kPositionsScrollUp, guild_window::kPositionsScrollDown,
         guild_window::kPositionsScrollThumb},
        positions_scroll, kGuildVisiblePositions, count - kGuildVisiblePositions,
        {x, c + 19, kGuildWidth, 225}, x + 487, c + 19, 225);
  } else {
    positions_scroll = 0;
  }
  const ui_core::TextFieldStyle field{ui_core::text_field_style::Shaded{}};
  for (std::size_t i = 0; i < kGuildVisiblePositions && positions_scroll + i < count; ++i) {
    const std::size_t j = positions_scroll + i;
    PosEdit& e = pos_edits[j];
    const auto ids = guild_window::position_row_ids(j);
    const float z = c + 19 + kGuildPositionRowHeight * static_cast<float>(i);
    if (e.position_id == 0) chrome::push_quad(frame, x + 2, z, 485, 19, kGuildHighlight);
    chrome::push_quad(frame, x + 2, z + 19, 496, 1, kGuildSeparator);
    frame.text(x + 8, z + 14, fmt::to_string(e.position_id), kBlack);

    if (may_manage) {
      if (frame.text_input(ids.name, {x + 58, z + 1, 158, 18}, e.name_input, field).focused) {
        positions_dirty = true;
      }
    } else {
      frame.text(x + 58, z + 14, e.name_input.text, kBlack);
    }

    const ui_core::Rect invite_box{x + 226, z + 4, 11, 11};
    const ui_core::Rect expel_box{x + 294, z + 4, 11, 11};
    bool invite = (e.rights & kGuildInviteRight) != 0;
    bool expel = (e.rights & kGuildExpelRight) != 0;
    if (may_manage && e.position_id != 0) {
      if (frame.checkbox(ids.invite, invite_box, invite, kGuildBoxClear, kGuildBoxSet).clicked) {
        e.rights ^= kGuildInviteRight;
        positions_dirty = true;
      }
      if (frame.checkbox(ids.expel, expel_box, expel, kGuildBoxClear, kGuildBoxSet).clicked) {
        e.rights ^= kGuildExpelRight;
        positions_dirty = true;
      }
    } else {
      frame.checkbox_display(invite_box, invite, kGuildBoxClear, kGuildBoxSet);
      frame.checkbox_display(expel_box, expel, kGuildBoxClear, kGuildBoxSet);
    }

    if (may_manage) {
      if (frame.text_input(ids.tax, {x + 427, z + 1, 30, 18}, e.tax_input, field).focused) {
        positions_dirty = true;
      }
      frame.text(x + 460, z + 14, "%", kBlack);
    } else {
      frame.text(x + 427, z + 14, fmt::format("{} %", e.tax_input.text), kBlack);
    }
  }
}

std::vector<GameEvent> GuildWindow::build_skills_tab(ui_core::UiFrame& frame, const Guild& guild,
                                                     float x, float c, bool may_manage,
                                                     const WindowData& data) {
  std::vector<GameEvent> out;
  const auto& skills = guild.skills;
  if (skills.empty()) {
    frame.text(x + 10, c + 20, "No guild skills.", kGuildDimmed);
    return out;
  }
  // Staged and remaining points wrap in 16 bits, as the server's counts do.
  std::uint16_t staged = 0;
  for (const auto& entry : pending_skills) {
    staged = static_cast<std::uint16_t>(staged + static_cast<std::uint16_t>(entry.second));
  }
  const auto pending_total = static_cast<std::int16_t>(staged);
  const auto remaining =
      static_cast<std::int16_t>(static_cast<std::uint16_t>(guild.skill_points - staged));

  if (skills.size() > kGuildVisibleSkills) {
    skills_scroll = helper::scrollbar::scrollbar(
        frame,
        {guild_window::kSkillsScrollUp, guild_window::kSkillsScrollDown,
         guild_window::kSkillsScrollThumb},
        skills_scroll, kGuildVisibleSkills, skills.size() - kGuildVisibleSkills,
        {x, c, kGuildWidth, 217}, x + 487, c + 2, 217);
  } else {
    skills_scroll = 0;
  }
  for (std::size_t r = 0; r < kGuildVisibleSkills && skills_scroll + r < skills.size(); ++r) {
    const auto& s = skills[skills_scroll + r];
    const float top = c + 4 + kGuildSkillRowHeight * static_cast<float>(r);
    const auto staged_entry =
        std::ranges::find(pending_skills, s.skill, [](const auto& e) { return e.first; });
    const std::int16_t count = staged_entry == pending_skills.end() ? 0 : staged_entry->second;
    const auto shown = static_cast<std::int16_t>(count + static_cast<std::int16_t>(s.level));
    const float t = shown > 0 ? 1.0F : 0.5F;
    ui_core::draw::push_image_quad(frame.draw_calls, x + 15, top, 24, 24, s.icon_path(),
                                   {t, t, t, t});
    const ui_core::Color& ink = shown > 0 ? kBlack : kGuildDimmed;
    frame.text(x + 45, top + 12,
               ::kelvanor::game::data_table::skill_name_table::format_skill_display_name(
                   s.skill, &data.tables.skill_names),
               ink);
    frame.text(x + 45, top + 25, fmt::format("Lv : {}", shown), ink);
    if (remaining > 0 && s.upgradable) {
      const auto up = frame.button(guild_window::kFirstSkillUp + static_cast<std::uint32_t>(r),
                                   {x + 424, top + 4, 18, 18}, kGuildSkillUpFaces[0],
                                   kGuildSkillUpFaces[1], kGuildSkillUpFaces[2], "+");
      if (up.hovered) frame.pointer_on_control = true;
      if (up.clicked) adjust_pending(s.skill, 1);
    }
  }
  chrome::push_quad(frame, x + 2, c + 217, 496, 1, kGuildSeparator);
  frame.text(x + 10, c + 234, fmt::format("Pontos de habilidade: {}", remaining), kBlack);
  if (pending_total > 0 && may_manage) {
    const auto apply =
        frame.button(guild_window::kApplySkills, {x + 400, c + 221, 42, 20}, kGuildApplyFaces[0],
                     kGuildApplyFaces[1], kGuildApplyFaces[2], "Aplicar");
    if (apply.hovered) frame.pointer_on_control = true;
    if (apply.clicked) {
      const auto staged_levels = std::exchange(pending_skills, {});
      for (const auto& [skill, levels] : staged_levels) {
        for (std::int16_t k = 0; k < levels; ++k) {
          out.push_back(
              GameEvent::make(events::UpgradeGuildSkill{static_cast<std::uint16_t>(skill.id())}));
        }
      }
    }
    const auto restore =
        frame.button(guild_window::kRestoreSkills, {x + 450, c + 221, 42, 20}, kGuildResetFaces[0],
                     kGuildResetFaces[1], kGuildResetFaces[2], "Restaurar");
    if (restore.hovered) frame.pointer_on_control = true;
    if (restore.clicked) pending_skills.clear();
  }
  return out;
}

void GuildWindow::build_expulsions_tab(ui_core::UiFrame& frame, const Guild& guild, float x,
                                       float c) {
  frame.text(x + 8, c + 12, "Nome", kBlack);
  frame.text(x + 110, c + 12, "Motivo da expulsão", kBlack);
  chrome::push_quad(frame, x + 2, c + 18, 496, 1, kGuildSeparator);
  chrome::push_quad(frame, x + 106, c, 1, kGuildContentHeight, kGuildSeparator);
  if (guild.ban_list.empty()) {
    frame.text(x + 10, c + 36, "Nenhum membro expulso.", kGuildDimmed);
    return;
  }
  auto row = guild.ban_list.begin();
  for (std::size_t i = 0; i < kGuildShownBans && row != guild.ban_list.end(); ++i, ++row) {
    const GuildBanEntry& entry = *row;
    const float top = c + 19 + 18 * static_cast<float>(i);
    frame.text(x + 8, top + 13, entry.name, kBlack);
    frame.text(x + 110, top + 13, entry.reason, kBlack);
    chrome::push_quad(frame, x + 2, top + 17, 496, 1, kGuildSeparator);
  }
}

void GuildWindow::build_notice_tab(ui_core::UiFrame& frame, const Guild& guild, float x, float c,
                                   bool may_manage) {
  frame.text(x + 9, c + 23, "Título", kBlack);
  frame.text(x + 9, c + 46, "Conteúdo", kBlack);
  const ui_core::Rect title_box{x + 50, c + 13, 440, 16};
  const ui_core::Rect body_box{x + 9, c + 52, 482, 176};
  const auto draw_lines = [&](const std::vector<std::string>& lines) {
    for (std::size_t k = 0; k < lines.size(); ++k) {
      frame.text(x + 13, c + 65 + 14 * static_cast<float>(k), lines[k], kBlack);
    }
  };
  if (!may_manage) {
    chrome::push_quad(frame, title_box.x, title_box.y, title_box.width, title_box.height,
                      kGuildEditor);
    frame.text(x + 54, c + 25, guild.notice_subject, kBlack);
    chrome::push_quad(frame, body_box.x, body_box.y, body_box.width, body_box.height, kGuildEditor);
    draw_lines(guild_window::wrap_text(guild.notice));
    return;
  }
  (void)frame.text_input(guild_window::kNoticeTitle, title_box, notice_title,
                         ui_core::text_field_style::Shaded{});
  chrome::push_quad(frame, body_box.x, body_box.y, body_box.width, body_box.height, kGuildEditor);
  const auto body = frame.interact(guild_window::kNoticeBody, body_box);
  if (body.hovered) frame.pointer_on_control = true;
  if (body.focused) notice_body.process_keys(frame.ctx);
  const auto lines = guild_window::wrap_text(notice_body.text);
  draw_lines(lines);
  if (body.focused && std::fmod(frame.time, 1.0F) < 0.5F) {
    // The caret stands after the text; a body wrapped into no line at all
    // (only spaces) puts it at the start of the first.
    const float width = lines.empty() ? 0.0F : frame.font.measure_text(lines.back());
    const float row = lines.empty() ? 0.0F : static_cast<float>(lines.size() - 1);
    chrome::push_quad(frame, x + 13 + width, c + 55 + 14 * row, 1, 12, kBlack);
  }
}

std::vector<GameEvent> GuildWindow::build(ui_core::UiFrame& frame, const WindowData& data) {
  std::vector<GameEvent> out;
  if (!open) return out;
  const Guild* guild = data.guild;
  const bool manage =
      guild != nullptr && guild_window::may_manage(*guild, data.character.name, data.char_id);
  if (guild != nullptr) sync_notice(*guild);
  if (!positions_dirty) {
    if (guild != nullptr) {
      rebuild_pos_edits(*guild);
    } else {
      pos_edits.clear();
    }
  }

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
  } else if (guild == nullptr) {
    // Every later tab has only this to say without a guild.
    frame.text(x + 10, c + 20, "Not in a guild.", kGuildDimmed);
  } else if (tab == guild_window::kMembersTab) {
    tab_events = build_members_tab(frame, *guild, x, c, manage);
  } else if (tab == guild_window::kPositionsTab) {
    build_positions_tab(frame, x, c, manage);
  } else if (tab == guild_window::kSkillsTab) {
    tab_events = build_skills_tab(frame, *guild, x, c, manage, data);
  } else if (tab == guild_window::kExpulsionsTab) {
    build_expulsions_tab(frame, *guild, x, c);
  } else {
    build_notice_tab(frame, *guild, x, c, manage);
  }
  for (auto& e : tab_events) out.push_back(std::move(e));

  chrome::draw_footer(frame, x, c + kGuildContentHeight, kGuildWidth, kGuildFooterHeight,
                      has_textures);
  if (manage && (tab == guild_window::kPositionsTab || tab == guild_window::kNoticeTab)) {
    const auto ok = frame.button(guild_window::kFooterOk, {x + 454, c + 248, 42, 20},
                                 kGuildOkFaces[0], kGuildOkFaces[1], kGuildOkFaces[2], "OK");
    if (ok.hovered) frame.pointer_on_control = true;
    if (ok.clicked && tab == guild_window::kNoticeTab) {
      out.push_back(GameEvent::make(events::SetGuildNotice{guild_trimmed(notice_title.text),
                                                           guild_trimmed(notice_body.text)}));
    } else if (ok.clicked) {
      out.push_back(GameEvent::make(events::SetGuildPositions{staged_positions(pos_edits)}));
      positions_dirty = false;
    }
  }

  draw_index = frame.draw_calls.size();
  for (auto& e : render_member_pos_overlay(frame)) out.push_back(std::move(e));
  return out;
}

}  // namespace kelvanor::ui_component::game
