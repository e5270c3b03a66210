// The blend bucket of an effect draw record: the one table the renderer's
// record builders share, so every primitive sorts its records alike. Buckets
// 0 and 1 blend by alpha, 2 and 3 add, 4 adds after everything else; the odd
// bucket of each pair is drawn without the depth test.
//
// Threads: pure function.
// Failure: nothing here fails.
#pragma once

#include <kelvanor/effects/draw.hpp>

#include <cstdint>

namespace kelvanor::effects {

// The bucket of `blend`, moved to the pair's second pipeline when
// `bucket_flag` (the depth-test-off flag) is set; the additive-last bucket has
// one pipeline only.
[[nodiscard]] constexpr std::uint32_t buckets(const DrawBlend& blend,
                                              std::uint8_t bucket_flag) noexcept {
  std::uint32_t bucket = 0;
  switch (blend.mode()) {
    case 2:
      bucket = 2;
      break;
    case 3:
      return 4;
    case 4: {
      // Inverse source alpha as the destination factor blends by alpha.
      const auto* factors = std::get_if<DrawBlend::Factors>(&blend.value);
      bucket = factors != nullptr && factors->dst == 6 ? 0 : 2;
      break;
    }
    default:
      break;
  }
  return bucket + (bucket_flag != 0 ? 1U : 0U);
}

}  // namespace kelvanor::effects
