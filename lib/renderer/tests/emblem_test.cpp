#include <kelvanor/formats/zlib.hpp>
#include <kelvanor/renderer/texture.hpp>
#include <kelvanor/test_support/fixture_writer.hpp>
#include <kelvanor/test_support/log_capture.hpp>

#include "test_archive.hpp"

#include <gtest/gtest.h>
#include <zlib.h>

#include <vector>

namespace kelvanor::renderer::emblem_test {
namespace {

using kelvanor::renderer::RgbaImage;
using kelvanor::renderer::testing::Bytes;
using kelvanor::renderer::testing::encode;
using kelvanor::renderer::testing::Encoding;
using kelvanor::renderer::testing::set_texel;
using kelvanor::renderer::testing::solid_image;
using kelvanor::renderer::texture::decode_emblem;
using kelvanor::test_support::FixtureWriter;
using kelvanor::test_support::LogCapture;

// A 24 × 24 emblem with one magenta texel at (3, 2).
RgbaImage emblem_picture() {
  RgbaImage image = solid_image(24, 24, {30, 60, 90, 255});
  set_texel(image, 3, 2, {255, 0, 255, 255});
  set_texel(image, 5, 7, {250, 4, 249, 255});  // still the key's magenta
  return image;
}

// A zlib stream of `size` zero bytes after `prefix`, made a megabyte at a
// time so the test never holds the whole.
Bytes zlib_of_zeros(const Bytes& prefix, std::size_t size) {
  z_stream z{};
  EXPECT_EQ(deflateInit(&z, 1), Z_OK);
  Bytes out;
  std::vector<std::uint8_t> chunk(1 << 20, 0);
  std::vector<std::uint8_t> buffer(1 << 16);
  const auto feed = [&](const std::uint8_t* data, std::size_t n, int flush) {
    z.next_in = const_cast<std::uint8_t*>(data);
    z.avail_in = static_cast<uInt>(n);
    do {
      z.next_out = buffer.data();
      z.avail_out = static_cast<uInt>(buffer.size());
      deflate(&z, flush);
      out.insert(out.end(), buffer.data(), buffer.data() + (buffer.size() - z.avail_out));
    } while (z.avail_out == 0);
  };
  feed(prefix.data(), prefix.size(), Z_NO_FLUSH);
  for (std::size_t done = 0; done < size; done += chunk.size()) {
    feed(chunk.data(), std::min(chunk.size(), size - done), Z_NO_FLUSH);
  }
  feed(nullptr, 0, Z_FINISH);
  deflateEnd(&z);
  return out;
}

TEST(Emblem, PlainAndCompressedDecodeAlikeWithTheMagentaKey) {
  const Bytes bmp = encode(emblem_picture(), Encoding::Bmp, 3);
  const auto plain = decode_emblem(bmp);
  const auto compressed = decode_emblem(kelvanor::formats::zlib_compress(bmp));
  ASSERT_TRUE(plain);
  ASSERT_TRUE(compressed);
  EXPECT_EQ(*plain, *compressed);
  EXPECT_EQ(plain->width, 24U);
  EXPECT_EQ(plain->height, 24U);
  const auto texel = [&](std::uint32_t x, std::uint32_t y) {
    const auto* p = &plain->pixels[(y * 24 + x) * 4];
    return std::vector<int>{p[0], p[1], p[2], p[3]};
  };
  EXPECT_EQ(texel(0, 0), (std::vector<int>{30, 60, 90, 255}));
  EXPECT_EQ(texel(3, 2), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(texel(5, 7), (std::vector<int>{0, 0, 0, 0}));

  // The largest emblem taken.
  const auto side = kelvanor::renderer::texture::kMaxEmblemSide;
  const auto largest = decode_emblem(kelvanor::formats::zlib_compress(
      encode(solid_image(side, side, {1, 2, 3, 255}), Encoding::Bmp, 4)));
  ASSERT_TRUE(largest);
  EXPECT_EQ(largest->width, side);
}

TEST(Emblem, RefusedSilently) {
  LogCapture capture;
  const Bytes png = encode(emblem_picture(), Encoding::Png);
  const Bytes bmp = encode(emblem_picture(), Encoding::Bmp, 3);
  // A header announcing 30000 × 30000 (3.6 GB as RGBA) over a few bytes.
  FixtureWriter huge;
  huge.text("BM").u32(0).u32(0).u32(54);
  huge.u32(40).i32(30000).i32(30000).u16(1).u16(24).u32(0).u32(0).u32(0).u32(0).u32(0).u32(0);
  huge.zeros(64);
  const Bytes huge_bytes = huge.take();
  struct Case {
    const char* name;
    Bytes bytes;
  };
  const std::vector<Case> cases = {
      {"empty", {}},
      {"garbage", {1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"a PNG is not tried", png},
      {"a compressed PNG is not tried", kelvanor::formats::zlib_compress(png)},
      {"a damaged BMP", Bytes(bmp.begin(), bmp.begin() + 40)},
      {"a header announcing a huge picture", huge_bytes},
      {"a compressed header announcing a huge picture",
       kelvanor::formats::zlib_compress(huge_bytes)},
      {"wider than any emblem",
       encode(solid_image(kelvanor::renderer::texture::kMaxEmblemSide + 1, 24, {1, 2, 3, 255}),
              Encoding::Bmp, 3)},
      {"taller than any emblem, compressed",
       kelvanor::formats::zlib_compress(
           encode(solid_image(24, kelvanor::renderer::texture::kMaxEmblemSide + 1, {1, 2, 3, 255}),
                  Encoding::Bmp, 3))},
      // Inflates past the cap: refused as it stands, and as it stands it is
      // no BMP.
      {"a decompression bomb", zlib_of_zeros(Bytes(huge_bytes.begin(), huge_bytes.begin() + 54),
                                             (std::size_t{256} << 20) + 1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(decode_emblem(c.bytes));
  }
  EXPECT_TRUE(capture.lines().empty());
}

}  // namespace
}  // namespace kelvanor::renderer::emblem_test
