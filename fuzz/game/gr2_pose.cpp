// Poses models read from damaged data trees: damaged bone and track-group
// indices and curves too short for their knots must never read outside
// their lists. The first byte picks the form: odd, the complete sample
// model of the test writers with the rest of the input xor-ed in at a
// chosen position; even, a data tree made from the input as it is (four
// header words, then the data).
#include <kelvanor/formats/gr2/container.hpp>
#include <kelvanor/formats/gr2/model.hpp>
#include <kelvanor/fuzz/model_seeds.hpp>
#include <kelvanor/game/gr2_model.hpp>
#include <kelvanor/test_support/gr2_tree_writer.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

using kelvanor::formats::gr2::Gr2Container;
using kelvanor::formats::gr2::SectorInfo;
using kelvanor::formats::gr2::model::Gr2File;
namespace gr2_model = kelvanor::game::gr2_model;

std::uint32_t word(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

Gr2Container container(std::vector<std::uint8_t> data, std::uint32_t type, std::uint32_t root) {
  Gr2Container c;
  SectorInfo sector;
  sector.decompressed_size = static_cast<std::uint32_t>(data.size());
  c.data = std::move(data);
  c.sector_offsets = {0};
  c.sectors = {sector};
  c.type_offset = type;
  c.root_offset = root;
  c.version = 7;
  return c;
}

Gr2Container from_input(const std::uint8_t* data, std::size_t size) {
  if (size % 2 == 1) {
    static const auto sample = kelvanor::test_support::make_gr2_sample_model();
    auto bytes = sample.data;
    if (size >= 3) {
      const std::size_t start = (static_cast<std::size_t>(data[1]) | data[2] << 8) % bytes.size();
      for (std::size_t i = 3; i < size; ++i) bytes[(start + i - 3) % bytes.size()] ^= data[i];
    }
    return container(std::move(bytes), sample.root_type, sample.root_object);
  }
  if (size < 9) return {};
  return container(std::vector<std::uint8_t>(data + 9, data + size), word(data + 1),
                   word(data + 5));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto file = Gr2File::parse(from_input(data, size));
  if (!file) return 0;
  auto asset = std::make_shared<gr2_model::Gr2Asset>();
  for (std::size_t m = 0; m <= file->models.size(); ++m) {
    (void)gr2_model::SkeletonPose::initial_placement(*file, m);
    if (auto skeleton = gr2_model::SkeletonPose::from_model(*file, m)) asset->skeleton = *skeleton;
  }
  for (std::size_t a = 0; a <= file->animations.size(); ++a) {
    auto clip = gr2_model::AnimationClip::from_gr2(*file, a);
    if (clip && a < asset->clips.size()) asset->clips[a] = std::move(clip);
  }
  gr2_model::Gr2ModelInstance instance(asset);
  for (std::uint8_t slot = 0; slot <= gr2_model::kSlotCount; ++slot) {
    instance.slot = slot;
    for (const float time : {-1.5f, 0.0f, 0.3f, 7.25f}) (void)instance.pose(time);
  }
  return 0;
}

namespace gr2_pose_seeds {
// The sample model whole (odd size, a few bytes xor-ed in) and as given
// (even size: a byte, the type and root offsets, the data).
void fill(kelvanor::fuzz::Seeds& seeds) {
  seeds.input("sample", kelvanor::fuzz::Bytes{1, 0, 0});
  seeds.input("sample-touched", kelvanor::fuzz::Bytes{1, 0x40, 0, 1, 0, 0, 0x80});
  const auto sample = kelvanor::test_support::make_gr2_sample_model();
  kelvanor::fuzz::Bytes given = {0};
  kelvanor::fuzz::append_le(given, sample.root_type, 4);
  kelvanor::fuzz::append_le(given, sample.root_object, 4);
  given.insert(given.end(), sample.data.begin(), sample.data.end());
  if (given.size() % 2 == 1) given.push_back(0);
  seeds.input("given", std::move(given));
  kelvanor::fuzz::gr2_type_tokens(seeds);
}
}  // namespace gr2_pose_seeds
KELVANOR_FUZZ_SEEDS(gr2_pose_seeds::fill)
