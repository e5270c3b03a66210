#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/social.hpp>
#include <kelvanor/resources/paths.hpp>
#include <kelvanor/ui_component/game/guild_expel_dialog.hpp>

#include <kelvanor/test_support/game_records.hpp>
#include <kelvanor/test_support/item_fixtures.hpp>
#include <kelvanor/test_support/ui_screen.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace guild_expel_dialog_test {
namespace {

namespace events = kelvanor::game::event;
using events::GameEventKind;
using kelvanor::test_support::captioned_button;
using kelvanor::test_support::event_kinds;
using kelvanor::test_support::find_text;
using kelvanor::test_support::GameRecords;
using kelvanor::test_support::image_of;
using kelvanor::test_support::Screen;
using kelvanor::test_support::size_lookup;
using kelvanor::ui_component::game::GuildExpelDialog;
using kelvanor::ui_component::game::InputDialog;
using kelvanor::ui_core::Rect;
using kelvanor::ui_core::event::NamedKey;

const std::string kUi = "data/texture/유저인터페이스/";

// The prompt for expelling Ana (account 2, character 102), placed by a
// first frame.
struct ExpelPrompt {
  Screen s;
  GameRecords records;
  GuildExpelDialog dialog{2, 102, "Ana"};

  auto frame() { return s.windows_frame(records.data(), dialog); }
  explicit ExpelPrompt(bool textured = false) {
    dialog.set_has_grf_textures(textured);
    s.pointer(-100, -100);
    (void)frame();
  }
  void click(const Rect& r) {
    s.pointer(r.x + r.width / 2, r.y + r.height / 2);
    (void)frame();
    s.press();
  }
};

TEST(GuildExpelDialog, AsksForTheReasonAndAnswersWithTheMemberOrCancels) {
  enum class Answer { OkButton, Enter, CancelButton, Escape };
  struct Case {
    const char* what;
    std::string typed;
    Answer answer;
    std::optional<std::string> reason;  // none: cancelled
  };
  const std::vector<Case> cases = {
      {"OK on an empty field", "", Answer::OkButton, ""},
      {"Enter keeps the blanks", "  inativo  ", Answer::Enter, "  inativo  "},
      {"at most 39 bytes", std::string(45, 'r'), Answer::OkButton, std::string(39, 'r')},
      {"Cancel button", "x", Answer::CancelButton, std::nullopt},
      {"Escape", "x", Answer::Escape, std::nullopt},
  };
  for (const bool textured : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << (textured ? " textured" : ""));
      ExpelPrompt p(textured);
      auto f = p.frame();
      const auto label = find_text(f.calls(), "Reason for expelling Ana:");
      ASSERT_TRUE(label);
      const auto ok = captioned_button(f.calls(), "OK");
      const auto cancel = captioned_button(f.calls(), "Voltar");
      ASSERT_TRUE(ok && cancel);
      // The box is the prompt's window; the field holds the keyboard.
      ASSERT_TRUE(p.s.window_rect(428));
      EXPECT_TRUE(p.s.window_rect(428)->contains({ok->x, ok->y}));
      if (!c.typed.empty()) p.s.type(c.typed);
      (void)p.frame();
      switch (c.answer) {
        case Answer::OkButton:
          p.click(*ok);
          break;
        case Answer::CancelButton:
          p.click(*cancel);
          break;
        case Answer::Enter:
          p.s.key(NamedKey::Enter);
          break;
        case Answer::Escape:
          p.s.key(NamedKey::Escape);
          break;
      }
      f = p.frame();
      if (!c.reason) {
        EXPECT_EQ(event_kinds(f.events),
                  std::vector<GameEventKind>{GameEventKind::CloseTransientDialog});
        continue;
      }
      ASSERT_EQ(event_kinds(f.events), std::vector<GameEventKind>{GameEventKind::ExpelGuildMember});
      const auto* expel = f.events[0].get_if<events::ExpelGuildMember>();
      EXPECT_EQ(expel->name, "Ana");
      EXPECT_EQ(expel->reason, *c.reason);
      EXPECT_EQ(expel->account_id, 2U);
      EXPECT_EQ(expel->character_id, 102U);
    }
  }
}

TEST(GuildExpelDialog, SysboxSizesDecideTheTexturedFrame) {
  const std::map<std::string, kelvanor::ui_core::TextureSize> all = {
      {kUi + "btn_ok.bmp", {48, 22}},
      {kUi + "sysbox_lu.bmp", {6, 7}},
      {kUi + "sysbox_ru.bmp", {5, 7}},
      {kUi + "sysbox_ld.bmp", {6, 8}},
  };
  auto without_ru = all;
  without_ru.erase(kUi + "sysbox_ru.bmp");

  ExpelPrompt found(true);
  EXPECT_TRUE(found.dialog.set_texture_sizes(size_lookup(all)));
  EXPECT_EQ(found.dialog.dialog.button_size, (kelvanor::ui_core::Vec2{48, 22}));
  EXPECT_FLOAT_EQ(found.dialog.dialog.container.left, 6);
  EXPECT_FLOAT_EQ(found.dialog.dialog.container.right, 5);
  EXPECT_FLOAT_EQ(found.dialog.dialog.container.top, 7);
  EXPECT_FLOAT_EQ(found.dialog.dialog.container.bottom, 8);

  ExpelPrompt missing(true);
  EXPECT_FALSE(missing.dialog.set_texture_sizes(size_lookup(without_ru)));
  EXPECT_EQ(missing.dialog.dialog.button_size, (kelvanor::ui_core::Vec2{48, 22}));

  const auto sysbox_quads = [](const auto& f) {
    return std::count_if(f.calls().begin(), f.calls().end(), [](const auto& call) {
      return image_of(call).find("sysbox_") != std::string::npos;
    });
  };
  EXPECT_GT(sysbox_quads(found.frame()), 0);
  // The flag alone does not skin the frame.
  EXPECT_EQ(sysbox_quads(missing.frame()), 0);
}

TEST(GuildExpelDialog, TexturesAreTheInputDialogsKnownPaths) {
  const auto paths = GuildExpelDialog::grf_texture_paths();
  const auto dialog_paths = InputDialog::grf_texture_paths();
  ASSERT_EQ(paths.size(), 15U);
  EXPECT_TRUE(std::equal(paths.begin(), paths.end(), dialog_paths.begin(), dialog_paths.end()));
  const auto known = kelvanor::resources::all_static_paths();
  for (const auto path : paths) {
    EXPECT_NE(std::find(known.begin(), known.end(), path), known.end()) << path;
  }
  const GuildExpelDialog dialog(1, 2, "Ana");
  EXPECT_EQ(dialog.dialog.id, 425U);
  EXPECT_FALSE(dialog.has_grf_textures());
  EXPECT_EQ(dialog.dialog.input.max_len, 39U);
  EXPECT_TRUE(dialog.dialog.has_cancel);
  EXPECT_TRUE(dialog.dialog.escape_cancels);
}

}  // namespace
}  // namespace guild_expel_dialog_test
