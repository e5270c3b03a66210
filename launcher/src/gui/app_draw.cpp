// The launcher window's one panel, drawn again every frame from the state.
#include <merovance/app.hpp>
#include <merovance/error.hpp>

#include "fonts.hpp"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>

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

Rect last_item() {
  const auto min = ImGui::GetItemRectMin();
  const auto max = ImGui::GetItemRectMax();
  return {min.x, min.y, max.x - min.x, max.y - min.y};
}

void space(float height) { ImGui::Dummy(ImVec2(0.0F, height)); }

void colored_text(const ImVec4& color, const std::string& text) {
  ImGui::PushStyleColor(ImGuiCol_Text, color);
  ImGui::TextUnformatted(text.data(), text.data() + text.size());
  ImGui::PopStyleColor();
}

// ImGui's bar has no animation of its own: a light band runs along it.
void animate_bar(const Rect& bar) {
  const float band = bar.width * 0.2F;
  const auto phase = static_cast<float>(std::fmod(ImGui::GetTime() * 0.6, 1.0));
  const float x = bar.x - band + phase * (bar.width + band);
  auto* draw_list = ImGui::GetWindowDrawList();
  draw_list->PushClipRect(ImVec2(bar.x, bar.y), ImVec2(bar.x + bar.width, bar.y + bar.height),
                          true);
  draw_list->AddRectFilled(ImVec2(x, bar.y), ImVec2(x + band, bar.y + bar.height),
                           IM_COL32(255, 255, 255, 48), ImGui::GetStyle().FrameRounding);
  draw_list->PopClipRect();
}

}  // namespace

void LauncherApp::draw() {
  apply_theme();
  drawn = DrawnWidgets{};
  const auto label = [this](const std::string& text) {
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    drawn.texts.push_back(text);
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

  space(24);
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
  drawn.texts.insert(drawn.texts.end(), {"M", "Merovance", "Kelvanor Online · Pré-Novaret"});

  space(26);
  ImGui::PushFont(font(fonts::kStatus));
  label(status);
  ImGui::PopFont();
  if (!current_file.empty()) label(fmt::format("Arquivo: {}", current_file));
  space(10);

  float fraction = 0.0F;
  if (total > 0) {
    fraction = std::min(1.0F, static_cast<float>(downloaded) / static_cast<float>(total));
  }
  ImGui::ProgressBar(fraction, ImVec2(-FLT_MIN, 0.0F));
  drawn.progress_bar = last_item();
  if (busy) animate_bar(*drawn.progress_bar);
  if (total > 0) label(fmt::format("{} de {}", human_size(downloaded), human_size(total)));

  if (error) {
    space(12);
    ImGui::PushStyleColor(ImGuiCol_Text, kError);
    ImGui::PushTextWrapPos(0.0F);
    ImGui::TextUnformatted(error->data(), error->data() + error->size());
    ImGui::PopTextWrapPos();
    ImGui::PopStyleColor();
    drawn.texts.push_back(*error);
    drawn.error_text = last_item();
  }
  space(24);

  // A click counts on release over the button, or on keyboard activation:
  // ImGui's default button behaviour.
  bool first = true;
  const auto next_in_row = [&first] {
    if (!first) ImGui::SameLine();
    first = false;
  };
  if (client_path) {
    next_in_row();
    ImGui::PushStyleColor(ImGuiCol_Text, kWhite);
    const bool clicked = ImGui::Button("Jogar", ImVec2(150.0F, 42.0F));
    ImGui::PopStyleColor();
    drawn.play_button = last_item();
    drawn.texts.emplace_back("Jogar");
    if (clicked) play();
  }
  if (error) {
    next_in_row();
    const bool clicked = ImGui::Button("Tentar novamente");
    drawn.retry_button = last_item();
    drawn.texts.emplace_back("Tentar novamente");
    if (clicked) start_update();
  }
  if (version) {
    next_in_row();
    label(fmt::format("Versão {}", escape_controls(*version)));
  }
  ImGui::End();
}

}  // namespace merovance
