// Checks arbitrary path texts from a manifest: no crash, and every accepted
// path stays below the folder it is joined to.
#include <kelvanor/fuzz/seeds.hpp>
#include <merovance/update.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto path = merovance::safe_relative_path(text);
  if (!path) return 0;
  if (path->empty() || !path->is_relative() || path->has_root_path()) std::abort();
  for (const auto& component : *path) {
    if (component == ".." || component == "." || component.empty()) std::abort();
  }
  if (path->native().find('\0') != std::string::npos) std::abort();
  const auto joined = (std::filesystem::path("/base") / *path).lexically_normal();
  if (!joined.native().starts_with("/base/")) std::abort();
  return 0;
}

namespace safe_relative_path_seeds {
void fill(kelvanor::fuzz::Seeds& seeds) {
  seeds.text("plain", "data/data.grf");
  seeds.text("nested", "data/texture/a b.bmp");
  seeds.text("file", "kelvanor-client");
  for (const char* token : {"/", "..", ".", "\\", "//"}) seeds.token(std::string_view(token));
}
}  // namespace safe_relative_path_seeds
KELVANOR_FUZZ_SEEDS(safe_relative_path_seeds::fill)
