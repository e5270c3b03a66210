// The launcher window's one panel, drawn again every frame from the state.
#include <merovance/app.hpp>
#include <merovance/error.hpp>

#include "fonts.hpp"

#include <fmt/format.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace merovance {
namespace {

ImVec4 rgb(int r, int g, int b) { return {r / 255.0F, g / 255.0F, b / 255.0F, 1.0F}; }

const ImVec4 kPanel = rgb(11, 17, 20);
const ImVec4 kHovered = rgb(57, 92, 70);
const ImVec4 kPressed = rgb(224, 186, 104);
const ImVec4 kGold = rgb(224, 186, 104);
const ImVec4 kWhite = rgb(255, 255, 255);
const ImVec4 kSubtitle = rgb(158, 173, 164);
const ImVec4 kError = rgb(255, 145, 135);

constexpr float kPlayWidth = 150.0F;
constexpr float kPlayHeight = 42.0F;

// The spaces between the panel's parts, top to bottom: above the header,
// below it, above the bar, above the error and above the buttons.
constexpr float kSpaceAboveHeader = 24.0F;
constexpr float kSpaceBelowHeader = 26.0F;
constexpr float kSpaceAboveBar = 10.0F;
constexpr float kSpaceAboveError = 12.0F;
constexpr float kSpaceAboveButtons = 24.0F;
constexpr float kSpaces =
    kSpaceAboveHeader + kSpaceBelowHeader + kSpaceAboveBar + kSpaceAboveError + kSpaceAboveButtons;

void apply_theme() {
  ImGui::StyleColorsDark();
  auto& colors = ImGui::GetStyle().Colors;
  colors[ImGuiCol_WindowBg] = kPanel;
  for (const auto col : {ImGuiCol_ButtonHovered, ImGuiCol_FrameBgHovered, ImGuiCol_HeaderHovered}) {
    colors[col] = kHovered;
  }
  for (const auto col : {ImGuiCol_ButtonActive, ImGuiCol_FrameBgActive, ImGuiCol_HeaderActive}) {
    colors[col] = kPressed;
  }
}

ImFont* font(int index) { return ImGui::GetIO().Fonts->Fonts[index]; }

void space(float height) { ImGui::Dummy(ImVec2(0.0F, height)); }

void colored_text(const ImVec4& color, const std::string& text) {
  ImGui::PushStyleColor(ImGuiCol_Text, color);
  ImGui::TextUnformatted(text.data(), text.data() + text.size());
  ImGui::PopStyleColor();
}

// ImGui's bar has no animation of its own: a light band runs along the
// last item drawn.
void animate_bar() {
  const auto min = ImGui::GetItemRectMin();
  const auto max = ImGui::GetItemRectMax();
  const float width = max.x - min.x;
  const float band = width * 0.2F;
  const auto phase = static_cast<float>(std::fmod(ImGui::GetTime() * 0.6, 1.0));
  const float x = min.x - band + phase * (width + band);
  auto* draw_list = ImGui::GetWindowDrawList();
  draw_list->PushClipRect(min, max, true);
  draw_list->AddRectFilled(ImVec2(x, min.y), ImVec2(x + band, max.y), IM_COL32(255, 255, 255, 48),
                           ImGui::GetStyle().FrameRounding);
  draw_list->PopClipRect();
}

}  // namespace

std::size_t LauncherApp::wrap_error(float width) {
  error_lines_.clear();
  const std::string& shown = *message();
  const char* text = shown.data();
  const char* end = text + shown.size();
  ImFont* const current = ImGui::GetFont();
  const float scale = ImGui::GetFontSize() / current->FontSize;
  const char* at = text;
  while (at < end) {
    const char* line_end = current->CalcWordWrapPositionA(scale, at, end, width);
    if (line_end <= at) {
      // Narrower than one character: one per line.
      unsigned int c = 0;
      line_end = at + std::max(ImTextCharFromUtf8(&c, at, end), 1);
    }
    if (const void* feed = std::memchr(at, '\n', static_cast<std::size_t>(line_end - at))) {
      line_end = static_cast<const char*>(feed);
    }
    error_lines_.emplace_back(at - text, line_end - text);
    at = line_end;
    // The blanks a line wraps at and the line feed that ends it are not drawn.
    while (at < end && (*at == ' ' || *at == '\t')) ++at;
    if (at < end && *at == '\n') ++at;
  }
  return error_lines_.size();
}

