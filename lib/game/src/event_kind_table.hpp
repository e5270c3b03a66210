// The generated table of the game event kinds, by index: the name, the shape
// of the payload, whether it owns memory, the screens it acts on and whether
// it is the server's news. Fixed data: any thread.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace kelvanor::game::event::detail {

enum class PayloadShape : std::uint8_t {
  kNone,  // the alternative carries nothing
  kData,  // a generated payload struct
};

struct KindInfo {
  std::string_view name;
  PayloadShape payload;
  bool owns_memory;  // the payload holds texts, lists or boxed records
  // Bit n set: acts while the client shows screen n (its screen byte).
  std::uint8_t screens;
  // The server tells it unasked: it acts without a wait.
  bool news;
};

// One entry per kind, at the kind's index.
[[nodiscard]] std::span<const KindInfo> kind_table() noexcept;

}  // namespace kelvanor::game::event::detail
