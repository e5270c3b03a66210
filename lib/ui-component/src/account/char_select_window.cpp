#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/session.hpp>
#include <kelvanor/game/job_class.hpp>
#include <kelvanor/ui_component/account/char_select_window.hpp>
#include <kelvanor/ui_component/helper/window_chrome.hpp>

#include "account/login_pictures.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <utility>

namespace kelvanor::ui_component::account {

namespace {

namespace events = ::kelvanor::game::event;
namespace chrome = helper::window_chrome;
using events::CharacterInfo;
using events::GameEvent;
using events::GameEventKind;
using ui_core::Color;
using ui_core::Rect;
using ui_core::UiFrame;

constexpr float kCharSelectWidth = 576.0F;
constexpr float kCharSelectHeight = 342.0F;
constexpr float kTitleBand = 22.0F;
constexpr std::array<float, 3> kSlotX = {60.0F, 224.0F, 386.0F};
constexpr float kSlotY = 44.0F;
constexpr float kSlotWidth = 126.0F;
constexpr float kSlotHeight = 132.0F;
constexpr std::size_t kSlotsPerPage = 3;
constexpr std::string_view kTitle = "Selecionar personagem";

constexpr Color kCharSelectFallbackBackground = {0.94F, 0.95F, 0.92F, 0.98F};
constexpr Color kDarkText = {0.15F, 0.16F, 0.32F, 1.0F};
constexpr Color kSlotOutline = {0.78F, 0.8F, 0.86F, 1.0F};
constexpr Color kSelectedOutline = {0.5F, 0.62F, 0.9F, 1.0F};
constexpr Color kRed = {0.85F, 0.3F, 0.3F, 1.0F};
constexpr Color kDimming = {0.0F, 0.0F, 0.0F, 0.55F};

constexpr std::string_view kBackground =
    "data/texture/유저인터페이스/login_interface/win_select.bmp";
constexpr std::string_view kBoxSelect =
    "data/texture/유저인터페이스/login_interface/box_select.bmp";
constexpr std::string_view kOk = "data/texture/유저인터페이스/btn_ok.bmp";
constexpr std::string_view kOkHover = "data/texture/유저인터페이스/btn_ok_a.bmp";
constexpr std::string_view kOkPressed = "data/texture/유저인터페이스/btn_ok_b.bmp";
constexpr std::string_view kDel = "data/texture/유저인터페이스/btn_del.bmp";
constexpr std::string_view kDelHover = "data/texture/유저인터페이스/btn_del_a.bmp";
constexpr std::string_view kDelPressed = "data/texture/유저인터페이스/btn_del_b.bmp";

constexpr std::array<std::string_view, 20> kCharSelectTexturePaths = {
    kBackground,
    kBoxSelect,
    kScrollLeft,
    kScrollRight,
    kOk,
    kOkHover,
    kOkPressed,
    kCancel,
    kCancelHover,
    kCancelPressed,
    kMake,
    kMakeHover,
    kMakePressed,
    kDel,
    kDelHover,
    kDelPressed,
    "data/texture/유저인터페이스/basic_interface/titlebar_mid.bmp",
    "data/texture/유저인터페이스/basic_interface/btnbar_mid2.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_base_off.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_base_on.bmp",
};

// A character's slot: its slot byte read as signed, a negative one as 0.
std::size_t slot_number(const CharacterInfo& c) {
  const auto signed_slot = static_cast<std::int8_t>(c.char_num);
  return signed_slot < 0 ? 0 : static_cast<std::size_t>(signed_slot);
}

// The 1-pixel outline of a box.
void outline(UiFrame& frame, float x, float y, float w, float h, const Color& color) {
  CharSelectWindow::push_color_quad(frame, x, y, w, 1, color);
  CharSelectWindow::push_color_quad(frame, x, y + h - 1, w, 1, color);
  CharSelectWindow::push_color_quad(frame, x, y, 1, h, color);
  CharSelectWindow::push_color_quad(frame, x + w - 1, y, 1, h, color);
}

std::uint8_t low_byte(std::size_t slot) { return static_cast<std::uint8_t>(slot & 0xFF); }

GameEvent play_or_create(bool occupied, std::size_t slot) {
  if (occupied) return GameEvent::make(events::SelectCharacter{low_byte(slot)});
  return GameEvent::make(events::OpenCharCreate{low_byte(slot)});
}

// The twelve texts of the information panel, row by row, left then right.
std::array<std::string, 12> info_texts(const CharacterInfo& c) {
  return {c.name,
          fmt::to_string(c.str),
          ::kelvanor::game::job_class::job_class_name(c.class_),
          fmt::to_string(c.agi),
          fmt::to_string(c.level),
          fmt::to_string(c.vit),
          fmt::to_string(c.exp),
          fmt::to_string(c.int_),
          fmt::format("{} / {}", c.hp, c.maxhp),
          fmt::to_string(c.dex),
          fmt::format("{} / {}", c.sp, c.maxsp),
          fmt::to_string(c.luk)};
}

}  // namespace

CharSelectWindow::CharSelectWindow(std::vector<CharacterInfo> characters_)
    : characters(std::move(characters_)) {
  std::size_t lowest = 0;
  if (!characters.empty()) {
    lowest = slot_number(*std::min_element(
        characters.begin(), characters.end(),
        [](const auto& a, const auto& b) { return slot_number(a) < slot_number(b); }));
  }
  page = lowest / kSlotsPerPage;
  page_index = lowest % kSlotsPerPage;
}

std::optional<std::size_t> CharSelectWindow::character_in_slot(std::size_t slot) const {
  for (std::size_t i = 0; i < characters.size(); ++i) {
    if (slot_number(characters[i]) == slot) return i;
  }
  return std::nullopt;
}

void CharSelectWindow::move_selection(std::int64_t d) {
  if (total_slots == 0) return;
  const auto total = static_cast<std::int64_t>(total_slots);
  const std::int64_t moved = static_cast<std::int64_t>(selected_slot()) + d;
  const auto slot = static_cast<std::size_t>(((moved % total) + total) % total);
  page = slot / kSlotsPerPage;
  page_index = slot % kSlotsPerPage;
}

std::vector<GameEvent> CharSelectWindow::build(UiFrame& frame) {
  std::vector<GameEvent> out;
  const bool saved_textures = std::exchange(frame.textures_loaded, has_textures);
  // Whether the prompt is open is settled once for the whole frame: a
  // prompt opened below is drawn from the next frame on.
  const bool prompt_open = delete_prompt.has_value();
  const auto& ctx = frame.ctx;

  if (!prompt_open) {
    if (ctx.left_arrow_pressed) move_selection(-1);
    if (ctx.right_arrow_pressed) move_selection(1);
  }

  // On a screen narrower than the window (a 640 x 480 window at 125 %
  // leaves 512) the window takes the screen's width: its picture stays
  // centred, its side margins past the screen's edges, and the buttons of
  // its bottom corners move in to stand on the screen. The slots, page
  // arrows and text lie within 40 of the picture's edges.
  const float width =
      ctx.screen_size.x > 0.0F ? std::min(kCharSelectWidth, ctx.screen_size.x) : kCharSelectWidth;
  const Rect r =
      frame.window_account(char_select_id::kWindow, width, kCharSelectHeight, kTitleBand);
  const float inset = (kCharSelectWidth - r.width) / 2.0F;
  position = {r.x - inset, r.y};
  const float x = position.x;
  const float y = r.y;
  const float line = frame.font.line_height();
  if (has_textures) {
    push_quad(frame, x, y, kCharSelectWidth, kCharSelectHeight, kBackground);
    chrome::draw_titlebar(frame, x, y, kCharSelectWidth, kTitleBand, true);
    frame.text(x + 18, y + 2 + frame.font.ascent(), kTitle, kBlack);
  } else {
    push_color_quad(frame, x, y, kCharSelectWidth, kCharSelectHeight,
                    kCharSelectFallbackBackground);
    frame.text(x + (kCharSelectWidth - frame.font.measure_text(kTitle)) / 2, y + line, kTitle,
               kDarkText);
  }

  // Slot boxes of the current page.
  for (std::size_t j = 0; j < kSlotsPerPage; ++j) {
    const float bx = x + kSlotX[j];
    const float by = y + kSlotY;
    if (!has_textures) outline(frame, bx, by, kSlotWidth, kSlotHeight, kSlotOutline);
    const auto response =
        frame.interact(char_select_id::kFirstSlot + static_cast<ui_core::WidgetId>(j),
                       {bx, by, kSlotWidth, kSlotHeight});
    if (response.hovered) frame.pointer_on_control = true;
    if (!prompt_open && (response.clicked || response.double_clicked)) page_index = j;
    if (!prompt_open && response.double_clicked) {
      const std::size_t slot = page * kSlotsPerPage + j;
      out.push_back(play_or_create(character_in_slot(slot).has_value(), slot));
    }
    if (page_index == j) {
      if (has_textures) {
        push_quad(frame, bx - 5, y + 40, 139, 144, kBoxSelect);
      } else {
        outline(frame, bx, by, kSlotWidth, kSlotHeight, kSelectedOutline);
      }
    }
  }

  const std::size_t pages = (total_slots + kSlotsPerPage - 1) / kSlotsPerPage;
  if (pages >= 2 && !prompt_open) {
    if (frame
            .button(char_select_id::kPagePrevious, {x + 40, y + 105, 13, 13}, kScrollLeft,
                    kScrollLeft, kScrollLeft, "<")
            .clicked) {
      move_selection(-3);
    }
    if (frame
            .button(char_select_id::kPageNext, {x + 523, y + 105, 13, 13}, kScrollRight,
                    kScrollRight, kScrollRight, ">")
            .clicked) {
      move_selection(3);
    }
  }

  const std::size_t slot = selected_slot();
  const auto selected = character_in_slot(slot);
  if (selected) {
    const auto texts = info_texts(characters[*selected]);
    for (std::size_t k = 0; k < 6; ++k) {
      const float row_y = y + 206 + 16 * static_cast<float>(k) + line / 1.5F;
      frame.text(x + 68, row_y, texts[2 * k], kDarkText);
      frame.text(x + 216, row_y, texts[2 * k + 1], kDarkText);
    }
  }

  // Captioned buttons are drawn in the toolkit's look whatever the textures.
  const bool window_textures = std::exchange(frame.textures_loaded, false);
  // A caption wider than its button reaches past it: on a squeezed window
  // the corner buttons stand in far enough to keep it on the screen.
  const auto overhang = [&](std::string_view caption) {
    return inset > 0.0F ? std::max(0.0F, (frame.font.measure_text(caption) - 42.0F) / 2.0F) : 0.0F;
  };
  const float right_shift = inset + overhang("Voltar");
  const Rect right_button{x + 484 - right_shift, y + 318, 42, 20};
  if (frame
          .button(char_select_id::kBack, {x + 530 - right_shift, y + 318, 42, 20}, kCancel,
                  kCancelHover, kCancelPressed, "Voltar")
          .clicked &&
      !prompt_open) {
    out.push_back(GameEvent::from_kind(GameEventKind::BackToServerList));
  }
  if (selected) {
    if (frame.button(char_select_id::kOk, right_button, kOk, kOkHover, kOkPressed, "OK").clicked &&
        !prompt_open) {
      out.push_back(play_or_create(true, slot));
    }
    if (frame
            .button(char_select_id::kDelete, {x + 4 + inset + overhang("Excluir"), y + 318, 42, 20},
                    kDel, kDelHover, kDelPressed, "Excluir")
            .clicked &&
        !prompt_open) {
      const std::uint32_t char_id = characters[*selected].gid;
      open_delete_dialog(char_id);
      out.push_back(GameEvent::make(events::ReserveCharacterDeletion{char_id}));
    }
  } else if (frame
                 .button(char_select_id::kCreate, right_button, kMake, kMakeHover, kMakePressed,
                         "Criar")
                 .clicked &&
             !prompt_open) {
    out.push_back(play_or_create(false, slot));
  }
  if (status_text) frame.text(x + 4 + inset, y + 318 - line, *status_text, kRed);
  frame.textures_loaded = window_textures;

  sprite_split = frame.draw_calls.size();

  // The keys belong to the message dialog while it owns the keyboard: the
  // Enter that closes a notice does nothing else.
  const bool enter = ctx.enter_pressed && !frame.keyboard_claimed;
  const bool escape = ctx.escape_pressed && !frame.keyboard_claimed;
  if (!prompt_open) {
    if (enter) out.push_back(play_or_create(selected.has_value(), slot));
    if (escape) out.push_back(GameEvent::from_kind(GameEventKind::BackToServerList));
  } else if (delete_prompt) {
    const float px = x + 138;
    const float py = y + 101;
    push_color_quad(frame, x, y, kCharSelectWidth, kCharSelectHeight, kDimming);
    chrome::draw_titlebar(frame, px, py, 300, 17, has_textures);
    chrome::draw_container(frame, px, py + 17, 300, 93, has_textures);
    chrome::draw_footer(frame, px, py + 110, 300, 30, has_textures);
    std::string name;
    for (const auto& c : characters) {
      if (c.gid == delete_prompt->char_id) {
        name = c.name;
        break;
      }
    }
    frame.text(px + 20, py + 13, "Delete " + name + "?", kBlack);
    frame.text(px + 12, py + 17 + line, "Enter birthdate (YYMMDD) to confirm:", kBlack);
    frame.text_input(char_select_id::kPromptField, {px + 12, py + 17 + 1.6F * line, 276, 18},
                     delete_prompt->input, ui_core::text_field_style::Themed{});
    if (delete_prompt->error) frame.text(px + 12, py + 17 + 3 * line, *delete_prompt->error, kRed);
    const bool ok = frame
                        .button(char_select_id::kPromptOk, {px + 208, py + 115, 42, 20}, kOk,
                                kOkHover, kOkPressed, "OK")
                        .clicked;
    const bool cancel = frame
                            .button(char_select_id::kPromptCancel, {px + 254, py + 115, 42, 20},
                                    kCancel, kCancelHover, kCancelPressed, "Cancel")
                            .clicked;
    const std::uint32_t char_id = delete_prompt->char_id;
    if (ok || enter) {
      out.push_back(GameEvent::make(events::ConfirmCharacterDeletion{
          .character_id = char_id, .birth_date = delete_prompt->input.text}));
    }
    if (cancel || escape) {
      out.push_back(GameEvent::make(events::CancelCharacterDeletion{char_id}));
      close_delete_dialog();
    }
  }

  frame.textures_loaded = saved_textures;
  return out;
}

std::vector<CharSlotView> CharSelectWindow::visible_slot_views() const {
  std::vector<CharSlotView> views;
  for (std::size_t j = 0; j < kSlotsPerPage; ++j) {
    if (const auto index = character_in_slot(page * kSlotsPerPage + j)) {
      views.push_back(
          {*index, position.x + kSlotX[j] + kSlotWidth / 2, position.y + 154, page_index == j});
    }
  }
  return views;
}

void CharSelectWindow::open_delete_dialog(std::uint32_t char_id) {
  if (delete_prompt && delete_prompt->char_id == char_id) return;
  status_text.reset();
  ui_core::TextInput input;
  input.max_len = 8;
  input.digits_only = true;
  delete_prompt = DeletePrompt{std::move(input), std::nullopt, char_id};
}

void CharSelectWindow::close_delete_dialog() { delete_prompt.reset(); }

void CharSelectWindow::set_delete_dialog_error(std::string text) {
  if (delete_prompt) delete_prompt->error = std::move(text);
}

void CharSelectWindow::set_delete_status(std::string text) { status_text = std::move(text); }

void CharSelectWindow::remove_character(std::uint32_t char_id) {
  std::erase_if(characters, [&](const CharacterInfo& c) { return c.gid == char_id; });
}

std::span<const std::string_view> CharSelectWindow::grf_texture_paths() {
  return kCharSelectTexturePaths;
}

void CharSelectWindow::push_color_quad(UiFrame& frame, float x, float y, float width, float height,
                                       const Color& color) {
  chrome::push_quad(frame, x, y, width, height, color);
}

void CharSelectWindow::push_quad(UiFrame& frame, float x, float y, float width, float height,
                                 std::string_view path) {
  chrome::draw_textured_quad(frame, x, y, width, height, path);
}

}  // namespace kelvanor::ui_component::account
