#include <kelvanor/formats/euc_kr.hpp>
#include <kelvanor/formats/text.hpp>

namespace kelvanor::formats::lua_table {

std::string decode_euc_kr(std::span<const std::uint8_t> bytes) {
  if (is_valid_utf8(bytes)) return std::string(bytes.begin(), bytes.end());
  if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
    return decode_utf8_lossy(bytes.subspan(3));
  }
  if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
    return decode_utf16le_lossy(bytes.subspan(2));
  }
  if (bytes.size() >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) {
    return decode_utf16be_lossy(bytes.subspan(2));
  }
  return decode_euc_kr_lossy(bytes);
}

}  // namespace kelvanor::formats::lua_table
