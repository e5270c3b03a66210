// Test-side encoder for coded skinned-model textures: per colour plane, a
// chunk holding an arithmetic-coded part and a raw-bit part that together
// carry the DC band, the twelve detail bands and the row flags. The encoder
// walks the same state machine as the band decoder (context sums, zero
// runs, row changes) and supplies at each decision the symbol that
// reproduces the wanted samples. It shares no code with the decoder, so a
// round trip catches mistakes a mirrored encoder would share.
//
// Test-only; not thread-safe. Samples the chosen parameters cannot express
// throw std::invalid_argument.
#pragma once

#include <kelvanor/test_support/gr2_range_encoder.hpp>

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace kelvanor::test_support::gr2 {

// The DC band: bw × bh samples, x across.
struct DcBandContent {
  bool constant = false;
  std::uint16_t constant_value = 0;
  std::vector<std::int16_t> values;      // wanted samples when not constant
  std::optional<std::uint16_t> largest;  // the largest delta the model allows (≥ every delta)
};

// One detail band: each sample is level · quantiser, kept as 16 bits.
struct DetailBandContent {
  std::uint16_t quantiser = 1;
  bool constant = false;
  std::uint16_t constant_value = 0;      // when constant: every sample is value · quantiser
  std::vector<std::int32_t> levels;      // width · height, x across
  std::optional<std::uint16_t> largest;  // the largest magnitude (≥ every |level|)
  std::uint32_t leading_empty_headers = 0;
};

struct PlaneContent {
  DcBandContent dc;
  std::array<DetailBandContent, 12> bands;  // by level 4 to 1, each HL, LH, HH
  std::vector<std::uint8_t> row_flags;      // ph flags
  std::optional<std::uint32_t> flag_split;
};

struct TextureEncodeOptions {
  double individual_zero_chance = 0.1;  // code a zero run sample by sample
  double empty_header_chance = 0.01;    // a run header that codes nothing
  std::size_t chunk_slack = 0;          // junk bytes after each part of a chunk
  bool allow_overrun = false;           // emit run headers past a band's budget
  // When set, receives how often the detail bands' models rescaled.
  std::size_t* detail_rescales = nullptr;
  std::uint32_t seed = 1;
};

struct BandSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// Size of detail band `index` (0 to 11: levels 4 to 1, each HL, LH, HH).
inline BandSize detail_band_size(std::uint32_t pw, std::uint32_t ph, std::size_t index) {
  const unsigned level = 4 - static_cast<unsigned>(index / 3);
  return {pw >> level, ph >> level};
}

namespace texture_detail {

inline std::int16_t low16(std::int64_t v) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint64_t>(v)));
}
inline std::int32_t wrap32(std::int64_t v) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v)));
}
inline unsigned bit_length(std::uint64_t v) { return static_cast<unsigned>(std::bit_width(v)); }

struct RunHeader {
  std::uint32_t coded = 0;
  std::uint32_t zeros = 0;
};

inline std::uint16_t run_symbol(std::uint32_t coded) {
  if (coded <= 59) return static_cast<std::uint16_t>(coded);
  switch (coded) {
    case 128:
      return 60;
    case 256:
      return 61;
    case 512:
      return 62;
    case 1024:
      return 63;
    default:
      throw std::invalid_argument("no run symbol for " + std::to_string(coded));
  }
}
inline std::uint16_t zero_symbol(std::uint32_t zeros) {
  if (zeros == 0) return 0;
  if (zeros >= 3 && zeros <= 253) return static_cast<std::uint16_t>(zeros - 2);
  switch (zeros) {
    case 514:
      return 252;
    case 1026:
      return 253;
    case 2050:
      return 254;
    case 3074:
      return 255;
    default:
      throw std::invalid_argument("no zero-run symbol for " + std::to_string(zeros));
  }
}

