// The name redirection table ("data/resnametable.txt"): asset names mapped
// to the names the assets are really stored under, and the normalised form
// in which every archive name is compared.
//
// Plain values: a table is read by any number of threads once built.
// Nothing here fails: text that does not fit the syntax is skipped and bytes
// that do not decode become U+FFFD.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

namespace kelvanor::formats::res_name_table {

// A name lower-cased by the Unicode lower-case mapping, every "\" turned
// into "/". Nothing is trimmed.
[[nodiscard]] std::string normalize(std::string_view name);

class ResNameTable {
 public:
  // Fields end with "#"; a key field and a value field make one pair; a
  // line break drops an unfinished pair. A later pair replaces an earlier
  // one of the same key.
  [[nodiscard]] static ResNameTable parse(std::span<const std::uint8_t> bytes);

  // Adds the pairs of `other` whose keys this table does not hold yet.
  void extend_from(ResNameTable other);

  // The redirected archive path of a name: under "data/texture/" first, then
  // under "data/"; nullopt when neither holds it. Not resolved again.
  [[nodiscard]] std::optional<std::string> resolve(std::string_view name) const;

  [[nodiscard]] std::size_t size() const { return pairs_.size(); }
  [[nodiscard]] bool empty() const { return pairs_.empty(); }
  [[nodiscard]] const std::unordered_map<std::string, std::string>& pairs() const { return pairs_; }

 private:
  std::unordered_map<std::string, std::string> pairs_;
};

}  // namespace kelvanor::formats::res_name_table

namespace kelvanor::formats {
using res_name_table::normalize;
using res_name_table::ResNameTable;
}  // namespace kelvanor::formats
