#include <kelvanor/formats/euc_kr.hpp>
#include <kelvanor/formats/res_name_table.hpp>
#include <kelvanor/formats/text.hpp>

#include <algorithm>

namespace kelvanor::formats::res_name_table {

std::string normalize(std::string_view name) {
  std::string out;
  const bool ascii = std::all_of(name.begin(), name.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (ascii) {
    out.resize(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
      char c = name[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c == '\\') c = '/';
      out[i] = c;
    }
    return out;
  }
  out = unicode_lower(name);
  std::replace(out.begin(), out.end(), '\\', '/');
  return out;
}

ResNameTable ResNameTable::parse(std::span<const std::uint8_t> bytes) {
  const std::string text = lua_table::decode_euc_kr(bytes);
  ResNameTable table;
  std::string token;
  std::optional<std::string> key;
  // The delimiters are ASCII, and no byte of a multi-byte UTF-8 character is
  // ASCII, so walking bytes is walking characters.
  for (char c : text) {
    if (c == '\n' || c == '\r') {
      key.reset();
      token.clear();
    } else if (c == '#') {
      if (!key) {
        key = std::move(token);
      } else {
        if (!key->empty() && !token.empty()) {
          table.pairs_.insert_or_assign(normalize(*key), normalize(token));
        }
        key.reset();
      }
      token.clear();
    } else {
      token += c;
    }
  }
  return table;
}

void ResNameTable::extend_from(ResNameTable other) {
  for (auto& [key, value] : other.pairs_) pairs_.try_emplace(key, std::move(value));
}

std::optional<std::string> ResNameTable::resolve(std::string_view name) const {
  if (pairs_.empty()) return std::nullopt;
  const std::string normalized = normalize(name);
  const std::string_view n = normalized;
  constexpr std::string_view kTexture = "data/texture/";
  constexpr std::string_view kData = "data/";
  if (n.size() >= kTexture.size() && n.substr(0, kTexture.size()) == kTexture) {
    const auto it = pairs_.find(std::string(n.substr(kTexture.size())));
    if (it != pairs_.end()) return std::string(kTexture) + it->second;
  }
  if (n.size() >= kData.size() && n.substr(0, kData.size()) == kData) {
    const auto it = pairs_.find(std::string(n.substr(kData.size())));
    if (it != pairs_.end()) return std::string(kData) + it->second;
  }
  return std::nullopt;
}

}  // namespace kelvanor::formats::res_name_table