// The error, or the notice of a run that ended well, in a region of its
// own: at most `room` high, scrolled when the text is longer, and drawn a
// line at a time so that only the lines in view cost anything (one text too
// long for the toolkit's 16-bit vertex indices would end the program).
void LauncherApp::draw_error(float room) {
  const auto& style = ImGui::GetStyle();
  const float line = ImGui::GetTextLineHeightWithSpacing();
  const float one_line = ImGui::GetTextLineHeight();
  room = std::max(room, one_line);
  const float width = ImGui::GetContentRegionAvail().x;
  const auto height_of = [&](std::size_t lines) {
    return static_cast<float>(lines) * line - style.ItemSpacing.y;
  };
  float height = std::max(height_of(wrap_error(width)), one_line);
  ImGuiWindowFlags flags = ImGuiWindowFlags_None;
  if (height > room) {
    // The scroll bar takes its width from the text.
    wrap_error(std::max(width - style.ScrollbarSize, 1.0F));
    height = room;
    flags |= ImGuiWindowFlags_AlwaysVerticalScrollbar;
  }
  ImGui::BeginChild("##error", ImVec2(0.0F, height), false, flags);
  ImGui::PushStyleColor(ImGuiCol_Text, error ? kError : kSubtitle);
  const std::string& shown = *message();
  ImGuiListClipper clipper;
  clipper.Begin(static_cast<int>(error_lines_.size()), line);
  while (clipper.Step()) {
    for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
      const auto [begin, end] = error_lines_[static_cast<std::size_t>(i)];
      ImGui::TextUnformatted(shown.data() + begin, shown.data() + end);
    }
  }
  ImGui::PopStyleColor();
  ImGui::EndChild();
}

float LauncherApp::spaces_scale() {
  if (message() == nullptr) return 1.0F;
  const auto& style = ImGui::GetStyle();
  const float gap = style.ItemSpacing.y;
  const float body = ImGui::GetTextLineHeight();
  const float frame = ImGui::GetFrameHeight();
  // The parts as the toolkit lays them out, one item each, `gap` between
  // them: the five spaces, the header, the status, the file, the bar, the
  // counts, the error and the button row.
  float parts = std::max(font(fonts::kLogo)->FontSize, font(fonts::kTitle)->FontSize + gap + body) +
                font(fonts::kStatus)->FontSize + frame +
                std::max(client_path ? kPlayHeight : 0.0F, frame);
  int items = 10;
  if (!current_file.empty()) {
    parts += body;
    ++items;
  }
  if (total > 0 || downloaded > 0) {
    parts += body;
    ++items;
  }
  const float lines = static_cast<float>(wrap_error(ImGui::GetContentRegionAvail().x));
  parts += lines * (body + gap) - gap;
  const float room = ImGui::GetMainViewport()->Size.y - 2.0F * style.WindowPadding.y -
                     static_cast<float>(items - 1) * gap - parts;
  return std::clamp(room / kSpaces, 0.0F, 1.0F);
}