// Codable counts, ascending.
inline const std::vector<std::uint32_t>& run_lengths() {
  static const std::vector<std::uint32_t> v = [] {
    std::vector<std::uint32_t> r;
    for (std::uint32_t i = 0; i <= 59; ++i) r.push_back(i);
    for (std::uint32_t x : {128U, 256U, 512U, 1024U}) r.push_back(x);
    return r;
  }();
  return v;
}
inline const std::vector<std::uint32_t>& zero_lengths() {
  static const std::vector<std::uint32_t> v = [] {
    std::vector<std::uint32_t> r{0};
    for (std::uint32_t i = 3; i <= 253; ++i) r.push_back(i);
    for (std::uint32_t x : {514U, 1026U, 2050U, 3074U}) r.push_back(x);
    return r;
  }();
  return v;
}
inline std::uint32_t largest_at_most(const std::vector<std::uint32_t>& set, std::uint64_t n) {
  std::uint32_t best = 0;
  for (auto x : set) {
    if (x <= n) best = x;
  }
  return best;
}
inline std::optional<std::uint32_t> smallest_at_least(const std::vector<std::uint32_t>& set,
                                                      std::uint64_t n) {
  for (auto x : set) {
    if (x >= n) return x;
  }
  return std::nullopt;
}

// Cuts the samples after the first into run headers: some samples coded one
// by one, then a run of zeros. Runs may overshoot the band's end.
inline std::vector<RunHeader> plan_runs(const std::vector<std::int32_t>& f,
                                        const TextureEncodeOptions& options, std::mt19937& rng,
                                        std::uint32_t leading_empty) {
  std::uniform_real_distribution<double> chance(0.0, 1.0);
  std::vector<RunHeader> plan(leading_empty);
  const std::size_t n = f.size();
  auto zero_run = [&](std::size_t j) {
    std::size_t k = j;
    while (k < n && f[k] == 0) ++k;
    return k - j;
  };
  std::size_t i = 0;
  while (i < n) {
    if (chance(rng) < options.empty_header_chance) plan.push_back({});
    std::size_t j = i;
    while (j < n) {
      if (f[j] != 0) {
        ++j;
        continue;
      }
      const std::size_t zl = zero_run(j);
      if ((zl >= 3 || j + zl == n) && chance(rng) >= options.individual_zero_chance) break;
      j += zl;
    }
    const std::size_t coded = j - i;
    std::uint32_t r = 0;
    if (coded <= 59) {
      r = static_cast<std::uint32_t>(coded);
    } else if (j == n && coded <= 1024) {
      r = *smallest_at_least(run_lengths(), coded);
    } else {
      r = largest_at_most(run_lengths(), coded);
    }
    if (r < coded) {
      plan.push_back({r, 0});
      i += r;
      continue;
    }
    if (j == n) {
      plan.push_back({r, 0});
      break;
    }
    const std::size_t zl = zero_run(j);
    std::uint32_t z = 0;
    if (j + zl == n) {
      const auto up = smallest_at_least(zero_lengths(), zl);
      z = up ? *up : largest_at_most(zero_lengths(), zl);
    } else {
      z = largest_at_most(zero_lengths(), zl);
    }
    plan.push_back({r, z});
    i = std::min(n, j + z);
  }
  return plan;
}

