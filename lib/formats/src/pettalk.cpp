#include <kelvanor/formats/pettalk.hpp>

#include <kelvanor/formats/euc_kr.hpp>
#include "text_syntax.hpp"

namespace kelvanor::formats {

namespace {

// The file stores every ASCII letter mirrored in its alphabet (A<->Z,
// a<->z); every other byte, Korean text included, is stored as it is.
std::vector<std::uint8_t> unmirror_letters(std::span<const std::uint8_t> bytes) {
  std::vector<std::uint8_t> out(bytes.begin(), bytes.end());
  for (auto& b : out) {
    if (b >= 'A' && b <= 'Z') {
      b = static_cast<std::uint8_t>('A' + 'Z' - b);
    } else if (b >= 'a' && b <= 'z') {
      b = static_cast<std::uint8_t>('a' + 'z' - b);
    }
  }
  return out;
}

constexpr std::string_view kRoot = "monster_talk_table";

}  // namespace

PetTalkTable PetTalkTable::parse(std::span<const std::uint8_t> bytes) {
  const auto text = lua_table::decode_euc_kr(unmirror_letters(bytes));
  const std::string_view view(text);

  PetTalkTable table;
  std::vector<std::string_view> open;  // names of the open elements, innermost last
  std::size_t position = 0;
  for (;;) {
    const auto lt = view.find('<', position);
    if (lt == std::string_view::npos) break;
    if (open.size() >= 3) {
      const auto line = detail::trim(view.substr(position, lt - position));
      if (!line.empty()) {
        table.pets_[std::string(open[0])][std::string(open[1])][std::string(open[2])].emplace_back(
            line);
      }
    }
    const auto gt = view.find('>', lt + 1);
    if (gt == std::string_view::npos) break;
    const auto content = view.substr(lt + 1, gt - lt - 1);
    position = gt + 1;

    if (!content.empty() && (content[0] == '!' || content[0] == '?')) continue;
    if (!content.empty() && content[0] == '/') {
      const auto name = detail::trim(content.substr(1));
      if (!open.empty() && open.back() == name) open.pop_back();
      continue;
    }
    const auto trimmed = detail::trim(content);
    auto name = trimmed;
    while (!name.empty() && name.back() == '/') name.remove_suffix(1);
    if (name == kRoot) continue;
    if (!trimmed.empty() && trimmed.back() == '/') continue;  // an empty element
    open.push_back(name);
  }
  return table;
}

const PetTalkTable::Lines* PetTalkTable::lines(std::string_view pet, std::string_view second,
                                               std::string_view third) const {
  const auto p = pets_.find(std::string(pet));
  if (p == pets_.end()) return nullptr;
  const auto s = p->second.find(std::string(second));
  if (s == p->second.end()) return nullptr;
  const auto t = s->second.find(std::string(third));
  if (t == s->second.end()) return nullptr;
  return &t->second;
}

}  // namespace kelvanor::formats