void LauncherApp::draw() {
  apply_theme();
  const auto label = [](const std::string& text) {
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
  };

  const ImGuiViewport* viewport = ImGui::GetMainViewport();
  ImGui::SetNextWindowPos(viewport->Pos);
  ImGui::SetNextWindowSize(viewport->Size);
  constexpr ImGuiWindowFlags kPanelFlags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                           ImGuiWindowFlags_NoSavedSettings |
                                           ImGuiWindowFlags_NoBringToFrontOnFocus;
  // One plain panel over the whole window: no border, no rounding.
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0F);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0F);
  ImGui::Begin("##launcher", nullptr, kPanelFlags);
  ImGui::PopStyleVar(2);

  // Where the window is too short for an error, the spaces give way to it,
  // down to none, before it needs scrolling.
  const float scale = spaces_scale();
  space(kSpaceAboveHeader * scale);
  ImGui::PushFont(font(fonts::kLogo));
  colored_text(kGold, "M");
  ImGui::PopFont();
  ImGui::SameLine();
  ImGui::BeginGroup();
  ImGui::PushFont(font(fonts::kTitle));
  colored_text(kWhite, "Merovance");
  ImGui::PopFont();
  colored_text(kSubtitle, "Kelvanor Online · Pré-Novaret");
  ImGui::EndGroup();

  space(kSpaceBelowHeader * scale);
  ImGui::PushFont(font(fonts::kStatus));
  label(status);
  ImGui::PopFont();
  if (!current_file.empty()) label(fmt::format("Arquivo: {}", current_file));
  space(kSpaceAboveBar * scale);

  // A run that ended well stands full, also when it had nothing to
  // download; one that failed stands empty, whatever its last download
  // reached (a file that arrived whole may still have been discarded).
  float fraction = client_path ? 1.0F : 0.0F;
  if (busy && total > 0) {
    fraction = std::min(1.0F, static_cast<float>(downloaded) / static_cast<float>(total));
  }
  ImGui::ProgressBar(fraction, ImVec2(-FLT_MIN, 0.0F));
  if (busy) animate_bar();
  if (const auto count = progress_count(); !count.empty()) label(count);

  const auto& style = ImGui::GetStyle();
  const float row_height = std::max(client_path ? kPlayHeight : 0.0F, ImGui::GetFrameHeight());
  if (message() != nullptr) {
    space(kSpaceAboveError * scale);
    // What follows the error keeps its place inside the window: the space
    // and the button row.
    draw_error(
        ImGui::GetContentRegionAvail().y -
        (style.ItemSpacing.y + kSpaceAboveButtons * scale + style.ItemSpacing.y + row_height));
  }
  space(kSpaceAboveButtons * scale);
  // The row stands at the foot of the window, whatever lines show above it
  // (a file's name, an error), so that "Jogar" keeps its place from one
  // state to the next and a second click lands on it again.
  const float row_top = ImGui::GetWindowHeight() - style.WindowPadding.y - row_height;
  if (ImGui::GetCursorPosY() < row_top) ImGui::SetCursorPosY(row_top);

  std::array<Button, 2> row{};
  std::size_t shown = 0;
  if (client_path) row[shown++] = Button::kPlay;
  if (error) row[shown++] = Button::kRetry;
  draw_buttons(std::span(row.data(), shown));
  ImGui::End();
}

std::string LauncherApp::progress_count() const {
  if (!busy && !client_path) return {};
  if (total > 0) return fmt::format("{} de {}", human_size(downloaded), human_size(total));
  // A manifest whose length its server did not announce.
  if (downloaded > 0) return human_size(downloaded);
  return {};
}

LauncherApp::Button LauncherApp::apply_keys(std::span<const Button> row) {
  Button pressed = Button::kNone;
  for (const auto key : keys_) {
    const auto at = std::find(row.begin(), row.end(), focused_);
    if (key == Key::kPress) {
      if (at != row.end()) pressed = focused_;
    } else if (!row.empty()) {
      const auto count = static_cast<std::ptrdiff_t>(row.size());
      auto index = at - row.begin();
      if (at == row.end()) {
        index = key == Key::kNext ? 0 : count - 1;
      } else {
        index = (index + (key == Key::kNext ? 1 : count - 1)) % count;
      }
      focused_ = row[static_cast<std::size_t>(index)];
    }
  }
  keys_.clear();
  return pressed;
}

void LauncherApp::draw_buttons(std::span<const Button> row) {
  const Button pressed = apply_keys(row);
  // The keyboard's focus: a frame around the button, in the toolkit's
  // colour for it.
  const auto frame_if_focused = [this](Button button) {
    if (focused_ != button) return;
    const ImVec2 margin(3.0F, 3.0F);
    const auto min = ImGui::GetItemRectMin();
    const auto max = ImGui::GetItemRectMax();
    ImGui::GetWindowDrawList()->AddRect(
        ImVec2(min.x - margin.x, min.y - margin.y), ImVec2(max.x + margin.x, max.y + margin.y),
        ImGui::GetColorU32(ImGuiCol_NavHighlight), ImGui::GetStyle().FrameRounding, 0, 2.0F);
  };
  // A click counts on release over the button (the toolkit's own rule), or
  // when the key of the keyboard's focus presses it.
  bool first = true;
  const auto next_in_row = [&first] {
    if (!first) ImGui::SameLine();
    first = false;
  };
  for (const auto button : row) {
    next_in_row();
    if (button == Button::kPlay) {
      ImGui::PushStyleColor(ImGuiCol_Text, kWhite);
      const bool clicked = ImGui::Button("Jogar", ImVec2(kPlayWidth, kPlayHeight));
      ImGui::PopStyleColor();
      frame_if_focused(button);
      if (clicked || pressed == button) play();
    } else {
      const bool clicked = ImGui::Button("Tentar novamente");
      frame_if_focused(button);
      if (clicked || pressed == button) start_update();
    }
  }
  if (version) {
    next_in_row();
    ImGui::TextUnformatted(
        fmt::format("Versão {}", escape_controls(shorten_middle(*version))).c_str());
  }
}

}  // namespace merovance
