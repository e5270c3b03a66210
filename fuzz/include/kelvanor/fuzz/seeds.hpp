// The seed corpus and the dictionary of a fuzz target, made by the project's
// own writers when the target starts. A target names its seeds with
// KELVANOR_FUZZ_SEEDS(fill); scripts/fuzz runs the target once with
// KELVANOR_FUZZ_WRITE_SEEDS set to the target's corpus folder (and
// KELVANOR_FUZZ_WRITE_DICT to a dictionary file), and the target writes its
// seeds there and exits before fuzzing. Without those settings the target
// fuzzes as usual. Starting from valid inputs gets a short run past the
// headers' integer fields (ids, versions, counts, sizes) that random bytes
// rarely match; the dictionary gives the mutator the values the decoders
// compare.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvanor::fuzz {

using Bytes = std::vector<std::uint8_t>;

class Seeds {
 public:
  // One input of the corpus, written as "seed-<name>"; it must hold bytes.
  void input(std::string name, Bytes bytes) {
    inputs_.emplace_back(std::move(name), std::move(bytes));
  }
  void text(std::string name, std::string_view text) {
    input(std::move(name), Bytes(text.begin(), text.end()));
  }
  // One dictionary entry: the bytes as they stand in an input.
  void token(Bytes bytes) {
    if (!bytes.empty()) tokens_.push_back(std::move(bytes));
  }
  void token(std::string_view text) { token(Bytes(text.begin(), text.end())); }
  void le16(std::uint32_t value) {
    token(Bytes{static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)});
  }
  void le32(std::uint32_t value) {
    token(Bytes{static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)});
  }

  [[nodiscard]] const std::vector<std::pair<std::string, Bytes>>& inputs() const { return inputs_; }
  [[nodiscard]] const std::vector<Bytes>& tokens() const { return tokens_; }

 private:
  std::vector<std::pair<std::string, Bytes>> inputs_;
  std::vector<Bytes> tokens_;
};

// `head` in front of `rest`: the selector bytes of the targets that read one
// first to pick a reader or a form.
inline Bytes prefixed(std::initializer_list<std::uint8_t> head, const Bytes& rest) {
  Bytes out(head);
  out.insert(out.end(), rest.begin(), rest.end());
  return out;
}

// `value`'s low `width` bytes, little-endian.
inline void append_le(Bytes& out, std::uint64_t value, std::size_t width) {
  for (std::size_t i = 0; i < width; ++i)
    out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// The punctuation and literals of JSON, for the targets that read it.
inline void json_tokens(Seeds& seeds) {
  for (const char* token : {"{", "}", "[", "]", ":", ",", "\"", "true", "false", "null", "\\u"}) {
    seeds.token(std::string_view(token));
  }
}

// `first`'s length in two bytes, `first`, then `second`: how the targets that
// read two files from one input split it.
inline Bytes length_split(const Bytes& first, const Bytes& second) {
  Bytes out;
  append_le(out, first.size(), 2);
  out.insert(out.end(), first.begin(), first.end());
  out.insert(out.end(), second.begin(), second.end());
  return out;
}

namespace seeds_detail {

// A file name of letters, digits, '-', '_' and '.' only.
inline std::string file_name(std::string_view name) {
  std::string out = "seed-";
  for (const char c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_' || c == '.';
    out.push_back(plain ? c : '_');
  }
  return out;
}

// libFuzzer's dictionary form: one quoted entry a line, bytes outside
// printable ASCII (and the quote and backslash) as \xNN.
inline std::string dictionary_line(const Bytes& token) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string line = "\"";
  for (const std::uint8_t b : token) {
    if (b >= 0x20 && b < 0x7F && b != '"' && b != '\\') {
      line.push_back(static_cast<char>(b));
    } else {
      line += "\\x";
      line.push_back(kHex[b >> 4]);
      line.push_back(kHex[b & 15]);
    }
  }
  line += "\"\n";
  return line;
}

inline bool write_file(const std::string& path, const void* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
  return static_cast<bool>(out);
}

}  // namespace seeds_detail

// Writes the seeds and the dictionary where the settings ask and exits, or
// returns 0 when they ask nothing.
inline int write_seeds_if_asked(void (*fill)(Seeds&)) {
  const char* corpus = std::getenv("KELVANOR_FUZZ_WRITE_SEEDS");
  if (corpus == nullptr || *corpus == '\0') return 0;
  Seeds seeds;
  fill(seeds);
  bool ok = !seeds.inputs().empty();
  std::size_t bytes = 0;
  for (const auto& [name, input] : seeds.inputs()) {
    // A writer that failed leaves a seed of no bytes, which would pass
    // unseen: it fails the seeds instead.
    if (input.empty()) {
      std::printf("seed %s: no bytes (its writer failed)\n", name.c_str());
      ok = false;
      continue;
    }
    ok = seeds_detail::write_file(std::string(corpus) + "/" + seeds_detail::file_name(name),
                                  input.data(), input.size()) &&
         ok;
    bytes += input.size();
  }
  if (const char* dict = std::getenv("KELVANOR_FUZZ_WRITE_DICT");
      dict != nullptr && *dict != '\0') {
    std::string text;
    for (const auto& token : seeds.tokens()) text += seeds_detail::dictionary_line(token);
    ok = seeds_detail::write_file(dict, text.data(), text.size()) && ok;
  }
  std::printf("seeds: %zu inputs, %zu bytes, %zu dictionary entries%s\n", seeds.inputs().size(),
              bytes, seeds.tokens().size(),
              ok ? "" : " (FAILED to write them, none made, or one of no bytes)");
  std::fflush(stdout);
  std::exit(ok ? 0 : 1);
}

}  // namespace kelvanor::fuzz

// Defines the target's start-up hook, which writes its seeds when asked.
#define KELVANOR_FUZZ_SEEDS(fill)                        \
  extern "C" int LLVMFuzzerInitialize(int*, char***) {   \
    return ::kelvanor::fuzz::write_seeds_if_asked(fill); \
  }