inline void encode_dc(RangeEncoder& enc, BitWriter& raw, const DcBandContent& dc, std::uint32_t bw,
                      std::uint32_t bh) {
  raw.put(dc.constant ? 1 : 0, 1);
  if (dc.constant) {
    raw.put(dc.constant_value, 16);
    return;
  }
  if (dc.values.size() != std::size_t{bw} * bh) throw std::invalid_argument("dc band size");
  // Deltas as the prediction needs them, with the running value kept at full
  // width as the decoder keeps it.
  std::vector<std::int32_t> deltas;
  std::vector<std::int16_t> plane(dc.values.size());
  auto at = [&](std::uint32_t x, std::uint32_t y) -> std::int16_t& {
    return plane[std::size_t{y} * bw + x];
  };
  auto want = [&](std::uint32_t x, std::uint32_t y) { return dc.values[std::size_t{y} * bw + x]; };
  // The delta d with pred + d ≡ wanted (mod 65536), |d| ≤ 32768.
  auto delta_for = [](std::int64_t pred, std::int16_t wanted) {
    std::int64_t d = (std::int64_t{wanted} - pred) % 65536;
    if (d < -32768) d += 65536;
    if (d > 32767) d -= 65536;
    return static_cast<std::int32_t>(d);
  };
  at(0, 0) = want(0, 0);
  if (bw == 1) {
    for (std::uint32_t y = 1; y < bh; ++y) {
      const std::int32_t pred = at(0, y - 1);
      const auto d = delta_for(pred, want(0, y));
      deltas.push_back(d);
      at(0, y) = low16(std::int64_t{pred} + d);
    }
  } else {
    std::int32_t r = at(0, 0);
    for (std::uint32_t x = 1; x < bw; ++x) {
      const auto d = delta_for(r, want(x, 0));
      deltas.push_back(d);
      r = wrap32(std::int64_t{r} + d);
      at(x, 0) = low16(r);
    }
    for (std::uint32_t y = 1; y < bh; ++y) {
      std::int32_t pred = at(0, y - 1);
      auto d = delta_for(pred, want(0, y));
      deltas.push_back(d);
      r = wrap32(std::int64_t{pred} + d);
      at(0, y) = low16(r);
      for (std::uint32_t x = 1; x < bw; ++x) {
        pred = (r + std::int32_t{at(x, y - 1)}) / 2;  // truncates toward zero
        d = delta_for(pred, want(x, y));
        deltas.push_back(d);
        r = wrap32(std::int64_t{d} + pred);
        at(x, y) = low16(r);
      }
    }
  }
  std::uint32_t largest = 0;
  for (auto d : deltas)
    largest = std::max<std::uint32_t>(largest, static_cast<std::uint32_t>(std::abs(d)));
  if (dc.largest) {
    if (*dc.largest < largest) throw std::invalid_argument("dc largest below a delta");
    largest = *dc.largest;
  }
  raw.put(largest, 16);
  ModelEncoder model(static_cast<std::uint16_t>((largest + 1) & 0xFFFFU));
  raw.put(static_cast<std::uint16_t>(want(0, 0)), 16);
  for (auto d : deltas) {
    const auto s = static_cast<std::uint16_t>(std::abs(d));
    if (model.encode(enc, s)) enc.encode_uniform(largest + 1, s);
    if (s != 0) raw.put(d < 0 ? 1 : 0, 1);
  }
}

