// The message forms' text helpers are the project's shared UTF-8 and JSON
// string helpers.
#pragma once

#include <kelvanor/common/text.hpp>

namespace kelvanor::packets {
namespace text = common::text;
}  // namespace kelvanor::packets
