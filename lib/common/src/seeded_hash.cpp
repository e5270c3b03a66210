#include <kelvanor/common/seeded_hash.hpp>

#include <sys/random.h>
#include <xxhash.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <random>
#include <span>

namespace kelvanor::common {
namespace seeded_hash_src {

// Fills `out` from the kernel's random source; false when it cannot be read.
bool fill_from_system(std::span<unsigned char> out) {
  std::size_t got = 0;
  while (got < out.size()) {
    const ssize_t n = getrandom(out.data() + got, out.size() - got, 0);
    if (n > 0) {
      got += static_cast<std::size_t>(n);
    } else if (n < 0 && errno != EINTR) {
      return false;
    }
  }
  return true;
}

}  // namespace seeded_hash_src

HashSeed draw_hash_seed() {
  std::array<unsigned char, 16> bytes{};
  HashSeed seed;
  if (seeded_hash_src::fill_from_system(bytes)) {
    std::memcpy(&seed.first, bytes.data(), sizeof seed.first);
    std::memcpy(&seed.second, bytes.data() + sizeof seed.first, sizeof seed.second);
    return seed;
  }
  std::random_device device;
  const auto draw64 = [&device] {
    return static_cast<std::uint64_t>(device()) << 32U | static_cast<std::uint64_t>(device());
  };
  seed.first = draw64();
  seed.second = draw64();
  return seed;
}

const HashSeed& hash_seed() {
  static const HashSeed seed = draw_hash_seed();
  return seed;
}

std::uint64_t hash_text(std::string_view text, const HashSeed& seed) noexcept {
  // XXH3's seed is 64 bits; the other half of the seed folds into the
  // result through the integer mix, so both halves count.
  return mix_key(XXH3_64bits_withSeed(text.data(), text.size(), seed.first), seed);
}

}  // namespace kelvanor::common
