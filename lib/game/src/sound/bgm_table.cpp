#include <kelvanor/formats/text.hpp>
#include <kelvanor/game/sound/bgm_table.hpp>

#include <algorithm>

namespace kelvanor::game::sound::bgm_table {

Mp3NameTable parse_mp3_name_table(std::string_view text) {
  Mp3NameTable table;
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    line = formats::trim_unicode_white_space(line);
    if (line.empty() || line.starts_with("//")) continue;
    const auto first = line.find('#');
    if (first == std::string_view::npos) continue;
    const auto rest = line.substr(first + 1);
    const auto key = formats::trim_unicode_white_space(line.substr(0, first));
    const auto path = formats::trim_unicode_white_space(rest.substr(0, rest.find('#')));
    if (key.empty() || path.empty()) continue;
    std::string file(path);
    std::replace(file.begin(), file.end(), '\\', '/');
    if (const auto slash = file.rfind('/'); slash != std::string::npos) file.erase(0, slash + 1);
    std::string lower(key);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
      return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    table.insert_or_assign(std::move(lower), std::move(file));
  }
  return table;
}

}  // namespace kelvanor::game::sound::bgm_table
