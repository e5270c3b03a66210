#include <kelvanor/effects/opt3.hpp>

#include <algorithm>
#include <array>

namespace kelvanor::effects::opt3 {
namespace {

constexpr int kOpt3BitCount = 18;
// The bits that share one look, in the order the first set one wins.
constexpr std::array<std::int32_t, 4> kOpt3ExclusiveBits{0x1, 0x2, 0x4, 0x4000};

}  // namespace

std::vector<std::int32_t> opt3_bits(std::int32_t flags) {
  std::int32_t kept = 0;
  for (const auto bit : kOpt3ExclusiveBits) {
    if ((flags & bit) != 0) {
      kept = bit;
      break;
    }
  }
  std::vector<std::int32_t> bits;
  for (int i = 0; i < kOpt3BitCount; ++i) {
    const std::int32_t bit = std::int32_t{1} << i;
    if ((flags & bit) == 0) continue;
    const bool exclusive = std::find(kOpt3ExclusiveBits.begin(), kOpt3ExclusiveBits.end(), bit) !=
                           kOpt3ExclusiveBits.end();
    if (exclusive && bit != kept) continue;
    bits.push_back(bit);
  }
  return bits;
}

}  // namespace kelvanor::effects::opt3
