// Round trips between the test-side encoder and the entropy decoder: random
// scripts of model symbols (escaped uniformly or as raw bits), uniform
// values, bare interval commits and raw bits, encoded then decoded.
#include <kelvanor/formats/gr2/range_coder.hpp>
#include <kelvanor/test_support/gr2_range_encoder.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

namespace rc = kelvanor::formats::gr2::range_coder;
namespace enc = kelvanor::test_support::gr2;

struct ModelSetup {
  std::uint16_t limit;
  std::uint32_t alphabet;     // distinct values drawn (may exceed the limit)
  bool raw_escape;            // escape values as raw bits, else uniform
  std::uint32_t escape_span;  // uniform range, or 2^bits for raw escapes
  bool cyclic = false;        // values in turn, so counts tie when the model rescales
};

enum class OpKind { Symbol, Uniform, Commit, Raw };
struct Op {
  OpKind kind;
  std::size_t model = 0;
  std::uint32_t value = 0;  // symbol, uniform value or raw bits
  std::uint32_t total = 0;  // uniform range or commit total
  std::uint32_t cum = 0;
  std::uint32_t freq = 0;
  unsigned bits = 0;
};

unsigned bits_for(std::uint32_t span) {
  unsigned n = 0;
  while ((std::uint64_t{1} << n) < span) ++n;
  return n;
}

struct Script {
  std::vector<Op> ops;
  std::vector<std::uint8_t> coded;
  std::vector<std::uint8_t> raw;
  std::vector<enc::ModelEncoder> models;
};

// Builds a random script and encodes it. Symbols are skewed toward small
// values so models grow unevenly and rescale; a value the model can no
// longer take (full model) is replaced by one it knows.
Script make_script(const std::vector<ModelSetup>& setups, std::size_t length, std::uint32_t seed) {
  Script s;
  std::mt19937 rng(seed);
  for (const auto& m : setups) s.models.emplace_back(m.limit);
  enc::RangeEncoder coder;
  enc::BitWriter raw;
  std::geometric_distribution<std::uint32_t> skew(0.08);
  std::vector<std::uint32_t> turns(setups.size(), 0);
  for (std::size_t i = 0; i < length; ++i) {
    Op op{};
    const auto pick = rng() % 100;
    if (pick < 80) {
      op.kind = OpKind::Symbol;
      // Model 0 takes half the traffic, so it rescales many times.
      op.model = rng() % 2 == 0 ? 0 : rng() % setups.size();
      const auto& setup = setups[op.model];
      auto& model = s.models[op.model];
      const std::uint32_t draw = setup.cyclic ? turns[op.model]++ : skew(rng);
      auto value = static_cast<std::uint16_t>((draw % setup.alphabet) * 7919 % setup.escape_span);
      if (!model.can_code(value)) value = model.symbol(1 + rng() % model.used());
      op.value = value;
      if (model.encode(coder, value)) {
        if (setup.raw_escape) {
          raw.put(value, bits_for(setup.escape_span));
        } else {
          coder.encode_uniform(setup.escape_span, value);
        }
      }
    } else if (pick < 90) {
      op.kind = OpKind::Uniform;
      // Ranges up to 2^21 (as wide as an offset range gets); values stay
      // below 65536 because the decoder commits them as 16-bit numbers.
      op.total = 1 + rng() % (rng() % 2 != 0 ? 65536U : (1U << 21));
      op.value = rng() % std::min<std::uint32_t>(op.total, 65536);
      coder.encode_uniform(op.total, op.value);
    } else if (pick < 95) {
      op.kind = OpKind::Commit;
      op.total = 1 + rng() % 65536;
      op.cum = rng() % op.total;
      op.freq = 1 + rng() % (op.total - op.cum);
      coder.encode(op.total, op.cum, op.freq);
    } else {
      op.kind = OpKind::Raw;
      op.bits = 1 + rng() % 32;
      op.value = static_cast<std::uint32_t>(rng()) &
                 static_cast<std::uint32_t>((std::uint64_t{1} << op.bits) - 1);
      raw.put(op.value, op.bits);
    }
    s.ops.push_back(op);
  }
  s.coded = coder.finish();
  s.raw = raw.bytes();
  return s;
}

