#include <kelvanor/client_core/gr2_loader.hpp>

#include <algorithm>

namespace kelvanor::client_core {

void Gr2Loader::request(std::uint32_t unit, std::string_view name, std::string_view path) {
  if (auto it = pending_.find(path); it != pending_.end()) {
    if (std::find(it->second.begin(), it->second.end(), unit) == it->second.end()) {
      it->second.push_back(unit);
    }
    return;
  }
  pending_.emplace(std::string(path), std::vector<std::uint32_t>{unit});
  jobs_.emplace_back(std::string(name), std::string(path));
}

bool Gr2Loader::is_waiting(std::uint32_t unit) const {
  return std::any_of(pending_.begin(), pending_.end(), [unit](const auto& entry) {
    return std::find(entry.second.begin(), entry.second.end(), unit) != entry.second.end();
  });
}

void Gr2Loader::invalidate() { pending_.clear(); }

}  // namespace kelvanor::client_core
