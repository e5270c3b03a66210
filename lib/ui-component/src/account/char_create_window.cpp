#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/session.hpp>
#include <kelvanor/ui_component/account/char_create_window.hpp>
#include <kelvanor/ui_component/helper/window_chrome.hpp>
#include <kelvanor/ui_core/utf8.hpp>

#include "account/login_pictures.hpp"

#include <fmt/format.h>
#include <unicode/uchar.h>

#include <utility>

namespace kelvanor::ui_component::account {

namespace {

namespace events = ::kelvanor::game::event;
namespace chrome = helper::window_chrome;
using events::GameEvent;
using events::GameEventKind;
using ui_core::Color;
using ui_core::Rect;
using ui_core::UiFrame;

constexpr Color kWhite = {1.0F, 1.0F, 1.0F, 1.0F};
constexpr Color kCharCreateFallbackBackground = {0.08F, 0.08F, 0.12F, 0.95F};
constexpr Color kStatValue = {0.15F, 0.16F, 0.32F, 1.0F};
constexpr Color kError = {0.8F, 0.2F, 0.2F, 1.0F};
constexpr Color kChart = {0.5F, 0.5F, 0.5F, 0.7F};
constexpr std::string_view kBlankName = "Informe o nome do personagem.";

constexpr std::string_view kWinMake = "data/texture/유저인터페이스/login_interface/win_make.bmp";
constexpr std::string_view kWinMake2 = "data/texture/유저인터페이스/login_interface/win_make2.bmp";
constexpr std::string_view kNameEdit = "data/texture/유저인터페이스/login_interface/name-edit.bmp";
constexpr std::string_view kScrollUp = "data/texture/유저인터페이스/scroll0up.bmp";

constexpr std::array<std::string_view, 14> kCharCreateTexturePaths = {
    kWinMake,
    kWinMake2,
    kNameEdit,
    kScrollLeft,
    kScrollRight,
    kScrollUp,
    "data/texture/유저인터페이스/basic_interface/titlebar_mid.bmp",
    "data/texture/유저인터페이스/basic_interface/btnbar_mid2.bmp",
    kMake,
    kMakeHover,
    kMakePressed,
    kCancel,
    kCancelHover,
    kCancelPressed,
};

// The stat buttons' pictures: normal (also hovered), then pressed; their
// top-left corners in the window.
struct StatButton {
  std::string_view normal;
  std::string_view pressed;
  float x;
  float y;
};
constexpr std::array<StatButton, 6> kStatButtons = {{
    {"data/texture/유저인터페이스/login_interface/arw-str0.bmp",
     "data/texture/유저인터페이스/login_interface/arw-str1.bmp", 270, 50},
    {"data/texture/유저인터페이스/login_interface/arw-agi0.bmp",
     "data/texture/유저인터페이스/login_interface/arw-agi1.bmp", 191, 103},
    {"data/texture/유저인터페이스/login_interface/arw-vit0.bmp",
     "data/texture/유저인터페이스/login_interface/arw-vit1.bmp", 348, 104},
    {"data/texture/유저인터페이스/login_interface/arw-int0.bmp",
     "data/texture/유저인터페이스/login_interface/arw-int1.bmp", 270, 243},
    {"data/texture/유저인터페이스/login_interface/arw-dex0.bmp",
     "data/texture/유저인터페이스/login_interface/arw-dex1.bmp", 191, 190},
    {"data/texture/유저인터페이스/login_interface/arw-luk0.bmp",
     "data/texture/유저인터페이스/login_interface/arw-luk1.bmp", 348, 190},
}};
constexpr float kStatButtonSize = 36.0F;

// The opposite of each stat: STR-INT, AGI-LUK, VIT-DEX.
constexpr std::array<std::size_t, 6> kOpposite = {3, 5, 4, 0, 2, 1};
// The chart's corners go round the hexagon: STR, VIT, LUK, INT, DEX, AGI.
constexpr std::array<std::size_t, 6> kChartOrder = {0, 2, 5, 3, 4, 1};

// Whether nothing but Unicode white space is left of the name.
bool is_blank(std::string_view text) {
  bool blank = true;
  ui_core::utf8::for_each_char(
      text, [&](char32_t c) { blank = blank && u_isUWhiteSpace(static_cast<UChar32>(c)); });
  return blank;
}

bool arrow(UiFrame& frame, ui_core::WidgetId widget, float x, float y, std::string_view picture,
           std::string_view caption) {
  return frame.button(widget, {x, y, 13, 13}, picture, picture, picture, caption).clicked;
}

std::uint16_t previous_style(std::uint16_t style) {
  return style <= 1 ? 25 : static_cast<std::uint16_t>(style - 1);
}
std::uint16_t next_style(std::uint16_t style) { return static_cast<std::uint16_t>(style % 25 + 1); }
std::uint16_t previous_color(std::uint16_t color) {
  return color == 0 ? 8 : static_cast<std::uint16_t>(color - 1);
}
std::uint16_t next_color(std::uint16_t color) {
  return static_cast<std::uint16_t>((color + 1) % 9);
}

}  // namespace

void CharCreateWindow::raise_stat(BaseStat stat) {
  const auto k = static_cast<std::size_t>(stat);
  auto& opposite = stats[kOpposite[k]];
  if (stats[k] > 8 || opposite < 2) return;
  ++stats[k];
  --opposite;
}

ui_core::UiDrawCall CharCreateWindow::stat_chart(ui_core::Vec2 origin) const {
  // The centre is the mean of the six button centres.
  float cx = 0.0F;
  float cy = 0.0F;
  for (const auto& b : kStatButtons) {
    cx += b.x + kStatButtonSize / 2;
    cy += b.y + kStatButtonSize / 2;
  }
  cx = origin.x + cx / 6;
  cy = origin.y + cy / 6;
  ui_core::UiDrawCall call;
  const auto vertex = [&](float vx, float vy) {
    ui_core::UiVertex v;
    v.position[0] = vx;
    v.position[1] = vy;
    std::copy(kChart.begin(), kChart.end(), v.color);
    call.vertices.push_back(v);
  };
  vertex(cx, cy);
  for (const std::size_t k : kChartOrder) {
    const float f = static_cast<float>(stats[k]) / 10.0F;
    const float ex = origin.x + kStatButtons[k].x + kStatButtonSize / 2;
    const float ey = origin.y + kStatButtons[k].y + kStatButtonSize / 2;
    vertex(cx + f * (ex - cx), cy + f * (ey - cy));
  }
  for (std::uint32_t i = 1; i <= 6; ++i) call.indices.insert(call.indices.end(), {0, i, i % 6 + 1});
  call.texture = ui_core::texture_ref::White{};
  return call;
}

void CharCreateWindow::build_stats_layout(UiFrame& frame) {
  constexpr float kWidth = 576.0F;
  constexpr float kHeight = 342.0F;
  constexpr std::string_view kTitle = "Criar personagem";
  const Rect r = frame.window_account(char_create_id::kWindow, kWidth, kHeight, 22);
  position = {r.x, r.y};
  const float x = r.x;
  const float y = r.y;
  const float line = frame.font.line_height();
  if (has_textures) {
    chrome::draw_textured_quad(frame, x, y, kWidth, kHeight, kWinMake);
    chrome::draw_titlebar(frame, x, y, kWidth, 22, true);
    frame.text(x + 18, y + 2 + frame.font.ascent(), kTitle, kBlack);
  } else {
    chrome::push_quad(frame, x, y, kWidth, kHeight, kCharCreateFallbackBackground);
    frame.text(x + (kWidth - frame.font.measure_text(kTitle)) / 2, y + line, kTitle, kWhite);
  }
  // With textures the window picture shows the field.
  const ui_core::TextFieldStyle field_style =
      has_textures ? ui_core::TextFieldStyle{ui_core::text_field_style::Plain{}}
                   : ui_core::TextFieldStyle{ui_core::text_field_style::Themed{}};
  frame.text_input(char_create_id::kName, {x + 62, y + 244, 97, 14}, name, field_style);
  if (arrow(frame, char_create_id::kHairStylePrevious, x + 47, y + 135, kScrollLeft, "<")) {
    hair_style = previous_style(hair_style);
  }
  if (arrow(frame, char_create_id::kHairStyleNext, x + 127, y + 135, kScrollRight, ">")) {
    hair_style = next_style(hair_style);
  }
  if (arrow(frame, char_create_id::kHairColor, x + 87, y + 105, kScrollUp, "^")) {
    hair_color = next_color(hair_color);
  }
  frame.draw_calls.push_back(stat_chart(position));
  for (std::size_t k = 0; k < kStatButtons.size(); ++k) {
    const auto& b = kStatButtons[k];
    if (frame
            .button(char_create_id::kFirstStat + static_cast<ui_core::WidgetId>(k),
                    {x + b.x, y + b.y, kStatButtonSize, kStatButtonSize}, b.normal, b.normal,
                    b.pressed, "+")
            .clicked) {
      raise_stat(static_cast<BaseStat>(k));
    }
  }
  for (std::size_t k = 0; k < stats.size(); ++k) {
    frame.text(x + 480, y + 40 + 16 * static_cast<float>(k) + line / 1.5F, fmt::to_string(stats[k]),
               kStatValue);
  }
  if (error) frame.text(x + 62, y + 258 + line, *error, kError);
}

void CharCreateWindow::build_compact_layout(UiFrame& frame) {
  constexpr float kWidth = 150.0F;
  const Rect r = frame.window_account(char_create_id::kWindow, kWidth, 286, 17);
  position = {r.x, r.y};
  const float x = r.x;
  const float y = r.y;
  chrome::draw_titlebar(frame, x, y, kWidth, 17, has_textures);
  frame.text(x + 18, y + 2 + frame.font.ascent(), "Novo personagem", kBlack);
  if (has_textures) {
    chrome::draw_textured_quad(frame, x, y + 17, kWidth, 240, kWinMake2);
  } else {
    chrome::draw_container(frame, x, y + 17, kWidth, 240, false);
  }
  chrome::draw_footer(frame, x, y + 257, kWidth, 29, has_textures);
  const ui_core::TextFieldStyle field_style =
      has_textures
          ? ui_core::TextFieldStyle{ui_core::text_field_style::Image{std::string(kNameEdit)}}
          : ui_core::TextFieldStyle{ui_core::text_field_style::Themed{}};
  frame.text_input(char_create_id::kName, {x + 40, y + 141, 96, 18}, name, field_style);
  if (arrow(frame, char_create_id::kHairStylePrevious, x + 15, y + 189, kScrollLeft, "<")) {
    hair_style = previous_style(hair_style);
  }
  if (arrow(frame, char_create_id::kHairStyleNext, x + 125, y + 189, kScrollRight, ">")) {
    hair_style = next_style(hair_style);
  }
  if (arrow(frame, char_create_id::kHairColor, x + 15, y + 229, kScrollLeft, "<")) {
    hair_color = previous_color(hair_color);
  }
  if (arrow(frame, char_create_id::kHairColorNext, x + 125, y + 229, kScrollRight, ">")) {
    hair_color = next_color(hair_color);
  }
  if (error) frame.text(x + 8, y + 177 + frame.font.line_height(), *error, kError);
}

std::vector<GameEvent> CharCreateWindow::build(UiFrame& frame) {
  std::vector<GameEvent> out;
  const bool saved_textures = std::exchange(frame.textures_loaded, has_textures);
  if (with_stats) {
    build_stats_layout(frame);
  } else {
    build_compact_layout(frame);
  }

  // Captioned buttons are drawn in the toolkit's look.
  frame.textures_loaded = false;
  const float bx = with_stats ? position.x + 484 : position.x + 58;
  const float by = with_stats ? position.y + 318 : position.y + 262;
  const bool create = frame
                          .button(char_create_id::kCreate, {bx, by, 42, 20}, kMake, kMakeHover,
                                  kMakePressed, "Criar")
                          .clicked;
  const bool back = frame
                        .button(char_create_id::kBack, {bx + 46, by, 42, 20}, kCancel, kCancelHover,
                                kCancelPressed, "Voltar")
                        .clicked;
  frame.textures_loaded = has_textures;
  // The keys belong to the message dialog while it owns the keyboard.
  const bool keys = !frame.keyboard_claimed;
  try_submit(create || (keys && frame.ctx.enter_pressed), out);
  if (back || (keys && frame.ctx.escape_pressed)) {
    out.push_back(GameEvent::from_kind(GameEventKind::CancelCharCreate));
  }
  frame.textures_loaded = saved_textures;
  return out;
}

void CharCreateWindow::try_submit(bool submit, std::vector<GameEvent>& out) {
  if (!submit) return;
  if (is_blank(name.text)) {
    error = std::string(kBlankName);
    return;
  }
  out.push_back(GameEvent::make(events::CreateCharacter{
      .name = name.text,
      .slot = slot,
      .hair_color = hair_color,
      .hair_style = hair_style,
      .str = stats[0],
      .agi = stats[1],
      .vit = stats[2],
      .int_ = stats[3],
      .dex = stats[4],
      .luk = stats[5],
  }));
}

std::span<const std::string_view> CharCreateWindow::grf_texture_paths() {
  return kCharCreateTexturePaths;
}

}  // namespace kelvanor::ui_component::account
