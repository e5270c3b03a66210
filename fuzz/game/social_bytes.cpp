// Both read bytes from outside: an emblem file the player chose and a book
// text from the archive. Neither may crash, and a book always has a line.
#include <kelvanor/fuzz/image_seeds.hpp>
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

namespace social_bytes_seeds {
// A guild emblem picture and a book's text.
void fill(kelvanor::fuzz::Seeds& seeds) {
  seeds.input("emblem", kelvanor::fuzz::emblem_bmp());
  seeds.text("book", "Chapter one\r\nA line of the book.\n^ff0000red^000000\n");
  seeds.token("BM");
  seeds.le32(40);
}
}  // namespace social_bytes_seeds
KELVANOR_FUZZ_SEEDS(social_bytes_seeds::fill)
