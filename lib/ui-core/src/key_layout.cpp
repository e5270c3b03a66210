#include <kelvanor/ui_core/key_layout.hpp>
#include <kelvanor/ui_core/utf8.hpp>

#include <kelvanor/common/log.hpp>

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <atomic>
#include <mutex>

namespace kelvanor::ui_core {

namespace {

struct Resolved {
  std::mutex source_mutex;
  key_layout::OsSource source;
  std::once_flag once;
  KeyLabels labels;
  std::atomic<bool> built = false;
};

Resolved& resolved() {
  static Resolved r;
  return r;
}

std::string upper_case(std::string_view text) {
  auto unicode = icu::UnicodeString::fromUTF8(
      icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
  unicode.toUpper(icu::Locale::getRoot());
  std::string out;
  unicode.toUTF8String(out);
  return out;
}

}  // namespace

KeyLabels KeyLabels::resolve() {
  auto& r = resolved();
  std::call_once(r.once, [&r] {
    r.labels = key_layout::resolve_from_os();
    r.built = true;
  });
  return r.labels;
}

std::optional<std::string_view> KeyLabels::label(KeyCode code) const {
  const auto it = labels_.find(code);
  if (it == labels_.end()) return std::nullopt;
  return std::string_view(it->second);
}

std::string KeyLabels::display(KeyCode code) const {
  if (const auto text = label(code)) return upper_case(*text);
  std::string_view name = key_code_name(code);
  if (name.size() >= 3 && name.starts_with("Key")) {
    name.remove_prefix(3);
  } else if (name.starts_with("Digit")) {
    name.remove_prefix(5);
  }
  return std::string(name);
}

namespace key_layout {

void set_os_source(OsSource source) {
  auto& r = resolved();
  if (r.built) {
    common::logger("kelvanor_ui_core::key_layout")
        ->warn("key label source registered after the key labels were resolved; not used");
  }
  const std::lock_guard lock(r.source_mutex);
  r.source = std::move(source);
}

KeyLabels resolve_from_os() {
  auto& r = resolved();
  OsSource source;
  {
    const std::lock_guard lock(r.source_mutex);
    source = r.source;
  }
  if (!source) return KeyLabels{};
  return source();
}

std::optional<std::string> printable_label(char32_t c) {
  if (c < 32 || (c >= 127 && c <= 159) || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    return std::nullopt;
  }
  std::string label;
  utf8::append(label, c);
  return label;
}

}  // namespace key_layout

}  // namespace kelvanor::ui_core
