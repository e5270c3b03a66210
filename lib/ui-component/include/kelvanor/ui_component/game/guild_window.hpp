// The guild window: six tabs over the player's guild ("Informações",
// "Membros", "Cargos", "Habilidades", "Expulsões", "Aviso da guilda"). Its
// state is the open flag, the current tab, the editor fields of the notice
// and the positions, the member list's selection, scroll and position box,
// and what the client core reads back after each build: where to draw the
// member sprites and at which draw call. The window reads the guild from
// the window data and never changes it; every request goes out as an
// intent.
//
// Threads: main thread only. Failure: nothing fails; without a guild every
// tab shows its "not in a guild" line and only the opening and tab requests
// can be returned.
#pragma once

#include <kelvanor/models/enums/skill_enums.hpp>
#include <kelvanor/ui_component/helper/dropdown.hpp>
#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/rect.hpp>
#include <kelvanor/ui_core/text_input.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvanor::game {
struct GuildPosition;
struct GuildRelation;
template <class Traits>
class KeyedList;
}  // namespace kelvanor::game
namespace kelvanor::game::guild {
class Guild;
struct RelationRows;
}  // namespace kelvanor::game::guild

namespace kelvanor::ui_component::game {

namespace guild_window {

inline constexpr ui_core::WidgetId kClose = 3401;
inline constexpr ui_core::WidgetId kFirstTab = 3402;  // to 3407, in tab order
inline constexpr ui_core::WidgetId kEditEmblem = 3416;
inline constexpr ui_core::WidgetId kFooterOk = 3417;
inline constexpr ui_core::WidgetId kNoticeTitle = 3410;
inline constexpr ui_core::WidgetId kNoticeBody = 3411;
inline constexpr ui_core::WidgetId kApplySkills = 3418;
inline constexpr ui_core::WidgetId kRestoreSkills = 3419;
inline constexpr ui_core::WidgetId kMembersScrollUp = 3430;
inline constexpr ui_core::WidgetId kMembersScrollDown = 3431;
inline constexpr ui_core::WidgetId kMembersScrollThumb = 3432;
inline constexpr ui_core::WidgetId kSkillsScrollUp = 3433;
inline constexpr ui_core::WidgetId kSkillsScrollDown = 3434;
inline constexpr ui_core::WidgetId kSkillsScrollThumb = 3435;
inline constexpr ui_core::WidgetId kPositionsScrollUp = 3436;
inline constexpr ui_core::WidgetId kPositionsScrollDown = 3437;
inline constexpr ui_core::WidgetId kPositionsScrollThumb = 3438;
inline constexpr ui_core::WidgetId kFirstMemberRow = 5200;       // + visible row
inline constexpr ui_core::WidgetId kFirstRelation = 5300;        // + 3 * kind + entry
inline constexpr ui_core::WidgetId kFirstSkillUp = 5500;         // + visible row
inline constexpr ui_core::WidgetId kFirstPositionBox = 5600;     // + visible row
inline constexpr ui_core::WidgetId kFirstPositionOption = 5700;  // + option

inline constexpr std::size_t kTabCount = 6;
inline constexpr std::uint8_t kInfoTab = 0;
inline constexpr std::uint8_t kMembersTab = 1;
inline constexpr std::uint8_t kPositionsTab = 2;
inline constexpr std::uint8_t kSkillsTab = 3;
inline constexpr std::uint8_t kExpulsionsTab = 4;
inline constexpr std::uint8_t kNoticeTab = 5;

// The widget ids of position row j (by list index, not visible row).
struct PositionRowIds {
  ui_core::WidgetId name = 0;
  ui_core::WidgetId tax = 0;
  ui_core::WidgetId invite = 0;
  ui_core::WidgetId expel = 0;
  friend bool operator==(const PositionRowIds&, const PositionRowIds&) = default;
};
// Rows 0 to 19 take 5400, 5420, 5440 and 5460 + j; the four groups are
// only 20 apart, so later rows move to a band of their own, 0x0D480000 +
// 4 j + group, which no window or toolkit record uses.
[[nodiscard]] PositionRowIds position_row_ids(std::size_t row);

// The notice body as drawn: split at line feeds, pieces longer than 60
// characters filled word by word (single spaces) into lines of at most 60,
// a longer word alone on its line. A piece of more than 60 spaces gives no
// line at all, so the list can be empty.
[[nodiscard]] std::vector<std::string> wrap_text(std::string_view text);

// Whether the local character may manage the guild, which only decides
// what the window offers (the server decides what is allowed): the guild's
// own-master flag, or the character's name equal to the master's (both
// non-empty), or the character's member record at position 0.
[[nodiscard]] bool may_manage(const ::kelvanor::game::guild::Guild& guild,
                              std::string_view character_name, std::uint32_t char_id);

}  // namespace guild_window

// One editable row of the "Cargos" tab.
struct PosEdit {
  ui_core::TextInput name_input = text_field(24);
  ui_core::TextInput tax_input = text_field(3, false, true);
  std::int32_t position_id = 0;
  std::uint32_t ranking = 0;  // sent back unchanged
  std::uint32_t rights = 0;   // bit 0 may invite, bit 4 may expel; others pass through
};

// The position list of one member's open position box, drawn over
// everything at the end of the build.
struct GuildPositionOverlay {
  ui_core::Rect rect;
  std::uint32_t account_id = 0;
  std::uint32_t char_id = 0;
  std::vector<std::pair<std::int32_t, std::string>> options;  // by position id
};

// Where the client core draws one member's sprite this frame.
struct MemberSpriteSlot {
  std::uint32_t char_id = 0;
  float x = 0.0F;
  float y = 0.0F;
  friend bool operator==(const MemberSpriteSlot&, const MemberSpriteSlot&) = default;
};

class GuildWindow final : public InGameWindow {
 public:
  static constexpr ui_core::WidgetId kId = 3400;

  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = false;

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  void set_has_grf_textures(bool loaded) override { has_textures = loaded; }
  [[nodiscard]] ui_core::Vec2 window_size() const override { return {500.0F, 311.0F}; }
  // Closed: nothing. Open: the window with its current tab; the intents in
  // the order opening request, tab request, the tab's, the footer's, the
  // position change.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(
      ui_core::UiFrame& frame, const WindowData& data) override;
  [[nodiscard]] bool wants_escape(const WindowData& data) const override {
    (void)data;
    return open;
  }
  // Closes the window; no intent.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> on_escape(
      const WindowData& data) override {
    (void)data;
    open = false;
    return {};
  }

  // What each opening does: the next build asks for the guild's contents;
  // the first tab, unsent position and skill edits dropped, no position box
  // open, the member list at its top.
  void reset_view();

  // The position rows from the guild's positions, by position id (stable),
  // each field's caret at its end.
  void rebuild_pos_edits(const ::kelvanor::game::guild::Guild& guild);
  // The rows as the positions to send: names trimmed and cut to 23
  // characters, the tax read as a signed 32-bit number (0 when it is none).
  [[nodiscard]] static std::vector<::kelvanor::game::GuildPosition> staged_positions(
      std::span<const PosEdit> rows);
  // Adds `change` to the staged count of `skill`; a count of 0 or less
  // drops the skill from the list.
  void adjust_pending(::kelvanor::models::enums::SkillEnum skill, std::int16_t change);

  // A relation box titled `title` at (x, y) listing the first three
  // relations of `kind` (0 alliances, 1 every other kind); a manager's
  // right click on a name asks to end that relation.
  [[nodiscard]] static std::vector<::kelvanor::game::event::GameEvent> build_relation_box(
      ui_core::UiFrame& frame,
      const ::kelvanor::game::KeyedList<::kelvanor::game::guild::RelationRows>& relations, float x,
      float y, std::string_view title, std::uint32_t kind, bool may_manage);

  bool open = false;
  bool has_textures = false;
  std::uint8_t tab = 0;
  bool request_on_open = false;
  bool positions_dirty = false;
  ui_core::TextInput notice_title = text_field(60);  // "Título" (3410)
  ui_core::TextInput notice_body = text_field(120);  // "Conteúdo" (3411)
  // The guild's notice (title, body) last copied into the two fields.
  std::pair<std::string, std::string> synced_notice;
  std::vector<PosEdit> pos_edits;
  std::vector<std::pair<::kelvanor::models::enums::SkillEnum, std::int16_t>> pending_skills;
  // Filled by each build for the client core: one slot per member row
  // drawn, and the frame's draw-call count when the window's own drawing
  // ended (none when it drew nothing); the sprites go in at that index.
  std::vector<MemberSpriteSlot> member_sprite_slots;
  std::optional<std::size_t> draw_index;
  helper::Dropdown position_dropdown;
  std::optional<GuildPositionOverlay> pos_overlay;
  std::optional<std::uint32_t> selected_member;
  std::optional<std::uint32_t> open_dropdown_member;
  std::size_t members_scroll = 0;
  std::size_t positions_scroll = 0;
  std::size_t skills_scroll = 0;

 private:
  void sync_notice(const ::kelvanor::game::guild::Guild& guild);
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build_info_tab(
      ui_core::UiFrame& frame, const ::kelvanor::game::guild::Guild* guild, float x, float c,
      bool may_manage) const;
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build_members_tab(
      ui_core::UiFrame& frame, const ::kelvanor::game::guild::Guild& guild, float x, float c,
      bool may_manage);
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> render_member_pos_overlay(
      ui_core::UiFrame& frame);
  // The tabs after the first, drawn only with a guild.
  void build_positions_tab(ui_core::UiFrame& frame, float x, float c, bool may_manage);
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build_skills_tab(
      ui_core::UiFrame& frame, const ::kelvanor::game::guild::Guild& guild, float x, float c,
      bool may_manage, const WindowData& data);
  static void build_expulsions_tab(ui_core::UiFrame& frame,
                                   const ::kelvanor::game::guild::Guild& guild, float x, float c);
  void build_notice_tab(ui_core::UiFrame& frame, const ::kelvanor::game::guild::Guild& guild,
                        float x, float c, bool may_manage);
};

}  // namespace kelvanor::ui_component::game
