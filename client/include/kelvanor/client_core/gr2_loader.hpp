// The main thread's handle of the skinned-model loader: units ask for a
// model by path, and several units waiting for one path share one request.
// This form keeps the waiting lists only; the loading thread joins it later.
//
// Threads: main thread only.
// Failure: nothing here fails.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvanor::client_core {

class Gr2Loader {
 public:
  // Adds the unit to the path's waiting list; a path asked for the first
  // time becomes a job (model name and path).
  void request(std::uint32_t unit, std::string_view name, std::string_view path);
  // Whether the unit waits for any model.
  [[nodiscard]] bool is_waiting(std::uint32_t unit) const;
  // Forgets every waiting list (map and session changes).
  void invalidate();

  // The jobs sent so far, in order: (model name, path).
  [[nodiscard]] const std::vector<std::pair<std::string, std::string>>& jobs() const {
    return jobs_;
  }

 private:
  std::map<std::string, std::vector<std::uint32_t>, std::less<>> pending_;
  std::vector<std::pair<std::string, std::string>> jobs_;
};

}  // namespace kelvanor::client_core
