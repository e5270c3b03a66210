#include <kelvanor/formats/gr2/texture_codec.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <bit>
#include <utility>

namespace kelvanor::formats::gr2 {
namespace {

using range_coder::Decoder;
using range_coder::RawEscape;
using range_coder::Reservoir;
using range_coder::UniformEscape;
using range_coder::Window;

constexpr std::uint32_t kBlock = 16;

template <typename T>
tl::unexpected<FormatError> fail(FormatResult<T>& r) {
  return tl::make_unexpected(std::move(r.error()));
}

FormatError band_overrun() { return FormatError::decompression_failed("bink: band overrun"); }

std::uint32_t read_le32(std::span<const std::uint8_t> data, std::size_t at) {
  const auto* p = data.data() + at;
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// |x| of a 32-bit value, as an unsigned 32-bit value (|INT32_MIN| = 2^31).
std::uint32_t magnitude(std::int32_t x) {
  return x < 0 ? 0U - static_cast<std::uint32_t>(x) : static_cast<std::uint32_t>(x);
}

// A signed 32-bit product with the wrap-around of the stored format.
std::int32_t signed_times(std::uint32_t value, bool negative, std::uint32_t q) {
  const std::uint32_t v = negative ? 0U - value : value;
  return static_cast<std::int32_t>(v * q);
}

// Zero runs: Z = 0 is none, 1 to 251 are Z + 2 samples, the last four long.
std::uint32_t zero_run_length(std::uint16_t z) {
  static constexpr std::array<std::uint32_t, 4> kLong = {514, 1026, 2050, 3074};
  if (z == 0) return 0;
  if (z <= 251) return z + 2U;
  return kLong[z - 252];
}

// Coded runs: 60 to 63 stand for 128, 256, 512, 1024 samples.
std::uint32_t coded_run_length(std::uint16_t r) {
  static constexpr std::array<std::uint32_t, 4> kLong = {128, 256, 512, 1024};
  return r >= 60 && r <= 63 ? kLong[r - 60] : r;
}

FormatResult<void> row_flags(Decoder& decoder, std::uint32_t ph, std::span<std::uint8_t> flags) {
  auto split = decoder.decode_commit(ph + 1);
  if (!split) return fail(split);
  const std::uint32_t t_split = *split;
  for (std::uint32_t r = 0; r < ph; ++r) {
    const std::uint64_t t = decoder.target(ph);
    const bool keep = static_cast<std::uint16_t>(t) >= static_cast<std::uint16_t>(t_split);
    flags[r] = keep ? 1 : 0;
    auto done = keep ? decoder.commit(ph, static_cast<std::uint16_t>(t_split),
                                      static_cast<std::uint16_t>(ph - t_split))
                     : decoder.commit(ph, 0, static_cast<std::uint16_t>(t_split));
    if (!done) return done;
  }
  return {};
}

}  // namespace

FormatResult<std::vector<std::uint8_t>> texture_to_rgba(
    std::int32_t width, std::int32_t height, std::int32_t encoding, std::int32_t bytes_per_pixel,
    std::span<const std::uint32_t, 4> bits_for_component, std::span<const std::uint8_t> pixels) {
  if (encoding == 1 && bytes_per_pixel == 4) {
    if (width < 0 || height < 0) {
      return tl::make_unexpected(FormatError::decompression_failed("gr2: negative texture size"));
    }
    const std::uint64_t n =
        static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 4;
    if (pixels.size() < n) return tl::make_unexpected(FormatError::unexpected_eof());
    return std::vector<std::uint8_t>(pixels.begin(),
                                     pixels.begin() + static_cast<std::ptrdiff_t>(n));
  }
  if (encoding == 3) return bink::decode(pixels, width, height, bits_for_component[3] != 0);
  return tl::make_unexpected(FormatError::decompression_failed(
      fmt::format("gr2: unsupported texture encoding {}", encoding)));
}

namespace bink {

std::vector<Window> setup_models(std::uint32_t largest, std::uint32_t count) {
  std::vector<Window> models;
  models.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    models.emplace_back(static_cast<std::uint16_t>(largest + 1));
  }
  return models;
}

FormatResult<void> dc_band(Decoder& decoder, Reservoir& raw, const Band& band) {
  const std::uint32_t bw = band.width;
  const std::uint32_t bh = band.height;
  auto at = [&](std::uint32_t x, std::uint32_t y) -> std::int16_t& {
    return band.plane[band.first + std::size_t{y} * band.stride + x];
  };
  if (bw == 0 || bh == 0) return {};

  const std::uint32_t constant = raw.pull(1);
  const std::uint32_t v = raw.pull(16);
  if (constant == 1) {
    for (std::uint32_t y = 0; y < bh; ++y) {
      for (std::uint32_t x = 0; x < bw; ++x) at(x, y) = static_cast<std::int16_t>(v);
    }
    return {};
  }

  Window window(static_cast<std::uint16_t>(v + 1));
  const UniformEscape escape{v + 1};
  at(0, 0) = static_cast<std::int16_t>(raw.pull(16));
  auto delta = [&]() -> FormatResult<std::int32_t> {
    auto s = window.decode_symbol(decoder, escape);
    if (!s) return fail(s);
    if (*s == 0) return 0;
    return raw.pull(1) == 1 ? -static_cast<std::int32_t>(*s) : static_cast<std::int32_t>(*s);
  };

  if (bw == 1) {
    for (std::uint32_t y = 1; y < bh; ++y) {
      auto d = delta();
      if (!d) return fail(d);
      at(0, y) = static_cast<std::int16_t>(at(0, y - 1) + *d);
    }
    return {};
  }
  // The running value keeps 32 bits; only the stores are cut to 16.
  std::int32_t r = at(0, 0);
  for (std::uint32_t x = 1; x < bw; ++x) {
    auto d = delta();
    if (!d) return fail(d);
    r += *d;
    at(x, 0) = static_cast<std::int16_t>(r);
  }
  for (std::uint32_t y = 1; y < bh; ++y) {
    auto d = delta();
    if (!d) return fail(d);
    r = at(0, y - 1) + *d;
    at(0, y) = static_cast<std::int16_t>(r);
    for (std::uint32_t x = 1; x < bw; ++x) {
      auto dx = delta();
      if (!dx) return fail(dx);
      r = *dx + (r + at(x, y - 1)) / 2;  // truncating average
      at(x, y) = static_cast<std::int16_t>(r);
    }
  }
  return {};
}

FormatResult<void> ac_band(Decoder& decoder, Reservoir& raw, const Band& band) {
  const std::uint32_t bwid = band.width;
  const std::uint32_t bhei = band.height;
  std::int16_t* plane = band.plane.data();
  const std::size_t stride = band.stride;
  if (bwid == 0 || bhei == 0) return {};

  const std::uint32_t q = raw.pull(16);
  if (raw.pull(1) == 1) {
    const auto v = static_cast<std::int16_t>(raw.pull(16) * q);
    for (std::uint32_t y = 0; y < bhei; ++y) {
      std::fill_n(plane + band.first + y * stride, bwid, v);
    }
    return {};
  }

  const std::uint32_t m = raw.pull(16);
  const std::uint32_t model_count =
      std::min<std::uint32_t>(static_cast<std::uint32_t>(std::bit_width(m * q)), 15) + 1;
  BandModels models{setup_models(m, model_count), Window(64), Window(256)};
  const UniformEscape magnitude_escape{m + 1};

  std::int32_t c0 = 0;
  {
    auto t = decoder.decode_commit(m + 1);
    if (!t) return fail(t);
    const auto first = static_cast<std::uint16_t>(*t);
    if (first != 0) c0 = signed_times(first, raw.pull(1) == 1, q);
  }
  plane[band.first] = static_cast<std::int16_t>(c0);

  std::size_t w = band.first + 1;  // next sample to write
  std::size_t h = band.first;      // context position
  std::size_t row_start = band.first;
  std::int32_t left = c0, above = c0, above_left = c0;
  std::uint32_t rem = bwid - 1;
  std::uint32_t rows = bhei;
  std::uint32_t coded = 0;
  std::uint32_t zeros = 0;
  std::uint64_t budget = std::uint64_t{bwid} * bhei * 4 + 4096;

  // Moves to the first sample of the next band row; false when the band is done.
  auto start_row = [&]() {
    row_start += stride;
    w = row_start;
    h = w - stride;
    left = above_left = above = plane[h];
    ++h;
    rem = bwid;
  };

  for (;;) {
    if (coded == 0 && zeros > 0) {
      if (zeros < rem) {
        std::fill_n(plane + w, zeros, std::int16_t{0});
        w += zeros;
        h += zeros;
        above_left = plane[h - 2];
        above = plane[h - 1];
        left = 0;
        rem -= zeros;
        zeros = 0;
      } else {
        std::fill_n(plane + w, rem, std::int16_t{0});
        zeros -= rem;
        if (--rows == 0) return {};
        start_row();
      }
      continue;
    }
    if (coded == 0) {
      if (budget == 0) return tl::make_unexpected(band_overrun());
      auto run = models.run.decode_symbol(decoder, RawEscape{raw, 6});
      if (!run) return fail(run);
      auto zero_run = models.zero_run.decode_symbol(decoder, RawEscape{raw, 8});
      if (!zero_run) return fail(zero_run);
      --budget;
      zeros = zero_run_length(*zero_run);
      coded = coded_run_length(*run);
      continue;
    }
    if (rem == 0) {  // a band one sample wide
      if (--rows == 0) return {};
      start_row();
      continue;
    }

    std::uint32_t context;
    if (rem == 1) {
      context = magnitude(static_cast<std::int32_t>(2U * static_cast<std::uint32_t>(left))) +
                magnitude(above_left) + magnitude(above);
    } else {
      context = magnitude(left) + magnitude(above_left) + magnitude(above) + magnitude(plane[h]);
    }
    const auto index =
        std::min<std::uint32_t>(static_cast<std::uint32_t>(std::bit_width(context >> 2)), 15);
    // Context values are bounded by the band's largest magnitude times its
    // quantiser, so this holds for every stream; it guards the models anyway.
    if (index >= models.magnitudes.size()) {
      return tl::make_unexpected(FormatError::decompression_failed("bink: context out of range"));
    }
    auto f = models.magnitudes[index].decode_symbol(decoder, magnitude_escape);
    if (!f) return fail(f);
    std::int32_t v = 0;
    if (*f != 0) v = signed_times(*f, raw.pull(1) == 1, q);
    plane[w] = static_cast<std::int16_t>(v);
    --coded;
    if (rem == 1) {
      if (--rows == 0) return {};
      start_row();
    } else {
      above_left = above;
      above = plane[h];
      ++h;
      left = v;
      --rem;
      ++w;
    }
  }
}

FormatResult<DecodedPlanes> decode_planes(std::span<const std::uint8_t> data, std::int32_t width,
                                          std::int32_t height, bool has_alpha) {
  if (width < 0 || height < 0) {
    return tl::make_unexpected(FormatError::decompression_failed("bink: negative texture size"));
  }
  if (width == 0 || height == 0) {
    return tl::make_unexpected(FormatError::decompression_failed("bink: empty texture"));
  }
  // In 64 bits: a width near 2^31 must not wrap before the size check.
  const std::uint64_t pw64 = (static_cast<std::uint64_t>(width) + 15) / kBlock * kBlock;
  const std::uint64_t ph64 = (static_cast<std::uint64_t>(height) + 15) / kBlock * kBlock;
  if (pw64 > kMaxDimension || ph64 > kMaxDimension) {
    return tl::make_unexpected(FormatError::decompression_failed("bink: texture too large"));
  }
  const auto pw = static_cast<std::uint32_t>(pw64);
  const auto ph = static_cast<std::uint32_t>(ph64);

  DecodedPlanes out;
  out.pw = pw;
  out.ph = ph;
  const std::size_t plane_count = has_alpha ? 4 : 3;
  std::size_t offset = 4;
  for (std::size_t p = 0; p < plane_count; ++p) {
    if (offset > data.size() || data.size() - offset < 8) {
      return tl::make_unexpected(FormatError::unexpected_eof());
    }
    const std::uint32_t len_a = read_le32(data, offset);
    const std::uint32_t len_b = read_le32(data, offset + 4);
    const std::uint64_t chunk = std::uint64_t{len_a} + len_b + 8;
    if (data.size() - offset < chunk) return tl::make_unexpected(FormatError::unexpected_eof());

    std::vector<std::int16_t> plane(std::size_t{pw} * ph, 0);
    std::vector<std::uint8_t> flags(ph, 0);
    // Both readers may run on past their own part, up to the end of the data.
    Decoder decoder(data, offset + 8);
    Reservoir raw(data, offset + 8 + std::uint64_t{len_a});

    const std::span<std::int16_t> samples(plane);
    auto dc =
        dc_band(decoder, raw, Band{samples, 0, std::size_t{pw} * kBlock, pw / kBlock, ph / kBlock});
    if (!dc) return fail(dc);
    for (unsigned level = 4; level >= 1; --level) {
      const std::uint32_t bwid = pw >> level;
      const std::uint32_t bhei = ph >> level;
      const std::size_t stride = std::size_t{pw} << level;
      const std::size_t lh_first = std::size_t{pw} << (level - 1);
      const Band bands[3] = {
          {samples, bwid, stride, bwid, bhei},             // HL
          {samples, lh_first, stride, bwid, bhei},         // LH
          {samples, lh_first + bwid, stride, bwid, bhei},  // HH
      };
      for (const auto& band : bands) {
        auto done = ac_band(decoder, raw, band);
        if (!done) return fail(done);
      }
    }
    auto flagged = row_flags(decoder, ph, flags);
    if (!flagged) return fail(flagged);

    out.planes.push_back(std::move(plane));
    out.row_flags.push_back(std::move(flags));
    offset += static_cast<std::size_t>(chunk);
  }
  return out;
}

FormatResult<std::vector<std::uint8_t>> decode(std::span<const std::uint8_t> data,
                                               std::int32_t width, std::int32_t height,
                                               bool has_alpha) {
  if (width < 0 || height < 0) {
    return tl::make_unexpected(FormatError::decompression_failed("bink: negative texture size"));
  }
  const std::uint64_t pixels =
      static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
  if (pixels <= 256) {
    // Small textures are stored as plain RGBA, without the 4-byte lead.
    const std::uint64_t n = pixels * 4;
    if (data.size() < n) return tl::make_unexpected(FormatError::unexpected_eof());
    return std::vector<std::uint8_t>(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(n));
  }
  auto planes = decode_planes(data, width, height, has_alpha);
  if (!planes) return fail(planes);
  return synthesize(*planes, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height));
}

}  // namespace bink
}  // namespace kelvanor::formats::gr2
