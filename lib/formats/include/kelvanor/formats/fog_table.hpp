// The distance fog of the outdoor maps: for a map's world file name, a near
// value, a far value, a fog colour and a density factor.
//
// `FogTable::parse` refuses a file that is not valid UTF-8 as a whole
// (`FormatError::InvalidString`); malformed groups inside a valid file are
// skipped. Nothing is logged. A parsed table is immutable: any thread may
// read it.
#pragma once

#include <kelvanor/formats/error.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

namespace kelvanor::formats {

struct FogEntry {
  float near = 0;
  float far = 0;
  std::array<float, 3> color{};  // red, green, blue in 0..1
  float factor = 0;

  friend bool operator==(const FogEntry&, const FogEntry&) = default;
};

class FogTable {
 public:
  // Groups of five tokens name#near#far#colour#factor#, spread freely over
  // lines.
  [[nodiscard]] static FormatResult<FogTable> parse(std::span<const std::uint8_t> bytes);

  // The entry of a map file name, its ASCII letters compared in lower case.
  [[nodiscard]] std::optional<FogEntry> get(std::string_view name) const;

  [[nodiscard]] std::size_t size() const { return entries_.size(); }

 private:
  std::unordered_map<std::string, FogEntry> entries_;
};

}  // namespace kelvanor::formats
