// Key labels: the character printed on each physical key in the active
// keyboard layout, resolved once per process from a source the platform
// layer registers (the client registers one over SDL; without one the table
// is empty and keys show their code names).
//
// Threads: `KeyLabels` values are used on the main thread; the process-wide
// table is built once, guarded so that two first uses cannot both build it,
// and only copied afterwards.
// Failure: nothing fails; a key without a label shows its code name.
#pragma once

#include <kelvanor/ui_core/key_code.hpp>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace kelvanor::ui_core {

class KeyLabels {
 public:
  KeyLabels() = default;
  explicit KeyLabels(std::unordered_map<KeyCode, std::string> labels)
      : labels_(std::move(labels)) {}

  // A copy of the process-wide table, built from the registered source on
  // first use.
  [[nodiscard]] static KeyLabels resolve();

  // The label of a key, when it has one.
  [[nodiscard]] std::optional<std::string_view> label(KeyCode code) const;
  // How the key is shown to the player: its label upper-cased (full Unicode
  // upper-casing), else its code name without a leading "Key" or "Digit".
  [[nodiscard]] std::string display(KeyCode code) const;

  // Sets the label of a key, replacing an earlier one.
  void insert(KeyCode code, std::string label) { labels_[code] = std::move(label); }
  [[nodiscard]] std::size_t size() const { return labels_.size(); }

  friend bool operator==(const KeyLabels&, const KeyLabels&) = default;

 private:
  std::unordered_map<KeyCode, std::string> labels_;
};

namespace key_layout {

// Builds the labels of the active keyboard layout.
using OsSource = std::function<KeyLabels()>;

// Registers the platform's label source; call once at start-up, before the
// first `UiContext` (a source registered after the table was built is not
// used).
void set_os_source(OsSource source);

// Fresh labels from the registered source; empty without one.
[[nodiscard]] KeyLabels resolve_from_os();

// The one-character label of a character a key prints, or nothing when it
// is not a Unicode scalar value or is a control character (below 32, 127 to
// 159).
[[nodiscard]] std::optional<std::string> printable_label(char32_t c);

}  // namespace key_layout

}  // namespace kelvanor::ui_core
