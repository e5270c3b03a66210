// A texture cache stand-in over a set of archive paths, for the tests of
// windows' bitmaps and icons. Test-only.
#pragma once

#include <kelvanor/formats/grf.hpp>
#include <kelvanor/renderer/texture_preloader.hpp>
#include <kelvanor/ui_core/font_atlas.hpp>

#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelvanor::client_core::testing {

using Requests = std::vector<std::vector<std::string>>;

// A texture cache over a set of archive paths: every list asked for is
// kept, every size asked for is counted; loaded textures answer 10 x 20.
class FakeTextures final : public renderer::TexturePreloader {
 public:
  bool preload_textures(std::span<const std::string> names,
                        const formats::GrfArchive& /*archive*/) override {
    requests.emplace_back(names.begin(), names.end());
    bool all = true;
    for (const auto& name : names) {
      if (everything || available.contains(name)) {
        cached.insert(name);
      } else {
        all = false;
      }
    }
    return all;
  }
  std::optional<ui_core::TextureSize> texture_size(std::string_view name) const override {
    ++size_queries;
    if (!cached.contains(std::string(name))) return std::nullopt;
    return ui_core::TextureSize{10, 20};
  }

  bool everything = false;
  std::set<std::string> available;
  std::set<std::string> cached;
  Requests requests;
  mutable int size_queries = 0;
};

}  // namespace kelvanor::client_core::testing
