// The login screen is redrawn every frame inside a 2 ms interface budget:
// the account background and the login window together should take at
// most 20 µs.
#include <kelvanor/ui_component/account/login_window.hpp>

#include <kelvanor/test_support/fake_font_atlas.hpp>

#include <benchmark/benchmark.h>

#include <optional>
#include <string>

namespace {

namespace ui = kelvanor::ui_core;
namespace account = kelvanor::ui_component::account;

void LoginScreen(benchmark::State& state) {
  const kelvanor::test_support::FakeFontAtlas font;
  ui::StateCache cache;
  const ui::WindowPositions saved;
  ui::UiContext ctx(1024, 768);
  ctx.handle_event(ui::event::PointerMoved{600, 440});
  account::LoginWindow window;
  window.username.text = "jogador";
  window.password.text = "segredo";
  const std::optional<std::string> background = "data/texture/login/kvl_title.bmp";
  for (auto _ : state) {
    ui::UiFrame frame(ctx, font, cache, 0.0F, false, window.focus_index, saved);
    account::draw_background(frame, background);
    auto events = window.build(frame);
    auto out = std::move(frame).finish();
    benchmark::DoNotOptimize(events.data());
    benchmark::DoNotOptimize(out.draw_calls.data());
    ctx.end_frame();
  }
}
BENCHMARK(LoginScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
