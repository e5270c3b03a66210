// Feeds arbitrary bytes to the text decoders and the name redirection table.
#include <kelvanor/formats/byte_cursor.hpp>
#include <kelvanor/formats/euc_kr.hpp>
#include <kelvanor/formats/primitives.hpp>
#include <kelvanor/formats/res_name_table.hpp>
#include <kelvanor/formats/text.hpp>
#include <kelvanor/formats/zlib.hpp>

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