// Replays the script through the decoder; the first mismatch is reported.
testing::AssertionResult replay(const Script& s, const std::vector<ModelSetup>& setups,
                                const std::vector<std::uint8_t>& coded_input) {
  rc::Decoder decoder(coded_input, 0);
  rc::Reservoir raw(s.raw, 0);
  std::vector<rc::Window> windows;
  for (const auto& m : setups) windows.emplace_back(m.limit);
  for (std::size_t i = 0; i < s.ops.size(); ++i) {
    const auto& op = s.ops[i];
    std::uint32_t got = 0;
    switch (op.kind) {
      case OpKind::Symbol: {
        const auto& setup = setups[op.model];
        auto r = setup.raw_escape ? windows[op.model].decode_symbol(
                                        decoder, rc::RawEscape{raw, bits_for(setup.escape_span)})
                                  : windows[op.model].decode_symbol(
                                        decoder, rc::UniformEscape{setup.escape_span});
        if (!r) return testing::AssertionFailure() << "op " << i << ": " << r.error().debug();
        got = *r;
        break;
      }
      case OpKind::Uniform: {
        auto r = decoder.decode_commit(op.total);
        if (!r) return testing::AssertionFailure() << "op " << i << ": " << r.error().debug();
        got = *r;
        break;
      }
      case OpKind::Commit: {
        const auto t = decoder.target(op.total);
        if (t < op.cum || t >= std::uint64_t{op.cum} + op.freq) {
          return testing::AssertionFailure() << "op " << i << ": target " << t << " outside ["
                                             << op.cum << ", " << op.cum + op.freq << ")";
        }
        auto r = decoder.commit(op.total, static_cast<std::uint16_t>(op.cum),
                                static_cast<std::uint16_t>(op.freq));
        if (!r) return testing::AssertionFailure() << "op " << i << ": " << r.error().debug();
        got = op.value;
        break;
      }
      case OpKind::Raw:
        got = raw.pull(op.bits);
        break;
    }
    if (got != op.value) {
      return testing::AssertionFailure()
             << "op " << i << " (kind " << static_cast<int>(op.kind) << ", model " << op.model
             << "): decoded " << got << ", encoded " << op.value;
    }
  }
  // The decoder's models must have learnt exactly what the encoder's did.
  for (std::size_t m = 0; m < windows.size(); ++m) {
    const auto& w = windows[m];
    const auto& e = s.models[m];
    if (w.total() != e.total() || w.used() != e.used() || w.shift() != e.shift() ||
        w.step() != e.step() || w.threshold() != e.threshold()) {
      return testing::AssertionFailure()
             << "model " << m << " state differs: total " << w.total() << "/" << e.total()
             << " used " << w.used() << "/" << e.used() << " shift " << int{w.shift()} << "/"
             << int{e.shift()};
    }
    for (std::size_t slot = 0; slot <= e.used(); ++slot) {
      if (w.count(slot) != e.count(slot) || (slot > 0 && w.symbol(slot) != e.symbol(slot))) {
        return testing::AssertionFailure() << "model " << m << " slot " << slot << " differs";
      }
    }
  }
  return testing::AssertionSuccess();
}

struct ScriptCase {
  const char* name;
  std::vector<ModelSetup> setups;
  std::size_t length;
};

class RangeCoderRoundTrip : public testing::TestWithParam<ScriptCase> {};

TEST_P(RangeCoderRoundTrip, DecodesWhatWasEncoded) {
  const auto& c = GetParam();
  for (std::uint32_t seed : {1U, 2U, 3U}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const auto s = make_script(c.setups, c.length, seed);
    EXPECT_GE(s.models[0].rescales(), 2U);
    EXPECT_TRUE(replay(s, c.setups, s.coded));
    // The texture codec's arithmetic reader runs on into the bytes behind
    // its part; the stream must decode the same whatever follows it.
    auto followed = s.coded;
    std::mt19937 junk(seed);
    for (int i = 0; i < 16; ++i) followed.push_back(static_cast<std::uint8_t>(junk() | 0x80));
    EXPECT_TRUE(replay(s, c.setups, followed));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, RangeCoderRoundTrip,
    testing::Values(
        // Small and mid-sized alphabets within their limits; long enough that
        // the busiest models rescale many times.
        ScriptCase{"within_limits",
                   {{64, 64, false, 65},
                    {256, 256, true, 256},
                    {5, 5, false, 5},
                    {17, 17, true, 32},
                    {300, 300, false, 512}},
                   60000},
        // Alphabets beyond the limit: models fill up, lose their escape, then
        // regain it when a rescale drops rare symbols.
        ScriptCase{"beyond_limits",
                   {{1, 3, false, 3},
                    {2, 9, true, 16},
                    {4, 40, false, 65536},
                    {6, 200, true, 256},
                    {40, 2000, false, 65536}},
                   60000},
        // Equal counts: a rescale must break ties toward the earlier slot.
        ScriptCase{"tied_counts", {{7, 7, false, 7, true}, {64, 40, true, 64, true}}, 60000},
        // Limit 0 never closes its escape; three learnt symbols fit its slots.
        ScriptCase{"limit_zero", {{0, 3, false, 3}, {0, 2, true, 4}, {3, 3, false, 3}}, 60000},
        // Wide models: 16-bit symbols with uniform escapes over 65536.
        ScriptCase{
            "wide_alphabet", {{65535, 3000, false, 65536}, {5000, 5000, true, 65536}}, 60000}),
    [](const testing::TestParamInfo<ScriptCase>& info) { return std::string(info.param.name); });

TEST(RangeCoderRoundTrip, ModelParametersFollowTheGroupShift) {
  // The group shift decides where a rescale parks the most frequent symbol.
  for (std::uint32_t n : {5U,    16U,   17U,   33U,    34U,    67U,    68U,    135U,  136U,
                          271U,  272U,  543U,  544U,   1087U,  1088U,  2175U,  2176U, 4351U,
                          4352U, 8703U, 8704U, 17407U, 17408U, 34815U, 34816U, 65535U}) {
    EXPECT_EQ(rc::group_shift(n), enc::ModelEncoder::group_shift(n)) << n;
  }
  for (std::uint16_t limit : {0, 1, 2, 3, 4, 5, 6, 7, 64, 255, 256, 65535}) {
    const rc::Window w(limit);
    enc::ModelEncoder e(limit);
    EXPECT_EQ(w.capacity(), e.entries()) << limit;
    EXPECT_EQ(w.shift(), e.shift()) << limit;
    EXPECT_EQ(w.step(), e.step()) << limit;
    EXPECT_EQ(w.threshold(), e.threshold()) << limit;
  }
}

}  // namespace
