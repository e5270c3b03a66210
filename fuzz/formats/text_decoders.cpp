// Feeds arbitrary bytes to the text decoders and the name redirection table.
#include <kelvanor/formats/byte_cursor.hpp>
#include <kelvanor/formats/euc_kr.hpp>
#include <kelvanor/formats/primitives.hpp>
#include <kelvanor/formats/res_name_table.hpp>
#include <kelvanor/formats/text.hpp>
#include <kelvanor/formats/zlib.hpp>
#include <kelvanor/fuzz/seeds.hpp>

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  const auto text = kelvanor::formats::lua_table::decode_euc_kr(bytes);
  (void)kelvanor::formats::encode_euc_kr(text);
  (void)kelvanor::formats::decode_euc_kr_strict(bytes);
  kelvanor::formats::ByteCursor cursor(bytes);
  while (kelvanor::formats::read_length_string(cursor)) {
  }
  const auto table = kelvanor::formats::ResNameTable::parse(bytes);
  for (const auto& [key, value] : table.pairs()) (void)table.resolve("data/" + key);
  (void)kelvanor::formats::zlib_decompress(bytes, std::size_t{1} << 24);
  return 0;
}

namespace text_decoders_seeds {
void fill(kelvanor::fuzz::Seeds& seeds) {
  // EUC-KR text, a length-prefixed name, a resource name table, a zlib stream.
  seeds.input("euc-kr", kelvanor::fuzz::Bytes{0xB0, 0xA1, 'a', 0x81, 0x41, 0xC7, 0xD1, '\n'});
  seeds.input("length-text", kelvanor::fuzz::Bytes{5, 0, 0, 0, 'h', 'e', 'l', 'l', 'o'});
  seeds.text("res-names", "// names\nsword.bmp#blade.bmp#\nshield.bmp#guard.bmp#\n");
  const std::string text = "a text to deflate, a text to deflate, a text to deflate";
  seeds.input("zlib", kelvanor::formats::zlib_compress(std::span(
                          reinterpret_cast<const std::uint8_t*>(text.data()), text.size())));
  seeds.token(kelvanor::fuzz::Bytes{0x78, 0x9C});
  seeds.token(kelvanor::fuzz::Bytes{0x78, 0xDA});
  seeds.token("#");
}
}  // namespace text_decoders_seeds
KELVANOR_FUZZ_SEEDS(text_decoders_seeds::fill)
