// The normalised form of a name for one lookup, kept on the stack for the
// common case (short ASCII names) so that a lookup allocates nothing.
#pragma once

#include <kelvanor/formats/res_name_table.hpp>

#include <array>
#include <string>
#include <string_view>

namespace kelvanor::formats::grf::detail {

class NormalizedName {
 public:
  explicit NormalizedName(std::string_view name) {
    if (name.size() <= inline_.size()) {
      bool ascii = true;
      for (std::size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (static_cast<unsigned char>(c) >= 0x80) {
          ascii = false;
          break;
        }
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c == '\\') c = '/';
        inline_[i] = c;
      }
      if (ascii) {
        view_ = std::string_view(inline_.data(), name.size());
        return;
      }
    }
    heap_ = normalize(name);
    view_ = heap_;
  }
  NormalizedName(const NormalizedName&) = delete;
  NormalizedName& operator=(const NormalizedName&) = delete;

  [[nodiscard]] std::string_view view() const { return view_; }

 private:
  std::array<char, 240> inline_;
  std::string heap_;
  std::string_view view_;
};

}  // namespace kelvanor::formats::grf::detail
