// The inventory is redrawn every frame inside the client's 2 ms interface
// budget: a full inventory of 100 items on the largest grid (10 x 6) should
// build in at most 50 µs.
#include <kelvanor/ui_component/game/inventory_window.hpp>

#include <kelvanor/test_support/fake_font_atlas.hpp>
#include <kelvanor/test_support/game_records.hpp>

#include <benchmark/benchmark.h>

#include <optional>
#include <string>

namespace {

namespace ui = kelvanor::ui_core;
using kelvanor::models::enums::ItemType;

void InventoryBuild(benchmark::State& state) {
  const kelvanor::test_support::FakeFontAtlas font;
  ui::StateCache cache;
  const ui::WindowPositions saved;
  ui::UiContext ctx(1024, 768);
  kelvanor::test_support::GameRecords records;
  for (std::int16_t i = 0; i < 100; ++i) {
    kelvanor::game::Item item;
    item.name = "Potion " + std::to_string(i);
    item.resource_name = "potion" + std::to_string(i % 7);
    item.index = static_cast<std::int16_t>(i + 2);
    item.item_id = static_cast<std::uint16_t>(501 + i);
    item.amount = static_cast<std::int16_t>(1 + i % 30);
    item.item_type = ItemType::Healing;
    item.identified = true;
    records.character.inventory.items.append(item);
  }
  kelvanor::ui_component::game::InventoryWindow window;
  window.open = true;
  window.columns = 10;
  window.rows = 6;
  window.set_has_grf_textures(true);
  // The pointer over a cell, so a tooltip is part of the work.
  ctx.handle_event(ui::event::PointerMoved{60, 150});
  const auto data = records.data();
  for (auto _ : state) {
    ui::UiFrame frame(ctx, font, cache, 0.0F, true, std::nullopt, saved);
    auto events = window.build(frame, data);
    auto out = std::move(frame).finish();
    benchmark::DoNotOptimize(events.data());
    benchmark::DoNotOptimize(out.draw_calls.data());
    ctx.end_frame();
  }
}
BENCHMARK(InventoryBuild)->Unit(benchmark::kMicrosecond);

}  // namespace
