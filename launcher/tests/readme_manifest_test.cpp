// The README's example manifest is one the launcher accepts: it reads as a
// manifest of the one schema, and its paths pass the run's path rules.
#include <merovance/manifest.hpp>
#include <merovance/update.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <span>
#include <sstream>
#include <string>
#include <string_view>

namespace readme_manifest_test {
namespace {

// The first fenced JSON block of the text that holds a "schema" key.
std::string example_manifest(const std::string& readme) {
  constexpr std::string_view kOpen = "```json\n";
  std::size_t at = 0;
  while ((at = readme.find(kOpen, at)) != std::string::npos) {
    const auto begin = at + kOpen.size();
    const auto end = readme.find("```", begin);
    if (end == std::string::npos) return {};
    const auto block = readme.substr(begin, end - begin);
    if (block.find("\"schema\"") != std::string::npos) return block;
    at = end;
  }
  return {};
}

TEST(ReadmeManifest, TheExampleIsAManifestTheLauncherAccepts) {
  const char* path = std::getenv("KELVANOR_README");
  ASSERT_NE(path, nullptr) << "KELVANOR_README names the README (CTest sets it)";
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  const auto example = example_manifest(text.str());
  ASSERT_FALSE(example.empty()) << "no example manifest in " << path;

  const auto manifest = merovance::read_manifest(
      std::span(reinterpret_cast<const std::uint8_t*>(example.data()), example.size()));
  ASSERT_TRUE(manifest) << merovance::to_string(manifest.error());
  EXPECT_EQ(manifest->schema, 1U);
  EXPECT_TRUE(merovance::safe_relative_path(manifest->launch)) << manifest->launch;
  ASSERT_FALSE(manifest->files.empty());
  for (const auto& file : manifest->files) {
    EXPECT_TRUE(merovance::safe_relative_path(file.path)) << file.path;
    EXPECT_EQ(file.sha256.size(), 64U) << file.path;
  }
}

}  // namespace
}  // namespace readme_manifest_test
