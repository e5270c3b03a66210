// What every generated game enumeration shares: the result type of its
// conversions and the formatter base of its display and debug forms.
//
// Plain types: any thread. Conversions never stop the program: a refused
// number, mask or text comes back as the error text of EnumResult.
#pragma once

#include <fmt/core.h>
#include <tl/expected.hpp>

#include <string>
#include <string_view>

namespace kelvanor::models::enums {

// A member, or the refusal text ("Can't create enum_macro <Type> for value
// [<input>]" for the generic conversions).
template <class Enum>
using EnumResult = tl::expected<Enum, std::string>;

// Base of the formatters that write a member's fixed text alone: any width,
// fill, alignment or precision in the replacement field is accepted and
// ignored, so a log line never pads or cuts a name.
struct TextOnlyFormatter {
  constexpr auto parse(fmt::format_parse_context& ctx) -> decltype(ctx.begin()) {
    auto it = ctx.begin();
    while (it != ctx.end() && *it != '}') ++it;
    return it;
  }

  template <class Context>
  static auto write_text(std::string_view text, Context& ctx) -> decltype(ctx.out()) {
    auto out = ctx.out();
    for (const char c : text) *out++ = c;
    return out;
  }
};

}  // namespace kelvanor::models::enums
