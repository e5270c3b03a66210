// The font files built into the program (see fonts/OFL.txt for their
// licence): Noto Sans Regular and Bold, and the Noto Sans CJK collection,
// whose Korean face is the interface's Korean fallback.
#pragma once

#include <cstdint>
#include <span>

namespace kelvanor::renderer::embedded_fonts {

[[nodiscard]] std::span<const std::uint8_t> regular();
[[nodiscard]] std::span<const std::uint8_t> bold();
// A font collection; the Korean face is at `kCjkKoreanFace`.
[[nodiscard]] std::span<const std::uint8_t> cjk_collection();
inline constexpr long kCjkKoreanFace = 1;

// The SHA-256 of each font's file (64 hexadecimal digits), taken when the
// program was built: it names the font without reading its bytes.
[[nodiscard]] std::span<const std::uint8_t> bold_digest();
[[nodiscard]] std::span<const std::uint8_t> cjk_digest();

}  // namespace kelvanor::renderer::embedded_fonts
