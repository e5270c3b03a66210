// Writes a manifest as the update server would serve it, with nlohmann-json,
// apart from the launcher's own reader.
#pragma once

#include <merovance/manifest.hpp>

#include <nlohmann/json.hpp>

#include <string>

namespace merovance::testing {

inline std::string manifest_json(const Manifest& m) {
  nlohmann::json files = nlohmann::json::array();
  for (const auto& f : m.files) {
    files.push_back({{"path", f.path}, {"url", f.url}, {"size", f.size}, {"sha256", f.sha256}});
  }
  const auto& c = m.connection;
  const nlohmann::json doc = {
      {"schema", m.schema},
      {"version", m.version},
      {"launch", m.launch},
      {"files", files},
      {"connection",
       {{"name", c.name},
        {"host", c.host},
        {"port", c.port},
        {"packetver", c.packetver},
        {"data_dir", c.data_dir},
        {"account_backgrounds", c.account_backgrounds}}},
  };
  return doc.dump();
}

inline Manifest sample_manifest() {
  Manifest m;
  m.schema = 1;
  m.version = "1.2";
  m.launch = "kelvanor-client";
  m.connection = Connection{"Local", "127.0.0.1", 6900, 20111102, "data", {}};
  return m;
}

}  // namespace merovance::testing
