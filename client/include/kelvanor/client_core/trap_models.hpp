// The static models that stand for traps on the ground, by the trap's kind
// byte.
//
// Threads: any. Failure: none; kinds without a model give none.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kelvanor::client_core {

// The rows of the trap model table, one "kind<TAB>model" a row; a row of a
// kind alone has no model. Generated from client/data/trap_models.txt.
[[nodiscard]] std::span<const std::string_view> trap_model_rows();

// The archive path of the trap model of `kind`: the row at (kind + 113)
// mod 256, under "data\model\"; none beyond row 10, for row 3 and for a row
// without a model.
[[nodiscard]] std::optional<std::string> trap_model_path(std::uint8_t kind);

}  // namespace kelvanor::client_core
