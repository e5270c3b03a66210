#include <kelvanor/game/character.hpp>
#include <kelvanor/game/data_table/data_tables.hpp>
#include <kelvanor/game/events/items.hpp>
#include <kelvanor/game/mail.hpp>
#include <kelvanor/resources/paths.hpp>
#include <kelvanor/ui_component/game/mailbox_window.hpp>
#include <kelvanor/ui_component/game/read_mail_window.hpp>
#include <kelvanor/ui_component/helper/fallback.hpp>
#include <kelvanor/ui_component/helper/format.hpp>
#include <kelvanor/ui_component/helper/window_chrome.hpp>

#include <fmt/format.h>

#include <array>
#include <optional>

namespace kelvanor::ui_component::game {

namespace {

namespace events = ::kelvanor::game::event;
namespace chrome = helper::window_chrome;
using events::GameEvent;

#define KELVANOR_UI "data/texture/유저인터페이스/basic_interface/"
constexpr std::string_view kReadMailBackground = KELVANOR_UI "maillist3_bg.bmp";
constexpr std::array<std::string_view, 2> kReadMailCloseFaces = {KELVANOR_UI "close2.bmp",
                                                                 KELVANOR_UI "close2_a.bmp"};
constexpr std::array<std::string_view, 2> kReadMailReturnFaces = {KELVANOR_UI "return.bmp",
                                                                  KELVANOR_UI "return_a.bmp"};
constexpr std::array<std::string_view, 2> kReadMailReplyFaces = {KELVANOR_UI "remail.bmp",
                                                                 KELVANOR_UI "remail_a.bmp"};
constexpr std::array<std::string_view, 2> kReadMailDeleteFaces = {KELVANOR_UI "del.bmp",
                                                                  KELVANOR_UI "del_a.bmp"};
#undef KELVANOR_UI

constexpr std::array<std::string_view, 9> kReadMailWindowPaths = {
    kReadMailBackground,     kReadMailCloseFaces[0],  kReadMailCloseFaces[1],
    kReadMailReturnFaces[0], kReadMailReturnFaces[1], kReadMailReplyFaces[0],
    kReadMailReplyFaces[1],  kReadMailDeleteFaces[0], kReadMailDeleteFaces[1],
};

constexpr float kReadMailWidth = 300.0F;
constexpr float kReadMailHeight = 400.0F;
constexpr float kReadMailTitleHeight = 16.0F;
constexpr float kReadMailSlot = 24.0F;
constexpr ui_core::Color kReadMailText = {0.0F, 0.0F, 0.0F, 1.0F};
constexpr ui_core::Color kReadMailLabel = {0.65F, 0.59F, 0.55F, 1.0F};

}  // namespace

namespace read_mail_window {

std::vector<std::string> layout_body(std::string_view body, float max_width,
                                     const ui_core::draw::MeasureFn& measure) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = body.find('\n', start);
    const std::string_view segment =
        body.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    std::string line;
    bool line_empty = true;
    std::size_t word_start = 0;
    while (true) {
      const std::size_t space = segment.find(' ', word_start);
      const std::string_view word =
          segment.substr(word_start, space == std::string_view::npos ? std::string_view::npos
                                                                     : space - word_start);
      std::string candidate = line_empty ? std::string(word) : line + " " + std::string(word);
      if (line_empty || measure(candidate) <= max_width) {
        line = std::move(candidate);
      } else {
        lines.push_back(std::move(line));
        line = std::string(word);
      }
      line_empty = false;
      if (space == std::string_view::npos) break;
      word_start = space + 1;
    }
    lines.push_back(std::move(line));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

}  // namespace read_mail_window

std::span<const std::string_view> ReadMailWindow::grf_texture_paths() {
  return kReadMailWindowPaths;
}

bool ReadMailWindow::wants_escape(const WindowData& data) const {
  const auto& mail = data.character.mail;
  return mail.mail_opened && mail.opened_mail.has_value();
}

std::vector<GameEvent> ReadMailWindow::on_escape(const WindowData& data) {
  auto& mail = data.character.mail;
  mail.mail_opened = false;
  mail.opened_mail.reset();
  return {};
}

std::vector<GameEvent> ReadMailWindow::build(ui_core::UiFrame& frame, const WindowData& data) {
  std::vector<GameEvent> out;
  auto& mail = data.character.mail;
  if (!mail.mail_opened || !mail.opened_mail) return out;
  const chrome::TexturesFlagScope look(frame, has_textures);
  const ui_core::Rect rect =
      frame.window_at(kId, kReadMailWidth, kReadMailHeight, kReadMailTitleHeight, 560, 60);
  (void)frame.interact(kId, rect);
  const float x = rect.x;
  const float y = rect.y;
  if (has_textures) {
    chrome::draw_textured_quad(frame, x, y, kReadMailWidth, kReadMailHeight, kReadMailBackground);
  } else {
    helper::fallback::window_body(frame, x, y, kReadMailWidth, kReadMailHeight);
    helper::fallback::titlebar(frame, x, y, kReadMailWidth, kReadMailTitleHeight);
  }

  const ::kelvanor::game::OpenedMail& opened = *mail.opened_mail;
  frame.text(x + 25, y + 12, "Ler mensagem", kReadMailText);
  frame.text(x + 20, y + 40, "De:", kReadMailLabel);
  frame.text(x + 80, y + 40, opened.sender, kReadMailText);
  frame.text(x + 20, y + 58, "Assunto:", kReadMailLabel);
  frame.text(x + 80, y + 58, opened.title, kReadMailText);

  const auto lines = read_mail_window::layout_body(
      opened.body, kBodyWidth,
      [&font = frame.font](std::string_view text) { return font.measure_text(text); });
  for (std::size_t k = 0; k < lines.size() && k < kBodyLines; ++k) {
    frame.text(x + 20, y + 110 + 14.0F * static_cast<float>(k), lines[k], kReadMailText);
  }

  const ui_core::Rect slot{x + 248, y + 332, kReadMailSlot, kReadMailSlot};
  if (!has_textures) helper::fallback::slot_cell(frame, slot.x, slot.y, slot.width, slot.height);
  const auto slot_hit = frame.interact(kSlot, slot);
  if (slot_hit.hovered) frame.pointer_on_control = true;

  std::optional<GameEvent> item_info;
  if (const auto& item = opened.attached_item) {
    const auto& tables = data.tables;
    const bool names_loaded = !tables.item_names.identified.empty();
    const std::string name =
        names_loaded ? tables.item_names.get_name_or_id_for(item->item_id, item->identified)
                     : fmt::format("Item nº {}", item->item_id);
    const auto resource =
        tables.item_resources.get_resource_name_for(item->item_id, item->identified);
    if (resource) {
      chrome::draw_textured_quad(frame, slot.x, slot.y, slot.width, slot.height,
                                 resources::ui::item::icon(*resource));
    }
    if (item->amount > 1) {
      frame.text_right(x + 272, y + 356, fmt::to_string(item->amount), kReadMailText);
    }
    if (slot_hit.hovered) frame.tooltip(x + 248, y + 316, name);
    if (slot_hit.right_clicked) {
      const std::optional<std::string> resource_name =
          resource ? std::optional<std::string>(std::string(*resource)) : std::nullopt;
      item_info = GameEvent::make(events::ShowItemInfo{item->to_item(name, resource_name)});
    }
  }
  if (opened.zeny != 0) {
    frame.text(x + 140, y + 348, helper::format::format_thousands(opened.zeny) + " z",
               kReadMailText);
  }
  const bool has_attachment = opened.zeny != 0 || opened.attached_item.has_value();
  if (slot_hit.clicked && has_attachment) {
    out.push_back(GameEvent::make(events::TakeMailAttachment{opened.mail_id}));
  }

  const float buttons_y = y + 373;
  if (mailbox_window::button(frame, kReturn, x + 152, buttons_y, kReadMailReturnFaces[0],
                             kReadMailReturnFaces[1], "Voltar")) {
    out.push_back(GameEvent::make(events::ReturnMail{opened.mail_id, opened.sender}));
  }
  if (mailbox_window::button(frame, kReply, x + 200, buttons_y, kReadMailReplyFaces[0],
                             kReadMailReplyFaces[1], "Responder")) {
    mail.mailbox_open = true;
    mail.compose_mode = true;
    mail.composed = std::pair{opened.sender, "RE:" + opened.title};
  }
  if (mailbox_window::button(frame, kDelete, x + 248, buttons_y, kReadMailDeleteFaces[0],
                             kReadMailDeleteFaces[1], "Excluir")) {
    if (has_attachment) {
      frame.tooltip(x + 128, y + 357, "Retire o anexo antes de excluir a mensagem.");
    } else {
      out.push_back(GameEvent::make(events::DeleteMail{opened.mail_id}));
    }
  }
  if (item_info) out.push_back(std::move(*item_info));
  if (frame
          .button(kClose, {x + 283, y + 3, 16, 11}, kReadMailCloseFaces[0], kReadMailCloseFaces[1],
                  kReadMailCloseFaces[1], "x")
          .clicked) {
    mail.mail_opened = false;
    mail.opened_mail.reset();
  }
  return out;
}

}  // namespace kelvanor::ui_component::game
