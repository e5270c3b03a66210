// Both read bytes from outside: an emblem file the player chose and a book
// text from the archive. Neither may crash, and a book always has a line.
#include <kelvanor/game/book.hpp>
#include <kelvanor/game/guild.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  (void)kelvanor::game::guild::validate_emblem_bmp(bytes);
  if (kelvanor::game::book::BookContent::parse(bytes).lines.empty()) std::abort();
  return 0;
}
