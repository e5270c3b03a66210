#include <kelvanor/game/character.hpp>
#include <kelvanor/game/data_table/data_tables.hpp>
#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/items.hpp>
#include <kelvanor/game/mail.hpp>
#include <kelvanor/resources/paths.hpp>
#include <kelvanor/ui_component/game/item_window_ids.hpp>
#include <kelvanor/ui_component/game/mailbox_window.hpp>
#include <kelvanor/ui_component/helper/fallback.hpp>
#include <kelvanor/ui_component/helper/window_chrome.hpp>
#include <kelvanor/ui_core/utf8.hpp>

#include "game/item_cell.hpp"
#include "game/window_place.hpp"

#include <fmt/format.h>

#include <array>
#include <charconv>

namespace kelvanor::ui_component::game {

namespace {

namespace events = ::kelvanor::game::event;
namespace chrome = helper::window_chrome;
using events::GameEvent;
using events::GameEventKind;

#define KELVANOR_UI "data/texture/유저인터페이스/basic_interface/"
constexpr std::string_view kInboxBackground = KELVANOR_UI "maillist1_bg.bmp";
constexpr std::string_view kComposeBackground = KELVANOR_UI "maillist2_bg.bmp";
constexpr std::string_view kEnvelope = KELVANOR_UI "envelop.bmp";
constexpr std::array<std::string_view, 2> kMailboxCloseFaces = {KELVANOR_UI "close2.bmp",
                                                                KELVANOR_UI "close2_a.bmp"};
constexpr std::array<std::string_view, 2> kMailboxSendFaces = {KELVANOR_UI "send.bmp",
                                                               KELVANOR_UI "send_a.bmp"};
constexpr std::array<std::string_view, 2> kMailboxCancelFaces = {KELVANOR_UI "cancel2.bmp",
                                                                 KELVANOR_UI "cancel2_a.bmp"};
#undef KELVANOR_UI

constexpr std::array<std::string_view, 9> kMailboxWindowOwnPaths = {
    kInboxBackground,      kComposeBackground,     kEnvelope,
    kMailboxCloseFaces[0], kMailboxCloseFaces[1],  kMailboxSendFaces[0],
    kMailboxSendFaces[1],  kMailboxCancelFaces[0], kMailboxCancelFaces[1],
};

constexpr float kMailboxWidth = 300.0F;
constexpr float kMailboxHeight = 400.0F;
constexpr float kMailboxTitleHeight = 16.0F;
constexpr float kMailboxRowStep = 50.5F;
constexpr float kMailboxSlot = 24.0F;
constexpr ui_core::Color kMailboxText = {0.0F, 0.0F, 0.0F, 1.0F};
constexpr ui_core::Color kMailboxRead = {0.55F, 0.5F, 0.46F, 1.0F};
constexpr ui_core::Color kMailboxLabel = {0.48F, 0.4F, 0.34F, 1.0F};

void mailbox_clear_field(ui_core::TextInput& field) {
  field.text.clear();
  field.cursor = 0;
  field.selection_anchor.reset();
}

void mailbox_set_field(ui_core::TextInput& field, std::string text) {
  field.text = std::move(text);
  field.cursor = ui_core::utf8::char_count(field.text);
  field.selection_anchor.reset();
}

std::string_view mailbox_trimmed(std::string_view text) {
  constexpr std::string_view kSpace = " \t\n\r\f\v";
  const std::size_t first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

// An unsigned 32-bit decimal number: an optional "+", digits only, no
// overflow.
std::optional<std::uint32_t> mailbox_read_u32(std::string_view text) {
  if (text.starts_with('+')) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

GameEvent mailbox_reset_attachment(std::uint8_t type) {
  return GameEvent::make(events::ResetMailAttachment{type});
}

}  // namespace

namespace mailbox_window {

void draw_tex(ui_core::UiFrame& frame, float x, float y, float w, float h, std::string_view path) {
  chrome::draw_textured_quad(frame, x, y, w, h, path);
}

std::string truncate(std::string_view text, std::size_t max_chars) {
  if (ui_core::utf8::char_count(text) <= max_chars) return std::string(text);
  std::string out(text.substr(0, ui_core::utf8::byte_offset(text, max_chars)));
  out += "…";
  return out;
}

bool button(ui_core::UiFrame& frame, ui_core::WidgetId id, float x, float y,
            std::string_view normal, std::string_view hovered, std::string_view caption) {
  return frame.button(id, {x, y, 43, 21}, normal, hovered, hovered, caption).clicked;
}

}  // namespace mailbox_window

std::span<const std::string_view> MailboxWindow::grf_texture_paths() {
  static const std::vector<std::string_view> paths =
      joined_paths(kMailboxWindowOwnPaths, InputDialog::grf_texture_paths());
  return paths;
}

void MailboxWindow::set_has_grf_textures(bool loaded) {
  has_textures = loaded;
  prompt_frame.textured = loaded;
}

void MailboxWindow::set_texture_sizes(const ui_core::TextureSizeLookup& lookup) {
  prompt_frame.container.set_texture_sizes(lookup);
}

bool MailboxWindow::wants_escape(const WindowData& data) const {
  return data.character.mail.mailbox_open;
}

std::vector<GameEvent> MailboxWindow::on_escape(const WindowData& data) {
  if (amount_prompt) {
    amount_prompt.reset();
    return {};
  }
  auto& mail = data.character.mail;
  mail.mailbox_open = false;
  mail.mail_opened = false;
  return {};
}

void MailboxWindow::clear_form() {
  for (auto* field : {&recipient, &subject, &body, &zeny}) mailbox_clear_field(*field);
  amount_prompt.reset();
}

std::vector<GameEvent> MailboxWindow::build(ui_core::UiFrame& frame, const WindowData& data) {
  std::vector<GameEvent> out;
  auto& mail = data.character.mail;
  if (!mail.mailbox_open) {
    clear_form();
    return out;
  }
  const chrome::TexturesFlagScope look(frame, has_textures);
  if (mail.compose_mode != last_compose_mode) {
    last_compose_mode = mail.compose_mode;
    if (!mail.compose_mode) clear_form();
  }
  if (mail.composed) {
    auto [to, title] = std::move(*mail.composed);
    mail.composed.reset();
    mailbox_set_field(recipient, std::move(to));
    mailbox_set_field(subject, std::move(title));
  }
  if (amount_prompt) {
    const std::array<ui_core::WidgetId, 1> modal = {kAmountPrompt + 3};
    frame.set_modal(modal);
  }
  const bool composing = mail.compose_mode;

  const ui_core::Rect rect =
      frame.window_at(kId, kMailboxWidth, kMailboxHeight, kMailboxTitleHeight, 260, 60);
  (void)frame.interact(kId, rect);
  const float x = rect.x;
  const float y = rect.y;
  if (has_textures) {
    mailbox_window::draw_tex(frame, x, y, kMailboxWidth, kMailboxHeight,
                             composing ? kComposeBackground : kInboxBackground);
  } else {
    helper::fallback::window_body(frame, x, y, kMailboxWidth, kMailboxHeight);
    helper::fallback::titlebar(frame, x, y, kMailboxWidth, kMailboxTitleHeight);
  }
  frame.text(x + 25, y + 12, composing ? "Escrever mensagem" : "Correio", kMailboxText);
  if (frame
          .button(kClose, {x + 283, y + 3, 16, 11}, kMailboxCloseFaces[0], kMailboxCloseFaces[1],
                  kMailboxCloseFaces[1], "x")
          .clicked) {
    mail.mailbox_open = false;
    mail.mail_opened = false;
    return out;
  }

  const auto inbox_tab = frame.interact(kInboxTab, {x + 2, y + 20, 22, 58});
  const auto write_tab = frame.interact(kWriteTab, {x + 2, y + 80, 22, 58});
  if (inbox_tab.hovered || write_tab.hovered) frame.pointer_on_control = true;
  if (!has_textures) {
    helper::fallback::cell(frame, x + 2, y + 20, 22, 58, !composing);
    helper::fallback::cell(frame, x + 2, y + 80, 22, 58, composing);
    frame.text(x + 5, y + 50, "In", kMailboxText);
    frame.text(x + 5, y + 110, "Wr", kMailboxText);
  }
  if (composing && inbox_tab.clicked) {
    mail.switch_to_inbox();
    clear_form();
    out.push_back(GameEvent::from_kind(GameEventKind::RequestMailList));
  } else if (!composing && write_tab.clicked) {
    mail.compose_mode = true;
  }
  if (composing) {
    draw_compose(frame, data, x, y, out);
  } else {
    draw_inbox(frame, data, x, y, out);
  }
  return out;
}

void MailboxWindow::draw_inbox(ui_core::UiFrame& frame, const WindowData& data, float x, float y,
                               std::vector<GameEvent>& out) {
  auto& mail = data.character.mail;
  (void)mail.clamp_page();
  std::optional<std::uint32_t> open_id;
  std::optional<std::string> reply_to;
  const std::size_t first = mail.page * ::kelvanor::game::MailState::kMailsPerPage;
  for (std::size_t i = 0;
       i < ::kelvanor::game::MailState::kMailsPerPage && first + i < mail.mails.size(); ++i) {
    const auto& entry = mail.mails[first + i];
    const float r = y + 22 + kMailboxRowStep * static_cast<float>(i);
    const ui_core::Color& color = entry.opened ? kMailboxRead : kMailboxText;
    if (!entry.opened && has_textures) {
      mailbox_window::draw_tex(frame, x + 28, r + 19.75F, 16, 11, kEnvelope);
    }
    const auto row = static_cast<ui_core::WidgetId>(i);
    frame.text(x + 48, r + 16, mailbox_window::truncate(entry.sender, kSenderChars), color);
    const auto sender_hit = frame.interact(kFirstSender + row, {x + 48, r + 4, 130, 16});
    if (sender_hit.hovered) {
      frame.pointer_on_control = true;
      frame.tooltip(x + 48, r - 4, entry.sender);
    }
    frame.text_right(
        x + 288, r + 16,
        ::kelvanor::game::mail::format_mail_date(static_cast<std::uint32_t>(entry.delete_time)),
        color);
    frame.text(x + 48, r + 36, mailbox_window::truncate(entry.title, kSubjectChars), color);
    const auto subject_hit = frame.interact(kFirstSubject + row, {x + 48, r + 22, 240, 20});
    if (subject_hit.hovered) {
      frame.pointer_on_control = true;
      if (ui_core::utf8::char_count(entry.title) > kSubjectChars) {
        frame.tooltip(x + 48, r + 6, entry.title);
      }
    }
    if (subject_hit.clicked) open_id = entry.mail_id;
    if (sender_hit.clicked) reply_to = entry.sender;
  }

  const auto prev = frame.interact(kPrevPage, {x + 46, y + 376, 40, 18});
  const auto next = frame.interact(kNextPage, {x + 232, y + 376, 40, 18});
  if (prev.hovered || next.hovered) frame.pointer_on_control = true;
  const std::size_t pages = std::max<std::size_t>(mail.page_count(), 1);
  frame.text(x + 46, y + 391, "Anterior", kMailboxText);
  frame.text(x + 232, y + 391, "Próxima", kMailboxText);
  const std::string label = fmt::format("{}/{}", mail.page + 1, pages);
  frame.text(x + 154 - frame.font.measure_text(label) / 2, y + 391, label, kMailboxText);
  if (prev.clicked && mail.page > 0) --mail.page;
  if (next.clicked && mail.page + 1 < pages) ++mail.page;

  if (open_id) {
    out.push_back(GameEvent::make(events::OpenMail{static_cast<std::int32_t>(*open_id)}));
  }
  if (reply_to) {
    mail.compose_mode = true;
    mailbox_set_field(recipient, std::move(*reply_to));
  }
}

void MailboxWindow::draw_compose(ui_core::UiFrame& frame, const WindowData& data, float x, float y,
                                 std::vector<GameEvent>& out) {
  auto& character = data.character;
  auto& mail = character.mail;
  frame.text(x + 55, y + 44, "Para:", kMailboxLabel);
  frame.text(x + 55, y + 74, "Assunto:", kMailboxLabel);
  (void)frame.text_input(kRecipientField, {x + 88, y + 34, 150, 16}, recipient,
                         ui_core::text_field_style::Plain{});
  (void)frame.text_input(kSubjectField, {x + 88, y + 64, 170, 16}, subject,
                         ui_core::text_field_style::Plain{});
  (void)frame.text_input(kBodyField, {x + 38, y + 98, 244, 220}, body,
                         ui_core::text_field_style::Plain{});
  (void)frame.text_input(kZenyField, {x + 135, y + 340, 65, 16}, zeny,
                         ui_core::text_field_style::Shaded{});

  const ui_core::Rect slot{x + 247, y + 333, kMailboxSlot, kMailboxSlot};
  const auto slot_hit = frame.interact(kSlot, slot);
  if (!has_textures) helper::fallback::slot_cell(frame, slot.x, slot.y, slot.width, slot.height);
  if (slot_hit.hovered) frame.pointer_on_control = true;
  if (const auto attached = mail.attached_item) {
    if (const auto resource = data.tables.item_resources.get_resource_name_for(
            attached->item_id, attached->identified)) {
      mailbox_window::draw_tex(frame, slot.x, slot.y, slot.width, slot.height,
                               resources::ui::item::icon(*resource));
    }
    if (attached->amount > 1) {
      frame.text_right(x + 271, y + 357, fmt::to_string(attached->amount), kMailboxText);
    }
    if (slot_hit.clicked) {
      out.push_back(mailbox_reset_attachment(1));
      mail.attached_item.reset();
    }
  }

  if (const auto drop = frame.drop_zone(slot);
      drop && drop->kind == drag_kind::kInventory && drop->value <= 0xFFFFU) {
    const std::int16_t index = item_cell::dropped_index(drop->value);
    if (const auto* item = character.inventory.get_item(index)) {
      if (const auto attached = amount_without_prompt(item->amount, data.no_item_amount_question)) {
        out.push_back(mailbox_reset_attachment(1));
        out.push_back(GameEvent::make(events::AddMailAttachment{index, *attached}));
        mail.pending_attachment = {index, item->item_id, *attached, item->identified};
      } else {
        InputDialogConfig config;
        config.initial_text = fmt::to_string(item->amount);
        config.layout = input_dialog_layout::Full{
            item_cell::display_name(*item, &data.tables, character.name_cache), true};
        config.max_value = item->amount;
        config.max_len = 6;
        config.digits_only = true;
        amount_prompt.emplace(std::move(config), kAmountPrompt);
        amount_prompt->container = prompt_frame.container;
        amount_prompt->button_size = prompt_frame.button_size;
        prompt_index = index;
        prompt_item_id = item->item_id;
        prompt_identified = item->identified;
      }
    }
  }

  if (amount_prompt) {
    amount_prompt->textured = prompt_frame.textured;
    const auto answer = amount_prompt->build(frame);
    if (answer == InputDialogAnswer::Ok) {
      const auto amount = amount_prompt->value_i16();
      if (amount && *amount > 0) {
        out.push_back(mailbox_reset_attachment(1));
        out.push_back(GameEvent::make(events::AddMailAttachment{prompt_index, *amount}));
        mail.pending_attachment = {prompt_index, prompt_item_id, *amount, prompt_identified};
      }
    }
    if (answer != InputDialogAnswer::None) amount_prompt.reset();
  }

  const bool send = mailbox_window::button(frame, kSend, x + 200, y + 373, kMailboxSendFaces[0],
                                           kMailboxSendFaces[1], "Enviar");
  const bool cancel = mailbox_window::button(
      frame, kCancel, x + 248, y + 373, kMailboxCancelFaces[0], kMailboxCancelFaces[1], "Cancelar");
  if (send && !mail.send_waiting) {
    if (mailbox_trimmed(subject.text).empty()) {
      frame.tooltip(x + 160, y + 357, "Informe um assunto.");
    } else {
      mail.send_waiting = true;
      if (const auto amount = mailbox_read_u32(mailbox_trimmed(zeny.text)); amount && *amount > 0) {
        out.push_back(
            GameEvent::make(events::AddMailAttachment{0, static_cast<std::int32_t>(*amount)}));
      }
      out.push_back(GameEvent::make(events::SendMail{recipient.text, subject.text, body.text}));
    }
  }
  if (cancel) {
    out.push_back(mailbox_reset_attachment(0));
    mail.switch_to_inbox();
    clear_form();
    out.push_back(GameEvent::from_kind(GameEventKind::RequestMailList));
  }
}

}  // namespace kelvanor::ui_component::game
