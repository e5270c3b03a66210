// A value loaded by the first caller and kept, whatever the outcome, for the
// life of its owner; concurrent first callers wait for the one load.
#pragma once

#include <kelvanor/formats/fog_table.hpp>
#include <kelvanor/game/data_table/map_tables.hpp>

#include <mutex>
#include <optional>

namespace kelvanor::game::data_table::detail {

template <class T>
class LoadOnce {
 public:
  template <class Load>
  const T& get(Load&& load) {
    std::call_once(flag_, [&] { value_.emplace(load()); });
    return *value_;
  }

 private:
  std::once_flag flag_;
  std::optional<T> value_;
};

// One load of each process-wide table, with its log lines.
[[nodiscard]] std::optional<formats::FogTable> load_fog_table(const formats::GrfArchive& archive);
[[nodiscard]] IndoorSet load_indoor_table(const formats::GrfArchive& archive);

}  // namespace kelvanor::game::data_table::detail
