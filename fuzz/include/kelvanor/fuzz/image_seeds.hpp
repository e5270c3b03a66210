// Small pictures for the seeds of the image readers: a guild emblem BMP laid
// out byte by byte, and pictures in each format stb writes (PNG, BMP, TGA,
// JPEG). Needs stb (libstb) linked, as kelvanor_test_support does.
#pragma once

#include <kelvanor/fuzz/seeds.hpp>
#include <kelvanor/test_support/fixture_writer.hpp>

#include <stb_image_write.h>

#include <cstdint>
#include <vector>

namespace kelvanor::fuzz {

// An uncompressed 24 × 24 picture of 8-bit colour with its palette, as a
// guild sends its emblem.
inline Bytes emblem_bmp() {
  constexpr std::uint32_t kSide = 24;
  constexpr std::uint32_t kPixels = 54 + 256 * 4;
  test_support::FixtureWriter w;
  w.text("BM").u32(kPixels + kSide * kSide).u32(0).u32(kPixels);
  w.u32(40).i32(kSide).i32(kSide).u16(1).u16(8).u32(0).u32(kSide * kSide).i32(0).i32(0);
  w.u32(256).u32(0);
  for (std::uint32_t i = 0; i < 256; ++i) {
    w.u8(static_cast<std::uint8_t>(i)).u8(0).u8(static_cast<std::uint8_t>(255 - i)).u8(0);
  }
  for (std::uint32_t i = 0; i < kSide * kSide; ++i) w.u8(static_cast<std::uint8_t>(i));
  return w.take();
}

enum class ImageKind { Png, Bmp, Tga, Jpeg };

// A width × height picture of `channels` channels with a gradient, in `kind`.
inline Bytes stb_image(ImageKind kind, int width, int height, int channels) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height * channels));
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 13);
  Bytes out;
  const auto append = [](void* context, void* data, int size) {
    auto* bytes = static_cast<Bytes*>(context);
    const auto* from = static_cast<const std::uint8_t*>(data);
    bytes->insert(bytes->end(), from, from + size);
  };
  switch (kind) {
    case ImageKind::Png:
      stbi_write_png_to_func(append, &out, width, height, channels, pixels.data(),
                             width * channels);
      break;
    case ImageKind::Bmp:
      stbi_write_bmp_to_func(append, &out, width, height, channels, pixels.data());
      break;
    case ImageKind::Tga:
      stbi_write_tga_to_func(append, &out, width, height, channels, pixels.data());
      break;
    case ImageKind::Jpeg:
      stbi_write_jpg_to_func(append, &out, width, height, channels, pixels.data(), 50);
      break;
  }
  return out;
}

}  // namespace kelvanor::fuzz
