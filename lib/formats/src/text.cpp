#include <kelvanor/formats/text.hpp>

#include "euc_kr_index.hpp"

#include <fmt/format.h>

#include <algorithm>

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

namespace kelvanor::formats {

std::string unicode_lower(std::string_view utf8) {
  // ASCII is by far the common case (archive paths): skip ICU for it.
  bool ascii = true;
  for (unsigned char c : utf8) {
    if (c >= 0x80) {
      ascii = false;
      break;
    }
  }
  if (ascii) {
    std::string out(utf8);
    for (auto& c : out) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
  }
  auto text = icu::UnicodeString::fromUTF8(
      icu::StringPiece(utf8.data(), static_cast<std::int32_t>(utf8.size())));
  text.toLower(icu::Locale::getRoot());
  std::string out;
  text.toUTF8String(out);
  return out;
}

bool is_unicode_white_space(char32_t code_point) {
  return u_hasBinaryProperty(static_cast<UChar32>(code_point), UCHAR_WHITE_SPACE) != 0;
}

std::string_view trim_unicode_white_space(std::string_view utf8) {
  const auto* s = reinterpret_cast<const std::uint8_t*>(utf8.data());
  const auto length = static_cast<std::int32_t>(utf8.size());
  std::int32_t begin = 0;
  while (begin < length) {
    std::int32_t next = begin;
    UChar32 c = 0;
    U8_NEXT(s, next, length, c);
    if (c < 0 || !is_unicode_white_space(static_cast<char32_t>(c))) break;
    begin = next;
  }
  std::int32_t end = length;
  while (end > begin) {
    std::int32_t prev = end;
    UChar32 c = 0;
    U8_PREV(s, begin, prev, c);
    if (c < 0 || !is_unicode_white_space(static_cast<char32_t>(c))) break;
    end = prev;
  }
  return utf8.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin));
}

