#include <kelvanor/effects/random.hpp>

#include <gtest/gtest.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/params.h>

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace kelvanor::effects::position_hash_test {
namespace {

// The published SipHash-2-4 vectors: key 00 01 .. 0F, message 00 01 .. (n-1)
// for n = 0 to 15, each output read as a little-endian 64-bit word.
constexpr std::array<std::uint64_t, 16> kSipHash24Vectors{
    0x726FDB47DD0E0E31ULL, 0x74F839C593DC67FDULL, 0x0D6C8009D9A94F5AULL, 0x85676696D7FB7E2DULL,
    0xCF2794E0277187B7ULL, 0x18765564CD99A68DULL, 0xCBC9466E58FEE3CEULL, 0xAB0200F58B01D137ULL,
    0x93F5F5799A932462ULL, 0x9E0082DF0BA9E4B0ULL, 0x7A5DBBC594DDB9F3ULL, 0xF4B32F46226BADA7ULL,
    0x751E8FBC860EE5FBULL, 0x14EA5627C0843D90ULL, 0xF723CA908E7AF2EEULL, 0xA129CA6149BE45E5ULL,
};

TEST(PositionHash, SipHashCoreReproducesPublishedVectors) {
  std::uint64_t k0 = 0;
  std::uint64_t k1 = 0;
  for (std::uint64_t b = 0; b < 8U; ++b) {
    k0 |= b << (8U * b);
    k1 |= (b + 8U) << (8U * b);
  }
  std::vector<std::uint8_t> message;
  for (std::size_t n = 0; n < kSipHash24Vectors.size(); ++n) {
    EXPECT_EQ((siphash<2, 4>(k0, k1, message)), kSipHash24Vectors[n]) << "length " << n;
    message.push_back(static_cast<std::uint8_t>(n));
  }
}

// SipHash-1-3 with a zero key and an 8-byte output as libcrypto computes it.
std::uint64_t libcrypto_siphash13(std::span<const std::uint8_t> message) {
  const std::unique_ptr<EVP_MAC, decltype(&EVP_MAC_free)> mac(
      EVP_MAC_fetch(nullptr, "SIPHASH", nullptr), &EVP_MAC_free);
  if (!mac) {
    ADD_FAILURE() << "libcrypto has no SIPHASH";
    return 0;
  }
  const std::unique_ptr<EVP_MAC_CTX, decltype(&EVP_MAC_CTX_free)> ctx(EVP_MAC_CTX_new(mac.get()),
                                                                      &EVP_MAC_CTX_free);
  unsigned int size = 8;
  unsigned int c_rounds = 1;
  unsigned int d_rounds = 3;
  const std::array<OSSL_PARAM, 4> params{
      OSSL_PARAM_construct_uint(OSSL_MAC_PARAM_SIZE, &size),
      OSSL_PARAM_construct_uint(OSSL_MAC_PARAM_C_ROUNDS, &c_rounds),
      OSSL_PARAM_construct_uint(OSSL_MAC_PARAM_D_ROUNDS, &d_rounds),
      OSSL_PARAM_construct_end(),
  };
  const std::array<std::uint8_t, 16> key{};
  std::array<std::uint8_t, 8> out{};
  std::size_t out_len = 0;
  if (ctx == nullptr || EVP_MAC_init(ctx.get(), key.data(), key.size(), params.data()) != 1 ||
      EVP_MAC_update(ctx.get(), message.data(), message.size()) != 1 ||
      EVP_MAC_final(ctx.get(), out.data(), &out_len, out.size()) != 1 || out_len != out.size()) {
    ADD_FAILURE() << "libcrypto SIPHASH failed";
    return 0;
  }
  std::uint64_t value = 0;
  for (std::size_t b = 0; b < out.size(); ++b) {
    value |= static_cast<std::uint64_t>(out[b]) << (8U * b);
  }
  return value;
}

// 64-bit wrapping product from 32-bit halves, apart from the code's own.
std::uint64_t product_by_halves(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t a_lo = a & 0xFFFFFFFFU;
  const std::uint64_t a_hi = a >> 32U;
  const std::uint64_t b_lo = b & 0xFFFFFFFFU;
  const std::uint64_t b_hi = b >> 32U;
  const std::uint64_t cross = ((a_lo * b_hi + a_hi * b_lo) & 0xFFFFFFFFU) << 32U;
  return a_lo * b_lo + cross;
}

float hash_unit_by_halves(std::uint64_t hash, std::uint64_t k) {
  std::uint64_t z = product_by_halves(hash, 0x9E3779B97F4A7C15ULL) + k;
  z = product_by_halves(z ^ (z >> 30U), 0xBF58476D1CE4E5B9ULL);
  z = product_by_halves(z ^ (z >> 27U), 0x94D049BB133111EBULL);
  return static_cast<float>(z >> 40U) / 16777216.0F;
}

TEST(PositionHash, MatchesLibcryptoSipHash13AndTheUnitDraws) {
  const std::array<std::array<float, 3>, 3> positions{
      {{0.0F, 0.0F, 0.0F}, {1.0F, 2.0F, 3.0F}, {100.5F, -3.0F, 250.25F}}};
  for (const auto& p : positions) {
    std::array<std::uint8_t, 12> bytes{};
    for (std::size_t w = 0; w < 3U; ++w) {
      const auto bits = std::bit_cast<std::uint32_t>(p[w]);
      for (std::size_t b = 0; b < 4U; ++b) {
        bytes[w * 4U + b] = static_cast<std::uint8_t>(bits >> (8U * b));
      }
    }
    const std::uint64_t hash = position_hash(p);
    EXPECT_EQ(hash, libcrypto_siphash13(bytes)) << p[0] << ", " << p[1] << ", " << p[2];
    for (const std::uint64_t k : {1U, 2U}) {
      const float unit = hash_unit(hash, k);
      EXPECT_EQ(unit, hash_unit_by_halves(hash, k)) << "k " << k;
      EXPECT_GE(unit, 0.0F);
      EXPECT_LT(unit, 1.0F);
    }
  }
  // The sign of zero is part of the bit pattern, so -0 is another place.
  EXPECT_NE(position_hash({-0.0F, 0.0F, 0.0F}), position_hash({0.0F, 0.0F, 0.0F}));
}

}  // namespace
}  // namespace kelvanor::effects::position_hash_test
