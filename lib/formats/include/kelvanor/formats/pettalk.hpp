// The lines pets say over their heads: pet, then two words that select a
// situation, then the lines, read from the pet talk markup file (letters
// stored mirrored in their alphabet, text otherwise EUC-KR).
//
// Parsing never fails and logs nothing: undecodable bytes become U+FFFD and
// malformed markup ends the scan or is ignored. A parsed table is immutable:
// any thread may read it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kelvanor::formats {

class PetTalkTable {
 public:
  using Lines = std::vector<std::string>;
  using ThirdLevel = std::unordered_map<std::string, Lines>;
  using SecondLevel = std::unordered_map<std::string, ThirdLevel>;

  [[nodiscard]] static PetTalkTable parse(std::span<const std::uint8_t> bytes);

  // The lines under the three names, compared byte for byte as given (no
  // case change, no trimming); null when any of the three is missing.
  [[nodiscard]] const Lines* lines(std::string_view pet, std::string_view second,
                                   std::string_view third) const;

  [[nodiscard]] const std::unordered_map<std::string, SecondLevel>& pets() const { return pets_; }

 private:
  std::unordered_map<std::string, SecondLevel> pets_;
};

}  // namespace kelvanor::formats