inline void encode_detail(RangeEncoder& enc, BitWriter& raw, const DetailBandContent& band,
                          BandSize size, const TextureEncodeOptions& options, std::mt19937& rng) {
  const std::uint32_t bwid = size.width;
  const std::uint32_t bhei = size.height;
  const std::uint32_t q = band.quantiser;
  raw.put(q, 16);
  raw.put(band.constant ? 1 : 0, 1);
  if (band.constant) {
    raw.put(band.constant_value, 16);
    return;
  }
  const auto& levels = band.levels;
  if (levels.size() != std::size_t{bwid} * bhei) throw std::invalid_argument("detail band size");
  std::uint32_t m = 0;
  for (auto k : levels) m = std::max<std::uint32_t>(m, static_cast<std::uint32_t>(std::abs(k)));
  if (band.largest) {
    if (*band.largest < m) throw std::invalid_argument("detail largest below a level");
    m = *band.largest;
  }
  if (m > 0xFFFF) throw std::invalid_argument("detail level above 65535");
  raw.put(m, 16);
  const std::uint32_t mq = m * q;
  const unsigned model_count = std::min(bit_length(mq), 15U) + 1;
  std::vector<ModelEncoder> magnitudes;
  for (unsigned i = 0; i < model_count; ++i) {
    magnitudes.emplace_back(static_cast<std::uint16_t>((m + 1) & 0xFFFFU));
  }
  ModelEncoder run_model(64);
  ModelEncoder zero_model(256);

  std::vector<std::int16_t> st(levels.size());
  const auto k0 = levels[0];
  const auto t0 = static_cast<std::uint32_t>(std::abs(k0));
  enc.encode_uniform(m + 1, t0);
  if (t0 != 0) raw.put(k0 < 0 ? 1 : 0, 1);
  const std::int32_t c0 = wrap32(std::int64_t{k0} * q);
  st[0] = low16(c0);

  const std::vector<std::int32_t> rest(levels.begin() + 1, levels.end());
  const auto plan = plan_runs(rest, options, rng, band.leading_empty_headers);
  std::size_t next_header = 0;

  std::size_t w = 1;
  std::size_t h = 0;
  std::int32_t left = c0;
  std::int32_t above = c0;
  std::int32_t above_left = c0;
  std::uint32_t rem = bwid - 1;
  std::uint32_t rows = bhei;
  std::uint32_t y = 0;
  std::uint32_t coded = 0;
  std::uint32_t zeros = 0;
  std::uint64_t budget = std::uint64_t{bwid} * bhei * 4 + 4096;

  // Returns false when the band is done.
  auto next_row = [&]() {
    --rows;
    if (rows == 0) return false;
    ++y;
    w = std::size_t{y} * bwid;
    h = w - bwid;
    left = above = above_left = st[h];
    ++h;
    rem = bwid;
    return true;
  };
  auto write_zero = [&](std::size_t at) {
    if (levels[at] != 0) throw std::invalid_argument("zero run over a non-zero level");
    st[at] = 0;
  };
  const auto count_rescales = [&]() {
    if (options.detail_rescales == nullptr) return;
    for (const auto& model : magnitudes) *options.detail_rescales += model.rescales();
    *options.detail_rescales += run_model.rescales() + zero_model.rescales();
  };
  for (;;) {
    if (coded == 0 && zeros > 0) {
      if (zeros < rem) {
        for (std::uint32_t i = 0; i < zeros; ++i) write_zero(w + i);
        w += zeros;
        h += zeros;
        above_left = st[h - 2];
        above = st[h - 1];
        left = 0;
        rem -= zeros;
        zeros = 0;
      } else {
        for (std::uint32_t i = 0; i < rem; ++i) write_zero(w + i);
        zeros -= rem;
        if (!next_row()) break;
      }
      continue;
    }
    if (coded == 0 && zeros == 0) {
      if (budget == 0 && !options.allow_overrun) {
        throw std::invalid_argument("run headers exceed the band's budget");
      }
      if (next_header >= plan.size()) throw std::invalid_argument("run plan exhausted");
      const auto header = plan[next_header++];
      const auto rs = run_symbol(header.coded);
      if (run_model.encode(enc, rs)) raw.put(rs, 6);
      const auto zs = zero_symbol(header.zeros);
      if (zero_model.encode(enc, zs)) raw.put(zs, 8);
      if (budget > 0) --budget;
      zeros = header.zeros;
      coded = header.coded;
      continue;
    }
    if (rem == 0) {
      if (!next_row()) break;
      continue;
    }
    std::uint64_t s = 0;
    if (rem == 1) {
      s = static_cast<std::uint64_t>(std::abs(2 * std::int64_t{left})) +
          static_cast<std::uint64_t>(std::abs(std::int64_t{above_left})) +
          static_cast<std::uint64_t>(std::abs(std::int64_t{above}));
    } else {
      s = static_cast<std::uint64_t>(std::abs(std::int64_t{left})) +
          static_cast<std::uint64_t>(std::abs(std::int64_t{above_left})) +
          static_cast<std::uint64_t>(std::abs(std::int64_t{above})) +
          static_cast<std::uint64_t>(std::abs(std::int32_t{st[h]}));
    }
    const unsigned ctx = std::min(bit_length(s >> 2), 15U);
    if (ctx >= magnitudes.size()) throw std::invalid_argument("context beyond the models");
    const auto k = levels[w];
    const auto f = static_cast<std::uint16_t>(std::abs(k));
    if (magnitudes[ctx].encode(enc, f)) enc.encode_uniform(m + 1, f);
    if (f != 0) raw.put(k < 0 ? 1 : 0, 1);
    const std::int32_t v = wrap32(std::int64_t{k} * q);
    st[w] = low16(v);
    --coded;
    if (rem == 1) {
      if (!next_row()) break;
    } else {
      above_left = above;
      above = st[h];
      ++h;
      left = v;
      --rem;
      ++w;
    }
  }
  count_rescales();
}

inline void encode_row_flags(RangeEncoder& enc, const std::vector<std::uint8_t>& flags,
                             std::uint32_t ph, std::optional<std::uint32_t> split,
                             std::mt19937& rng) {
  if (flags.size() != ph) throw std::invalid_argument("row flag count");
  const bool any_one = std::find(flags.begin(), flags.end(), 1) != flags.end();
  const bool any_zero = std::find(flags.begin(), flags.end(), 0) != flags.end();
  // A one needs T < ph, a zero needs T > 0.
  const std::uint32_t lo = any_zero ? 1 : 0;
  const std::uint32_t hi = any_one ? ph - 1 : ph;
  std::uint32_t t = 0;
  if (split) {
    t = *split;
    if (t < lo || t > hi) throw std::invalid_argument("row flag split cannot code these flags");
  } else {
    t = std::uniform_int_distribution<std::uint32_t>(lo, hi)(rng);
  }
  enc.encode_uniform(ph + 1, t);
  for (auto f : flags) {
    if (f != 0) {
      enc.encode(ph, t, ph - t);
    } else {
      enc.encode(ph, 0, t);
    }
  }
}

