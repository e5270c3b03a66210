// The window icon as PNG, drawn by tools/gen_launcher_icon.py at build time.
#pragma once

#include <cstddef>

namespace merovance {

extern const unsigned char kIconPng[];
extern const std::size_t kIconPngSize;

}  // namespace merovance
