// The fonts of the launcher window, in the order the window loads them into
// the toolkit's atlas (the first is the default).
#pragma once

namespace merovance::fonts {

inline constexpr int kBody = 0;    // plain labels and buttons
inline constexpr int kStatus = 1;  // the status line
inline constexpr int kTitle = 2;   // "Merovance"
inline constexpr int kLogo = 3;    // the letter "M"

inline constexpr float kSizes[] = {13.0F, 18.0F, 30.0F, 58.0F};

}  // namespace merovance::fonts