inline void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

}  // namespace texture_detail

// One plane's chunk: the two part lengths, the arithmetic part, the raw part.
inline std::vector<std::uint8_t> encode_plane_chunk(const PlaneContent& plane, std::uint32_t pw,
                                                    std::uint32_t ph,
                                                    const TextureEncodeOptions& options,
                                                    std::mt19937& rng) {
  RangeEncoder enc;
  BitWriter raw;
  texture_detail::encode_dc(enc, raw, plane.dc, pw / 16, ph / 16);
  for (std::size_t i = 0; i < 12; ++i) {
    texture_detail::encode_detail(enc, raw, plane.bands[i], detail_band_size(pw, ph, i), options,
                                  rng);
  }
  texture_detail::encode_row_flags(enc, plane.row_flags, ph, plane.flag_split, rng);
  auto arithmetic = enc.finish();
  auto bits = raw.bytes();
  for (std::size_t i = 0; i < options.chunk_slack; ++i) {
    arithmetic.push_back(static_cast<std::uint8_t>(rng()));
    bits.push_back(static_cast<std::uint8_t>(rng()));
  }
  std::vector<std::uint8_t> chunk;
  texture_detail::put_u32(chunk, static_cast<std::uint32_t>(arithmetic.size()));
  texture_detail::put_u32(chunk, static_cast<std::uint32_t>(bits.size()));
  chunk.insert(chunk.end(), arithmetic.begin(), arithmetic.end());
  chunk.insert(chunk.end(), bits.begin(), bits.end());
  return chunk;
}

// The codec data of a texture: four unread bytes, then one chunk per plane.
inline std::vector<std::uint8_t> encode_texture(const std::vector<PlaneContent>& planes,
                                                std::uint32_t pw, std::uint32_t ph,
                                                const TextureEncodeOptions& options = {}) {
  std::mt19937 rng(options.seed);
  std::vector<std::uint8_t> out = {0xDE, 0xAD, 0xBE, 0xEF};
  for (const auto& p : planes) {
    const auto chunk = encode_plane_chunk(p, pw, ph, options, rng);
    out.insert(out.end(), chunk.begin(), chunk.end());
  }
  return out;
}

// A plane of the kind a wavelet coder makes: detail levels mostly zero with a
// few small values, coarse levels denser and larger. `scale` grows every
// level's magnitudes.
inline PlaneContent random_plane_content(std::uint32_t pw, std::uint32_t ph, std::mt19937& rng,
                                         double density = 0.3, std::int32_t scale = 8) {
  PlaneContent p;
  const std::uint32_t bw = pw / 16;
  const std::uint32_t bh = ph / 16;
  std::uniform_int_distribution<int> dc_value(-2000, 2000);
  for (std::size_t i = 0; i < std::size_t{bw} * bh; ++i) {
    p.dc.values.push_back(static_cast<std::int16_t>(dc_value(rng)));
  }
  std::uniform_real_distribution<double> chance(0.0, 1.0);
  std::geometric_distribution<int> magnitude(0.35);
  for (std::size_t b = 0; b < 12; ++b) {
    const auto size = detail_band_size(pw, ph, b);
    const int coarse = 4 - static_cast<int>(b / 3);  // 4 for the coarsest level
    auto& band = p.bands[b];
    band.quantiser = static_cast<std::uint16_t>(1 + rng() % 24);
    const double d = std::min(1.0, density * (1.0 + coarse));
    for (std::size_t i = 0; i < std::size_t{size.width} * size.height; ++i) {
      std::int32_t k = 0;
      if (chance(rng) < d) {
        k = 1 + std::min(magnitude(rng) * scale / 8 * (1 + coarse), 2000);
        if (rng() % 2 != 0) k = -k;
      }
      band.levels.push_back(k);
    }
  }
  for (std::uint32_t r = 0; r < ph; ++r) p.row_flags.push_back(chance(rng) < 0.8 ? 1 : 0);
  return p;
}

}  // namespace kelvanor::test_support::gr2
