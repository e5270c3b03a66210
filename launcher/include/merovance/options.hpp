// What an update run is told from outside. The program always runs with the
// built-in values: the manifest address is fixed when the launcher is built
// for a deployment, and the launcher has no setting, argument or file that
// changes it. Tests name a local server, their own certificate authority, a
// temporary installation folder, failing file operations and short stall
// and rate limits.
#pragma once

#include <merovance/file_ops.hpp>
#include <merovance/http_client.hpp>

#include <filesystem>
#include <string>

namespace merovance {

// The name of the manifest on the update host; the window shows it while
// the manifest arrives.
inline constexpr const char* kManifestName = "client-manifest.json";

// "https://{update host}/client-manifest.json", the host fixed at build time.
[[nodiscard]] std::string built_in_manifest_url();

struct UpdateOptions {
  std::string manifest_url = built_in_manifest_url();
  // A PEM file of trusted certificate authorities; empty: the system's set.
  std::string ca_file;
  // Empty: the folder of the running executable.
  std::filesystem::path install_dir;
  // Null: the real file system.
  FileOps* file_ops = nullptr;
  // When a transfer counts as stalled, and as too slow to go on.
  StallLimit stall;
  MinimumRate minimum_rate;
};

}  // namespace merovance
