// The cells a server names for units and for the player, held against the
// loaded map's walk grid. A unit far outside the map can never be reached,
// shown on the ground or walked to, yet every frame would carry it; so a
// unit, a walk or a position fix outside the grid is refused, and the
// player entering a map outside it is placed on its nearest cell. Each kind
// of message is warned about once; without a walk grid nothing is judged.
//
// Threads: main thread. Failure: nothing fails.
#pragma once

#include <kelvanor/client_core/app.hpp>

#include <cstdint>
#include <string_view>
#include <utility>

namespace kelvanor::client_core::events::map_cells {

// True when (x, y) lies on the loaded walk grid, or no grid is loaded.
[[nodiscard]] bool on_map(const App& app, std::uint16_t x, std::uint16_t y);

// `on_map`; the first time a cell of this kind of message (`what`, a text
// that lives as long as the program, such as "Unit walk") lies outside, a
// warning names it, the unit and the cell.
[[nodiscard]] bool accept(App& app, std::string_view what, std::uint32_t unit, std::uint16_t x,
                          std::uint16_t y);

// The cell itself when it lies on the map, else the nearest cell of the
// grid, with one warning per kind of message.
[[nodiscard]] std::pair<std::uint16_t, std::uint16_t> onto_map(App& app, std::string_view what,
                                                               std::uint16_t x, std::uint16_t y);

}  // namespace kelvanor::client_core::events::map_cells
