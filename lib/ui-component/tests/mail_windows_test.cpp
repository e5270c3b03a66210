#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/items.hpp>
#include <kelvanor/game/mail.hpp>
#include <kelvanor/resources/paths.hpp>
#include <kelvanor/ui_component/game/book_window.hpp>
#include <kelvanor/ui_component/game/mailbox_window.hpp>
#include <kelvanor/ui_component/game/quest_detail_window.hpp>
#include <kelvanor/ui_component/game/quest_window.hpp>
#include <kelvanor/ui_component/game/read_mail_window.hpp>
#include <kelvanor/ui_core/utf8.hpp>

#include <kelvanor/test_support/game_records.hpp>
#include <kelvanor/test_support/item_fixtures.hpp>
#include <kelvanor/test_support/ui_screen.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace mail_windows_test {
namespace {

namespace events = kelvanor::game::event;
namespace mw = kelvanor::ui_component::game::mailbox_window;
namespace rmw = kelvanor::ui_component::game::read_mail_window;
using events::GameEvent;
using events::GameEventKind;
using kelvanor::game::MailAttachment;
using kelvanor::game::MailEntry;
using kelvanor::game::MailItem;
using kelvanor::game::OpenedMail;
using kelvanor::models::enums::ItemType;
using kelvanor::test_support::event_kinds;
using kelvanor::test_support::find_text;
using kelvanor::test_support::GameRecords;
using kelvanor::test_support::Screen;
using kelvanor::ui_component::game::MailboxWindow;
using kelvanor::ui_component::game::ReadMailWindow;
using kelvanor::ui_core::Rect;
using kelvanor::ui_core::UiFrame;
using kelvanor::ui_core::event::NamedKey;

constexpr GameEventKind kList{185};
constexpr GameEventKind kOpen{186};
constexpr GameEventKind kDelete{187};
constexpr GameEventKind kTake{188};
constexpr GameEventKind kReset{189};
constexpr GameEventKind kAdd{190};
constexpr GameEventKind kSend{191};
constexpr GameEventKind kReturn{192};
constexpr GameEventKind kItemInfo{225};
constexpr std::uint32_t kInventoryDrag = 800;

// The mailbox at its default place (260, 60): rows from y 82, 50.5 apart.
constexpr float kBoxX = 260;
constexpr float kBoxY = 60;
float row_top(std::size_t i) { return kBoxY + 22 + 50.5F * static_cast<float>(i); }

MailEntry entry(std::uint32_t id, std::string sender = "Ana", std::string title = "Oi") {
  MailEntry e;
  e.mail_id = id;
  e.sender = std::move(sender);
  e.title = std::move(title);
  e.delete_time = 1700000000;
  return e;
}

struct Mail {
  Screen s;
  GameRecords records;
  MailboxWindow box;
  ReadMailWindow reader;

