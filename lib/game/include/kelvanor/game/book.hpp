// A readable book: its text in lines and the colour of its page, read from
// the book's text file in the archive.
//
// Owns: `BookContent`. Pure: any thread. Never fails: any bytes give a book
// (malformed text becomes U+FFFD).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kelvanor::game::book {

struct BookContent {
  static constexpr std::array<float, 3> kDefaultColour{0.96f, 0.96f, 0.86f};

  std::vector<std::string> lines;
  std::array<float, 3> colour = kDefaultColour;  // red, green, blue in 0..1

  // The file's text (UTF-8, a byte-order mark, or EUC-KR). A leading "%"
  // and six hexadecimal digits give the colour and are not part of the
  // text; the text is split at every line feed, each line losing one
  // trailing carriage return.
  [[nodiscard]] static BookContent parse(std::span<const std::uint8_t> bytes);
};

}  // namespace kelvanor::game::book
