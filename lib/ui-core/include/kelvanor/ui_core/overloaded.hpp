// The visitor of several lambdas for `std::visit` over the toolkit's variants
// (input events, texture references, field styles) and those of the windows.
//
// Threads: a plain type; any thread.
// Failure: nothing fails; a missing alternative is a compile error.
#pragma once

namespace kelvanor::ui_core {

template <typename... Fns>
struct Overloaded : Fns... {
  using Fns::operator()...;
};
template <typename... Fns>
Overloaded(Fns...) -> Overloaded<Fns...>;

}  // namespace kelvanor::ui_core
