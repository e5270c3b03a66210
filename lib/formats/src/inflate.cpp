#include "inflate.hpp"

#include <kelvanor/formats/zlib.hpp>

#include <fmt/format.h>
#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <type_traits>

namespace kelvanor::formats::detail {
namespace {

struct DecompressorDeleter {
  void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

// One decompressor per thread: allocating it costs more than a small entry.
libdeflate_decompressor* thread_decompressor() {
  thread_local std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> decompressor(
      libdeflate_alloc_decompressor());
  return decompressor.get();
}

}  // namespace

tl::expected<std::vector<std::uint8_t>, std::string> inflate_stream(
    std::span<const std::uint8_t> input, std::size_t limit) {
  z_stream zs{};
  if (inflateInit(&zs) != Z_OK) {
    return tl::make_unexpected(std::string(zs.msg ? zs.msg : zError(Z_MEM_ERROR)));
  }
  std::vector<std::uint8_t> out;
  std::size_t produced = 0;
  std::size_t consumed = 0;
  int ret = Z_OK;
  std::string error;
  constexpr std::size_t kChunk = std::numeric_limits<uInt>::max();
  for (;;) {
    if (produced == out.size() && out.size() < limit) {
      const std::size_t grown = std::max<std::size_t>(out.size() * 2, input.size() * 4 + 4096);
      out.resize(std::min(grown, limit));
    }
    if (produced == out.size()) {
      // At the limit: the stream may still end without another byte.
      std::uint8_t probe = 0;
      zs.next_in = const_cast<Bytef*>(input.data() + consumed);
      zs.avail_in = static_cast<uInt>(std::min(input.size() - consumed, kChunk));
      zs.next_out = &probe;
      zs.avail_out = 1;
      ret = inflate(&zs, Z_NO_FLUSH);
      if (ret == Z_STREAM_END && zs.avail_out == 1) break;
      if (zs.avail_out == 0) {
        error = fmt::format("inflated data exceeds {} bytes", limit);
      } else {
        error = zs.msg ? zs.msg : zError(ret);
      }
      ret = Z_DATA_ERROR;
      break;
    }
    const std::size_t in_left = input.size() - consumed;
    const std::size_t out_left = out.size() - produced;
    zs.next_in = const_cast<Bytef*>(input.data() + consumed);
    zs.avail_in = static_cast<uInt>(std::min(in_left, kChunk));
    zs.next_out = out.data() + produced;
    zs.avail_out = static_cast<uInt>(std::min(out_left, kChunk));
    const uInt in_before = zs.avail_in;
    const uInt out_before = zs.avail_out;
    ret = inflate(&zs, Z_NO_FLUSH);
    consumed += in_before - zs.avail_in;
    produced += out_before - zs.avail_out;
    if (ret == Z_STREAM_END) break;
    if (ret == Z_BUF_ERROR && zs.avail_out != 0) {
      // No progress with room left: the input ended inside the stream.
      error = zs.msg ? zs.msg : "unexpected end of compressed stream";
      break;
    }
    if (ret != Z_OK && ret != Z_BUF_ERROR) {
      error = zs.msg ? zs.msg : zError(ret);
      break;
    }
  }
  inflateEnd(&zs);
  if (ret != Z_STREAM_END) return tl::make_unexpected(std::move(error));
  out.resize(produced);
  return out;
}

namespace {

template <typename Bytes>
FormatResult<Bytes> inflate_whole_as(std::span<const std::uint8_t> input,
                                     std::uint64_t expected_size) {
  const std::uint64_t ratio_cap =
      static_cast<std::uint64_t>(input.size()) * kMaxDeflateRatio + kMaxDeflateRatio;
  const auto capacity = static_cast<std::size_t>(
      std::min<std::uint64_t>({expected_size, ratio_cap, std::uint64_t{kMaxAllocation}}));
  auto* decompressor = thread_decompressor();
  if (decompressor != nullptr) {
    Bytes out(capacity);
    std::size_t in_used = 0;
    std::size_t out_used = 0;
    const auto result = libdeflate_zlib_decompress_ex(decompressor, input.data(), input.size(),
                                                      out.data(), out.size(), &in_used, &out_used);
    if (result == LIBDEFLATE_SUCCESS) {
      out.resize(out_used);
      return out;
    }
  }
  // The buffer was too small, or the data is damaged: zlib streams the
  // output (bounded) and names the fault in its own words.
  auto streamed = inflate_stream(input, kMaxAllocation);
  if (!streamed) return tl::make_unexpected(FormatError::decompression_failed(streamed.error()));
  if constexpr (std::is_same_v<Bytes, std::vector<std::uint8_t>>) {
    return std::move(*streamed);
  } else {
    return Bytes(streamed->begin(), streamed->end());
  }
}

}  // namespace

FormatResult<std::vector<std::uint8_t>> inflate_whole(std::span<const std::uint8_t> input,
                                                      std::uint64_t expected_size) {
  return inflate_whole_as<std::vector<std::uint8_t>>(input, expected_size);
}

FormatResult<TransientBytes> inflate_whole_transient(std::span<const std::uint8_t> input,
                                                     std::uint64_t expected_size) {
  return inflate_whole_as<TransientBytes>(input, expected_size);
}

std::optional<std::vector<std::uint8_t>> deflate_level6(std::span<const std::uint8_t> input) {
  uLongf bound = compressBound(static_cast<uLong>(input.size()));
  std::vector<std::uint8_t> out(bound);
  const int ret = compress2(out.data(), &bound, input.data(), static_cast<uLong>(input.size()), 6);
  if (ret != Z_OK) return std::nullopt;
  out.resize(bound);
  return out;
}

}  // namespace kelvanor::formats::detail

namespace kelvanor::formats {

std::vector<std::uint8_t> zlib_compress(std::span<const std::uint8_t> bytes) {
  return detail::deflate_level6(bytes).value_or(std::vector<std::uint8_t>{});
}

std::optional<std::vector<std::uint8_t>> zlib_decompress(std::span<const std::uint8_t> bytes,
                                                         std::optional<std::size_t> max_output) {
  auto out = detail::inflate_stream(bytes, max_output.value_or(SIZE_MAX));
  if (!out) return std::nullopt;
  return std::move(*out);
}

}  // namespace kelvanor::formats