namespace {

// Decodes through an ICU converter; strict stops at the first malformed or
// unmappable sequence, lossy substitutes U+FFFD.
std::optional<std::string> convert(const char* encoding, std::span<const std::uint8_t> bytes,
                                   bool strict) {
  UErrorCode status = U_ZERO_ERROR;
  UConverter* conv = ucnv_open(encoding, &status);
  if (U_FAILURE(status)) return std::nullopt;
  if (strict) {
    ucnv_setToUCallBack(conv, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
  } else {
    // The substitution string is for encoding; a code page that cannot
    // encode U+FFFD refuses it, which must not fail the decoding.
    static const UChar kReplacement[] = {0xFFFD};
    UErrorCode subst_status = U_ZERO_ERROR;
    ucnv_setSubstString(conv, kReplacement, 1, &subst_status);
    ucnv_setToUCallBack(conv, UCNV_TO_U_CALLBACK_SUBSTITUTE, nullptr, nullptr, nullptr, &status);
  }
  icu::UnicodeString text(reinterpret_cast<const char*>(bytes.data()),
                          static_cast<std::int32_t>(bytes.size()), conv, status);
  ucnv_close(conv);
  if (U_FAILURE(status)) return std::nullopt;
  std::string out;
  text.toUTF8String(out);
  return out;
}

}  // namespace

bool is_valid_utf8(std::span<const std::uint8_t> bytes) {
  const auto length = static_cast<std::int32_t>(bytes.size());
  std::int32_t i = 0;
  while (i < length) {
    UChar32 c = 0;
    U8_NEXT(bytes.data(), i, length, c);
    if (c < 0) return false;
  }
  return true;
}

namespace {

void append_utf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

constexpr std::uint32_t kReplacement = 0xFFFD;

// The WHATWG EUC-KR decoder. Strict: nullopt at the first error; lossy: an
// error becomes U+FFFD. An ASCII byte that fails as a trail byte is decoded
// again on its own, so it is never lost.
std::optional<std::string> decode_euc_kr(std::span<const std::uint8_t> bytes, bool strict) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 2);
  std::size_t i = 0;
  while (i < bytes.size()) {
    const std::uint8_t b = bytes[i];
    if (b < 0x80) {
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    if (b == 0x80 || b == 0xFF) {
      if (strict) return std::nullopt;
      append_utf8(out, kReplacement);
      ++i;
      continue;
    }
    if (i + 1 == bytes.size()) {
      if (strict) return std::nullopt;
      append_utf8(out, kReplacement);
      break;
    }
    const std::uint8_t trail = bytes[i + 1];
    std::uint32_t cp = 0;
    if (trail >= 0x41 && trail <= 0xFE) {
      cp = detail::kEucKrDecode[static_cast<std::size_t>(b - 0x81) * detail::kEucKrTrails +
                                (trail - 0x41)];
    }
    if (cp != 0) {
      append_utf8(out, cp);
      i += 2;
      continue;
    }
    if (strict) return std::nullopt;
    append_utf8(out, kReplacement);
    // An ASCII trail byte is put back; any other is consumed with the lead.
    i += trail < 0x80 ? 1 : 2;
  }
  return out;
}

std::optional<std::string> encode_euc_kr(std::string_view utf8, bool strict) {
  std::string out;
  out.reserve(utf8.size());
  const auto* s = reinterpret_cast<const std::uint8_t*>(utf8.data());
  const auto length = static_cast<std::int32_t>(utf8.size());
  std::int32_t i = 0;
  while (i < length) {
    UChar32 c = 0;
    U8_NEXT(s, i, length, c);
    if (c < 0) c = static_cast<UChar32>(kReplacement);
    if (c < 0x80) {
      out += static_cast<char>(c);
      continue;
    }
    const auto key = static_cast<std::uint32_t>(c) << 16;
    const auto* end = detail::kEucKrEncode + detail::kEucKrPairs;
    const auto* it = std::lower_bound(detail::kEucKrEncode, end, key);
    if (c <= 0xFFFF && it != end && (*it & 0xFFFF0000u) == key) {
      const std::uint32_t pointer = *it & 0xFFFFu;
      out += static_cast<char>(pointer / detail::kEucKrTrails + 0x81);
      out += static_cast<char>(pointer % detail::kEucKrTrails + 0x41);
      continue;
    }
    if (strict) return std::nullopt;
    out += fmt::format("&#{};", static_cast<std::uint32_t>(c));
  }
  return out;
}

}  // namespace

std::optional<std::string> decode_euc_kr_strict(std::span<const std::uint8_t> bytes) {
  return decode_euc_kr(bytes, true);
}
std::optional<std::string> decode_utf16le_strict(std::span<const std::uint8_t> bytes) {
  return convert("UTF-16LE", bytes, true);
}
std::optional<std::string> decode_utf16be_strict(std::span<const std::uint8_t> bytes) {
  return convert("UTF-16BE", bytes, true);
}
std::string decode_euc_kr_lossy(std::span<const std::uint8_t> bytes) {
  return decode_euc_kr(bytes, false).value_or(std::string{});
}
std::string encode_euc_kr(std::string_view utf8) {
  return encode_euc_kr(utf8, false).value_or(std::string{});
}
std::optional<std::string> encode_euc_kr_strict(std::string_view utf8) {
  return encode_euc_kr(utf8, true);
}
std::string decode_utf8_lossy(std::span<const std::uint8_t> bytes) {
  auto text = icu::UnicodeString::fromUTF8(icu::StringPiece(
      reinterpret_cast<const char*>(bytes.data()), static_cast<std::int32_t>(bytes.size())));
  std::string out;
  text.toUTF8String(out);
  return out;
}
std::string decode_utf16le_lossy(std::span<const std::uint8_t> bytes) {
  return convert("UTF-16LE", bytes, false).value_or(std::string{});
}
std::string decode_utf16be_lossy(std::span<const std::uint8_t> bytes) {
  return convert("UTF-16BE", bytes, false).value_or(std::string{});
}

}  // namespace kelvanor::formats
