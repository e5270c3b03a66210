#include "embedded_fonts.hpp"

#include <string_view>

// The build passes each font file's path; the assembler copies the bytes in.
// clang-format off
#define KELVANOR_EMBED(symbol, path)            \
  ".balign 16\n"                                \
  ".globl " symbol "\n"                         \
  ".hidden " symbol "\n"                        \
  symbol ":\n"                                  \
  ".incbin \"" path "\"\n"                      \
  ".globl " symbol "_end\n"                     \
  ".hidden " symbol "_end\n"                    \
  symbol "_end:\n"

__asm__(".pushsection .rodata.kelvanor_fonts,\"a\",@progbits\n"
        KELVANOR_EMBED("kelvanor_font_regular", KELVANOR_FONT_REGULAR)
        KELVANOR_EMBED("kelvanor_font_bold", KELVANOR_FONT_BOLD)
        KELVANOR_EMBED("kelvanor_font_cjk", KELVANOR_FONT_CJK)
        ".popsection\n");
// clang-format on

extern "C" {
extern const std::uint8_t kelvanor_font_regular[];
extern const std::uint8_t kelvanor_font_regular_end[];
extern const std::uint8_t kelvanor_font_bold[];
extern const std::uint8_t kelvanor_font_bold_end[];
extern const std::uint8_t kelvanor_font_cjk[];
extern const std::uint8_t kelvanor_font_cjk_end[];
}

namespace kelvanor::renderer::embedded_fonts {

std::span<const std::uint8_t> regular() {
  return {kelvanor_font_regular, kelvanor_font_regular_end};
}
std::span<const std::uint8_t> bold() { return {kelvanor_font_bold, kelvanor_font_bold_end}; }
std::span<const std::uint8_t> cjk_collection() {
  return {kelvanor_font_cjk, kelvanor_font_cjk_end};
}

namespace {

std::span<const std::uint8_t> digest_of(std::string_view hex) {
  return {reinterpret_cast<const std::uint8_t*>(hex.data()), hex.size()};
}

}  // namespace

std::span<const std::uint8_t> bold_digest() { return digest_of(KELVANOR_FONT_BOLD_DIGEST); }
std::span<const std::uint8_t> cjk_digest() { return digest_of(KELVANOR_FONT_CJK_DIGEST); }

}  // namespace kelvanor::renderer::embedded_fonts
