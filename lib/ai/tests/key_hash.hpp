// A hash of a list of keys in order (FNV-1a over each key and a line feed),
// to compare key lists with figures taken separately from their tables.
#pragma once

#include <cstdint>
#include <string_view>

namespace kelvanor::ai::test {

class KeyListHash {
 public:
  void add(std::string_view key) {
    for (const char byte : key) mix(static_cast<std::uint8_t>(byte));
    mix('\n');
  }
  [[nodiscard]] std::uint32_t value() const { return hash_; }

 private:
  void mix(std::uint8_t byte) { hash_ = (hash_ ^ byte) * 16777619U; }
  std::uint32_t hash_ = 2166136261U;
};

}  // namespace kelvanor::ai::test