  Mail() {
    mail().mailbox_open = true;
    auto potion = kelvanor::test_support::make_item(2, ItemType::Healing, 1);
    auto arrows = kelvanor::test_support::make_item(5, ItemType::Ammo, 5);
    records.character.inventory.items = {potion, arrows};
  }
  kelvanor::game::MailState& mail() { return records.character.mail; }
  auto frame() { return s.windows_frame(records.data(), box, reader); }
  auto click(float x, float y) {
    s.pointer(x, y);
    s.press();
    auto f = frame();
    s.release();
    return f;
  }
  auto hover(float x, float y) {
    s.pointer(x, y);
    return frame();
  }
  void compose() {
    mail().compose_mode = true;
    (void)frame();
  }
  // A drag from the inventory released over the attachment slot; the
  // window's next frame sees the drop.
  auto drop_on_slot(std::int16_t index, std::uint32_t kind = kInventoryDrag) {
    const auto data = records.data();
    kelvanor::test_support::drop_at(s, kBoxX + 259, kBoxY + 345, kind,
                                    static_cast<std::uint16_t>(index),
                                    [&](UiFrame& f) { (void)box.build(f, data); });
    return frame();
  }
  auto click_send() { return click(kBoxX + 220, kBoxY + 383); }
  auto click_cancel() { return click(kBoxX + 268, kBoxY + 383); }
};

TEST(MailboxWindow, TruncateCountsCharactersNotBytes) {
  struct Case {
    std::string text;
    std::size_t max;
    std::string expected;
  };
  const Case cases[] = {
      {"", 3, ""},           {"abc", 3, "abc"},
      {"abcd", 3, "abc…"},   {"ação", 4, "ação"},
      {"açãoé", 4, "ação…"}, {"\xEF\xBF\xBD\xEF\xBF\xBDx", 2, "\xEF\xBF\xBD\xEF\xBF\xBD…"},
  };
  for (const auto& c : cases) EXPECT_EQ(mw::truncate(c.text, c.max), c.expected) << c.text;

  // Any valid text: at most max + 1 characters, still valid UTF-8.
  std::mt19937 random(7);
  const std::u32string alphabet = U"aç ã€😀z";
  for (int round = 0; round < 200; ++round) {
    std::string text;
    const int length = static_cast<int>(random() % 30);
    for (int i = 0; i < length; ++i) {
      kelvanor::ui_core::utf8::append(text, alphabet[random() % alphabet.size()]);
    }
    const std::size_t max = random() % 20;
    const std::string cut = mw::truncate(text, max);
    EXPECT_LE(kelvanor::ui_core::utf8::char_count(cut), max + 1);
    std::size_t pos = 0;
    while (pos < cut.size()) {
      EXPECT_NE(kelvanor::ui_core::utf8::next_char(cut, pos), U'\uFFFD') << cut;
    }
  }
}

TEST(MailboxWindow, InboxPagesOfSevenMails) {
  struct Case {
    std::size_t mails;
    std::string label;
    std::string label_after_next;
    std::size_t rows_after_next;
  };
  for (const auto& c : {Case{0, "1/1", "1/1", 0}, Case{7, "1/1", "1/1", 7},
                        Case{8, "1/2", "2/2", 1}, Case{15, "1/3", "2/3", 7}}) {
    SCOPED_TRACE(c.mails);
    Mail m;
    for (std::uint32_t i = 0; i < c.mails; ++i) {
      m.mail().mails.push_back(entry(100 + i, "Remetente" + std::to_string(i)));
    }
    auto f = m.frame();
    EXPECT_TRUE(f.shows("Correio"));
    EXPECT_TRUE(f.shows(c.label));
    EXPECT_EQ(f.shows("Remetente0"), c.mails > 0);
    EXPECT_FALSE(f.shows("Remetente7"));
    (void)m.click(kBoxX + 250, kBoxY + 385);  // "Próxima"
    f = m.frame();
    EXPECT_TRUE(f.shows(c.label_after_next));
    std::size_t rows = 0;
    for (std::size_t i = 0; i < c.mails; ++i) rows += f.shows("Remetente" + std::to_string(i));
    EXPECT_EQ(rows, c.rows_after_next);
    if (c.mails == 8) {
      const auto eighth = find_text(f.calls(), "Remetente7");
      ASSERT_TRUE(eighth);
      EXPECT_FLOAT_EQ(eighth->y, row_top(0) + 16);
    }
    (void)m.click(kBoxX + 60, kBoxY + 385);  // "Anterior"
    EXPECT_EQ(m.mail().page, 0U);
    (void)m.click(kBoxX + 60, kBoxY + 385);
    EXPECT_EQ(m.mail().page, 0U) << "no page before the first";
  }
}

TEST(MailboxWindow, PageFollowsMailsThatDisappear) {
  Mail m;
  for (std::uint32_t i = 0; i < 15; ++i) m.mail().mails.push_back(entry(i));
  m.mail().page = 2;
  (void)m.frame();
  EXPECT_EQ(m.mail().page, 2U);
  m.mail().mails.resize(9);
  const auto f = m.frame();
  EXPECT_EQ(m.mail().page, 1U);
  EXPECT_TRUE(f.shows("2/2"));
}

TEST(MailboxWindow, SenderAndSubjectCutWithTooltips) {
  struct Case {
    std::string sender;
    std::string title;
    std::string shown_sender;  // as the fake atlas reads it back
    bool subject_tooltip;
  };
  const std::string fifteen =
      "Jo\xC3\xA3o"
      "Concei\xC3\xA7\xC3\xA3oSi";  // 15 characters
  const std::string subject23 =
      "Lembran\xC3\xA7"
      "adeamanh\xC3\xA3"
      "001234";  // 23 characters
  ASSERT_EQ(kelvanor::ui_core::utf8::char_count(fifteen), 15U);
  ASSERT_EQ(kelvanor::ui_core::utf8::char_count(subject23), 23U);
  const Case cases[] = {
      {fifteen, subject23, "Jo\xE3oConcei\xE7\xE3oSi", false},
      {fifteen + "v", subject23 + "5", "Jo\xE3oConcei\xE7\xE3oSi?", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sender);
    Mail m;
    m.mail().mails.push_back(entry(1, c.sender, c.title));
    auto f = m.hover(kBoxX + 60, row_top(0) + 10);
    ASSERT_GE(f.texts.size(), 1U);
    bool sender_shown = false;
    for (const auto& text : f.texts) {
      // The fake atlas has no "…": it reads back as "?".
      sender_shown = sender_shown || text == c.shown_sender;
    }
    EXPECT_TRUE(sender_shown) << testing::PrintToString(f.texts);
    EXPECT_FALSE(f.overlay_texts.empty()) << "the whole sender on hover";
    f = m.hover(kBoxX + 100, row_top(0) + 32);
    EXPECT_EQ(!f.overlay_texts.empty(), c.subject_tooltip);
  }
}

TEST(MailboxWindow, SubjectClickOpensAndSenderClickReplies) {
  Mail m;
  m.mail().mails = {entry(70, "Ana"), entry(71, "Bruno")};
  auto f = m.click(kBoxX + 100, row_top(1) + 32);
  ASSERT_EQ(event_kinds(f.events), (std::vector<GameEventKind>{kOpen}));
  EXPECT_EQ(f.events[0].get_if<events::OpenMail>()->mail_id, 71);

  f = m.click(kBoxX + 60, row_top(0) + 10);
  EXPECT_TRUE(f.events.empty());
  EXPECT_TRUE(m.mail().compose_mode);
  EXPECT_EQ(m.box.recipient.text, "Ana");
  f = m.frame();
  EXPECT_TRUE(f.shows("Escrevermensagem"));
  EXPECT_EQ(m.box.recipient.text, "Ana") << "the form keeps the recipient";
}

TEST(MailboxWindow, DroppedItemsAttachAtOnceOrAskForTheAmount) {
  Mail m;
  m.compose();
  auto f = m.drop_on_slot(2);
  ASSERT_EQ(event_kinds(f.events), (std::vector<GameEventKind>{kReset, kAdd}));
  EXPECT_EQ(f.events[0].get_if<events::ResetMailAttachment>()->what_to_reset, 1);
  EXPECT_EQ(f.events[1].get_if<events::AddMailAttachment>()->inventory_index, 2);
  EXPECT_EQ(f.events[1].get_if<events::AddMailAttachment>()->count, 1);
  EXPECT_EQ(m.mail().pending_attachment, (MailAttachment{2, 502, 1, true}));
  EXPECT_FALSE(m.box.amount_prompt);

  // Ignored: another window's drag, an index no longer held.
  EXPECT_TRUE(m.drop_on_slot(2, 1800).events.empty());
  EXPECT_TRUE(m.drop_on_slot(9).events.empty());

  struct Case {
    std::string typed;
    std::optional<std::int32_t> attached;
  };
  for (const auto& c : {Case{"0", std::nullopt}, Case{"", std::nullopt}, Case{"3", 3}}) {
    SCOPED_TRACE(c.typed);
    m.mail().pending_attachment.reset();
    f = m.drop_on_slot(5);
    EXPECT_TRUE(f.events.empty());
    ASSERT_TRUE(m.box.amount_prompt);
    EXPECT_EQ(m.box.amount_prompt->input.text, "5");
    EXPECT_TRUE(m.box.amount_prompt->input.selection_anchor) << "preselected";
    EXPECT_TRUE(m.box.owns_keyboard(m.records.data()));
    m.box.amount_prompt->input.text = c.typed;
    m.s.key(NamedKey::Enter);
    f = m.frame();
    EXPECT_FALSE(m.box.amount_prompt);
    if (c.attached) {
      ASSERT_EQ(event_kinds(f.events), (std::vector<GameEventKind>{kReset, kAdd}));
      EXPECT_EQ(f.events[1].get_if<events::AddMailAttachment>()->count, *c.attached);
      EXPECT_EQ(m.mail().pending_attachment, (MailAttachment{5, 505, 3, true}));
    } else {
      EXPECT_TRUE(f.events.empty());
      EXPECT_FALSE(m.mail().pending_attachment);
    }
  }
}

// With the player's setting to skip the amount question, a dropped stack
// is attached whole.
TEST(MailboxWindow, WithTheAmountQuestionSkippedADroppedStackIsAttachedWhole) {
  Mail m;
  m.records.no_item_amount_question = true;
  m.compose();
  const auto f = m.drop_on_slot(5);
  ASSERT_EQ(event_kinds(f.events), (std::vector<GameEventKind>{kReset, kAdd}));
  EXPECT_EQ(f.events[1].get_if<events::AddMailAttachment>()->inventory_index, 5);
  EXPECT_EQ(f.events[1].get_if<events::AddMailAttachment>()->count, 5);
  EXPECT_EQ(m.mail().pending_attachment, (MailAttachment{5, 505, 5, true}));
  EXPECT_FALSE(m.box.amount_prompt);
}

TEST(MailboxWindow, AttachmentShownAndRemovedByAClick) {
  Mail m;
  m.compose();
  m.mail().attached_item = MailAttachment{5, 505, 4, true};
  auto f = m.frame();
  EXPECT_TRUE(f.shows("4"));
  f = m.click(kBoxX + 259, kBoxY + 345);
  ASSERT_EQ(event_kinds(f.events), (std::vector<GameEventKind>{kReset}));
  EXPECT_EQ(f.events[0].get_if<events::ResetMailAttachment>()->what_to_reset, 1);
  EXPECT_FALSE(m.mail().attached_item);
}

TEST(MailboxWindow, SendWithZenyAndSubject) {
  struct Case {
    std::string subject;
    std::string zeny;
    std::vector<GameEventKind> kinds;
    std::int32_t zeny_sent;
  };
  const Case cases[] = {
      {"Oi", "500", {kAdd, kSend}, 500},  {"Oi", "", {kSend}, 0}, {"Oi", "0", {kSend}, 0},
      {"  Oi ", "007", {kAdd, kSend}, 7}, {"   ", "500", {}, 0},  {"", "", {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.subject + "|" + c.zeny);
    Mail m;
    m.compose();
    m.box.recipient.text = "Bruno";
    m.box.subject.text = c.subject;
    m.box.body.text = " corpo ";
    m.box.zeny.text = c.zeny;
    auto f = m.click_send();
    EXPECT_EQ(event_kinds(f.events), c.kinds);
    EXPECT_EQ(m.mail().send_waiting, !c.kinds.empty());
    if (c.kinds.empty()) {
      ASSERT_EQ(f.overlay_texts.size(), 1U);
      EXPECT_EQ(f.overlay_texts[0], "Informeumassunto.");
      continue;
    }
    if (c.zeny_sent > 0) {
      const auto* add = f.events[0].get_if<events::AddMailAttachment>();
      EXPECT_EQ(add->inventory_index, 0);
      EXPECT_EQ(add->count, c.zeny_sent);
    }
    const auto* send = f.events.back().get_if<events::SendMail>();
    ASSERT_NE(send, nullptr);
    EXPECT_EQ(send->receiver, "Bruno");
    EXPECT_EQ(send->title, c.subject) << "as typed";
    EXPECT_EQ(send->body, " corpo ");
    EXPECT_TRUE(m.click_send().events.empty()) << "one send until the answer";
  }
}

TEST(MailboxWindow, CancelAndTheInboxTabLeaveComposeMode) {
  for (const bool by_tab : {false, true}) {
    SCOPED_TRACE(by_tab);
    Mail m;
    m.compose();
    m.box.subject.text = "Oi";
    m.mail().attached_item = MailAttachment{5, 505, 4, true};
    m.mail().send_waiting = true;
    auto f = by_tab ? m.click(kBoxX + 10, kBoxY + 40) : m.click_cancel();
    const std::vector<GameEventKind> expected =
        by_tab ? std::vector<GameEventKind>{kList} : std::vector<GameEventKind>{kReset, kList};
    EXPECT_EQ(event_kinds(f.events), expected);
    if (!by_tab) {
      EXPECT_EQ(f.events[0].get_if<events::ResetMailAttachment>()->what_to_reset, 0);
    }
    EXPECT_FALSE(m.mail().compose_mode);
    EXPECT_FALSE(m.mail().attached_item);
    EXPECT_FALSE(m.mail().send_waiting);
    EXPECT_TRUE(m.box.subject.text.empty());
    EXPECT_TRUE(f.shows("Para:")) << "the form is drawn in the frame of the click";
    f = m.frame();
    EXPECT_TRUE(f.shows("Correio"));
    EXPECT_FALSE(f.shows("Para:"));
  }
  // The write tab turns compose mode on; the inbox stays for this frame.
  Mail m;
  auto f = m.click(kBoxX + 10, kBoxY + 110);
  EXPECT_TRUE(m.mail().compose_mode);
  EXPECT_TRUE(f.shows("1/1"));
  EXPECT_TRUE(m.frame().shows("Para:"));
}

TEST(MailboxWindow, PrefillTakenOnceIntoTheForm) {
  Mail m;
  m.mail().compose_mode = true;
  m.mail().composed = std::pair<std::string, std::string>{"Ana", "RE:Oi"};
  (void)m.frame();
  EXPECT_FALSE(m.mail().composed);
  EXPECT_EQ(m.box.recipient.text, "Ana");
  EXPECT_EQ(m.box.subject.text, "RE:Oi");
  EXPECT_EQ(m.box.subject.cursor, 5U);
}

TEST(MailboxWindow, EscapeClosesThePromptThenTheMailboxAndTheReader) {
  Mail m;
  m.mail().mail_opened = true;
  m.mail().opened_mail.emplace();
  m.compose();
  (void)m.drop_on_slot(5);
  ASSERT_TRUE(m.box.amount_prompt);
  ASSERT_TRUE(m.box.wants_escape(m.records.data()));
  EXPECT_TRUE(m.box.on_escape(m.records.data()).empty());
  EXPECT_FALSE(m.box.amount_prompt);
  EXPECT_TRUE(m.mail().mailbox_open);
  EXPECT_TRUE(m.box.on_escape(m.records.data()).empty());
  EXPECT_FALSE(m.mail().mailbox_open);
  EXPECT_FALSE(m.mail().mail_opened);
  EXPECT_FALSE(m.box.wants_escape(m.records.data()));
}

TEST(MailboxWindow, CloseButtonAlsoClosesTheReader) {
  Mail m;
  m.mail().mail_opened = true;
  m.mail().opened_mail.emplace();
  m.box.subject.text = "rascunho";
  const auto f = m.click(kBoxX + 290, kBoxY + 8);
  EXPECT_TRUE(f.events.empty());
  EXPECT_FALSE(m.mail().mailbox_open);
  EXPECT_FALSE(m.mail().mail_opened);
  EXPECT_TRUE(m.frame().calls().empty());
  EXPECT_TRUE(m.box.subject.text.empty()) << "a closed mailbox empties its fields";
}

TEST(MailboxWindow, PromptFrameFromTheSysboxCorners) {
  const std::string folder = "data/texture/유저인터페이스/";
  MailboxWindow box;
  box.set_texture_sizes(kelvanor::test_support::size_lookup(
      {{folder + "sysbox_lu.bmp", {5, 6}}, {folder + "sysbox_ru.bmp", {7, 8}}}));
  EXPECT_FALSE(box.prompt_frame.container.has_textures) << "sysbox_ld is missing";
  box.set_texture_sizes(kelvanor::test_support::size_lookup({{folder + "sysbox_lu.bmp", {5, 6}},
                                                             {folder + "sysbox_ru.bmp", {7, 8}},
                                                             {folder + "sysbox_ld.bmp", {9, 10}}}));
  EXPECT_TRUE(box.prompt_frame.container.has_textures);
  EXPECT_FLOAT_EQ(box.prompt_frame.container.left, 5);
  EXPECT_FLOAT_EQ(box.prompt_frame.container.right, 7);
  EXPECT_FLOAT_EQ(box.prompt_frame.container.top, 6);
  EXPECT_FLOAT_EQ(box.prompt_frame.container.bottom, 10);
  box.set_has_grf_textures(true);
  EXPECT_TRUE(box.prompt_frame.textured);
}

// ---- the read-mail window

TEST(ReadMailWindow, BodyLaidOutAtTheWidth) {
  // 8-px glyphs: 33 characters fit into 264 px.
  const auto measure = [](std::string_view text) {
    return 8.0F * static_cast<float>(kelvanor::ui_core::utf8::char_count(text));
  };
  const std::string a20(20, 'a');
  const std::string b12(12, 'b');
  const std::string c40(40, 'c');
  struct Case {
    std::string body;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"a\n\nb", {"a", "", "b"}},           {"", {""}},
      {a20 + " " + b12, {a20 + " " + b12}}, {a20 + " " + b12 + " z", {a20 + " " + b12, "z"}},
      {"x " + c40 + " y", {"x", c40, "y"}}, {"a  b", {"a  b"}},
  };
  for (const auto& c : cases) EXPECT_EQ(rmw::layout_body(c.body, 264, measure), c.lines) << c.body;
}

struct Reader {
  Screen s;
  GameRecords records;
  ReadMailWindow reader;

