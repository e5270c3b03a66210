#include <merovance/options.hpp>

#ifndef MEROVANCE_UPDATE_HOST
#error "MEROVANCE_UPDATE_HOST is set by the build"
#endif

namespace merovance {

std::string built_in_manifest_url() {
  return std::string("https://") + MEROVANCE_UPDATE_HOST + "/" + kManifestName;
}

}  // namespace merovance
