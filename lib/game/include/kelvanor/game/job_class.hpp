// The display name of a job number for the guild and character-select
// windows.
//
// Owns: `job_class::job_class_name`. Pure function: any thread.
// Failure: none; a number that is no job is "Unknown".
#pragma once

#include <cstdint>
#include <string>

namespace kelvanor::game::job_class {

[[nodiscard]] std::string job_class_name(std::uint16_t job);

}  // namespace kelvanor::game::job_class