  explicit Reader(OpenedMail opened) {
    auto& mail = records.character.mail;
    mail.mail_opened = true;
    mail.opened_mail = std::move(opened);
  }
  kelvanor::game::MailState& mail() { return records.character.mail; }
  auto frame() { return s.windows_frame(records.data(), reader); }
  Rect rect() const { return *s.window_rect(ReadMailWindow::kId); }
  auto click(float dx, float dy, bool right = false) {
    const Rect r = rect();
    s.pointer(r.x + dx, r.y + dy);
    if (right) {
      s.right_press();
    } else {
      s.press();
    }
    auto f = frame();
    s.release();
    return f;
  }
};

OpenedMail opened(std::string body = "Ola", std::uint32_t zeny = 0,
                  std::optional<MailItem> item = std::nullopt) {
  OpenedMail o;
  o.mail_id = 33;
  o.sender = "Ana";
  o.title = "Oi";
  o.body = std::move(body);
  o.zeny = zeny;
  o.attached_item = item;
  return o;
}

MailItem potion(std::uint16_t amount) {
  MailItem item;
  item.item_id = 501;
  item.amount = amount;
  item.identified = true;
  return item;
}

TEST(ReadMailWindow, ShowsFourteenBodyLines) {
  std::string body;
  for (int i = 1; i <= 20; ++i) body += "linha" + std::to_string(i) + (i < 20 ? "\n" : "");
  Reader r(opened(body));
  const auto f = r.frame();
  EXPECT_TRUE(f.shows("Lermensagem"));
  EXPECT_TRUE(f.shows("Ana"));
  EXPECT_TRUE(f.shows("linha14"));
  EXPECT_FALSE(f.shows("linha15"));
  const auto first = find_text(f.calls(), "linha1");
  ASSERT_TRUE(first);
  EXPECT_FLOAT_EQ(first->y, r.rect().y + 110);
}

TEST(ReadMailWindow, ZenyAndAmountShownInTheSlot) {
  struct Case {
    std::uint32_t zeny;
    std::optional<std::uint16_t> amount;
    std::optional<std::string> zeny_text;
    bool amount_shown;
  };
  const Case cases[] = {
      {999, std::nullopt, "999z", false},
      {1000000, std::nullopt, "1,000,000z", false},
      {0, 1, std::nullopt, false},
      {0, 2, std::nullopt, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.zeny);
    Reader r(opened("Ola", c.zeny, c.amount ? std::optional(potion(*c.amount)) : std::nullopt));
    const auto f = r.frame();
    bool any_zeny = false;
    for (const auto& t : f.texts) any_zeny = any_zeny || (t.size() > 1 && t.back() == 'z');
    EXPECT_EQ(any_zeny, c.zeny_text.has_value());
    if (c.zeny_text) {
      EXPECT_TRUE(f.shows(*c.zeny_text));
    }
    EXPECT_EQ(f.shows("2"), c.amount_shown);
    EXPECT_FALSE(f.shows("1"));
  }
}

TEST(ReadMailWindow, SlotTakesTheAttachmentAndShowsTheItem) {
  {
    Reader r(opened());
    (void)r.frame();
    EXPECT_TRUE(r.click(260, 344).events.empty()) << "nothing attached";
  }
  Reader r(opened("Ola", 10, potion(3)));
  (void)r.frame();
  auto f = r.click(260, 344);
  ASSERT_EQ(event_kinds(f.events), (std::vector<GameEventKind>{kTake}));
  EXPECT_EQ(f.events[0].get_if<events::TakeMailAttachment>()->mail_id, 33);
  f = r.click(260, 344, true);
  ASSERT_EQ(event_kinds(f.events), (std::vector<GameEventKind>{kItemInfo}));
  const auto& item = f.events[0].get_if<events::ShowItemInfo>()->item;
  EXPECT_EQ(item.item_id, 501);
  EXPECT_EQ(item.amount, 3);
  EXPECT_EQ(item.name, "Item nº 501");
  ASSERT_EQ(f.overlay_texts.size(), 1U) << "the name on hover";
}

TEST(ReadMailWindow, ButtonsReturnReplyAndDelete) {
  Reader r(opened());
  (void)r.frame();
  auto f = r.click(172, 383);
  ASSERT_EQ(event_kinds(f.events), (std::vector<GameEventKind>{kReturn}));
  EXPECT_EQ(f.events[0].get_if<events::ReturnMail>()->mail_id, 33);
  EXPECT_EQ(f.events[0].get_if<events::ReturnMail>()->sender_name, "Ana");

  f = r.click(220, 383);
  EXPECT_TRUE(f.events.empty());
  EXPECT_TRUE(r.mail().mailbox_open);
  EXPECT_TRUE(r.mail().compose_mode);
  EXPECT_EQ(r.mail().composed, (std::pair<std::string, std::string>{"Ana", "RE:Oi"}));
  EXPECT_TRUE(r.mail().mail_opened) << "the reader stays open";

  f = r.click(268, 383);
  ASSERT_EQ(event_kinds(f.events), (std::vector<GameEventKind>{kDelete}));
  EXPECT_EQ(f.events[0].get_if<events::DeleteMail>()->mail_id, 33);
}

TEST(ReadMailWindow, DeleteRefusedWhileAnAttachmentRemains) {
  for (const bool item : {false, true}) {
    Reader r(opened("Ola", item ? 0 : 50, item ? std::optional(potion(1)) : std::nullopt));
    (void)r.frame();
    const auto f = r.click(268, 383);
    EXPECT_TRUE(f.events.empty());
    ASSERT_EQ(f.overlay_texts.size(), 1U);
    EXPECT_EQ(f.overlay_texts[0], "Retireoanexoantesdeexcluiramensagem.");
  }
}

TEST(ReadMailWindow, EscapeAndCloseForgetTheOpenedMail) {
  for (const bool by_escape : {false, true}) {
    Reader r(opened());
    (void)r.frame();
    EXPECT_TRUE(r.reader.wants_escape(r.records.data()));
    if (by_escape) {
      EXPECT_TRUE(r.reader.on_escape(r.records.data()).empty());
    } else {
      (void)r.click(290, 8);
    }
    EXPECT_FALSE(r.mail().mail_opened);
    EXPECT_FALSE(r.mail().opened_mail);
    EXPECT_FALSE(r.reader.wants_escape(r.records.data()));
    EXPECT_TRUE(r.frame().calls().empty());
  }
}

TEST(MailQuestBookWindows, EveryFixedPathIsKnown) {
  using kelvanor::ui_component::game::BookWindow;
  using kelvanor::ui_component::game::QuestDetailWindow;
  using kelvanor::ui_component::game::QuestWindow;
  const auto known = kelvanor::resources::all_static_paths();
  const std::vector<std::pair<std::span<const std::string_view>, std::size_t>> lists = {
      {MailboxWindow::grf_texture_paths(),
       9 + kelvanor::ui_component::game::InputDialog::grf_texture_paths().size()},
      {ReadMailWindow::grf_texture_paths(), 9},
      {QuestWindow::grf_texture_paths(), 21},
      {QuestDetailWindow::grf_texture_paths(), 3},
      {BookWindow::grf_texture_paths(), 11},
  };
  for (const auto& [paths, count] : lists) {
    EXPECT_EQ(paths.size(), count);
    for (const auto path : paths) {
      EXPECT_NE(std::find(known.begin(), known.end(), path), known.end()) << path;
    }
  }
}

}  // namespace
}  // namespace mail_windows_test
