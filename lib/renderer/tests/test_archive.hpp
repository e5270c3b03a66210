// Archives and image files made by the tests: a real archive file written
// by the project's archive writer in a temporary folder, opened as the
// client opens it, and images encoded by stb_image_write.
#pragma once

#include <kelvanor/formats/grf.hpp>
#include <kelvanor/renderer/texture.hpp>
#include <kelvanor/test_support/temp_dir.hpp>

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kelvanor::renderer::testing {

using Bytes = std::vector<std::uint8_t>;
using Files = std::vector<std::pair<std::string, Bytes>>;

class TestArchive {
 public:
  // With `data_dir`, the folder's files answer as loose files.
  explicit TestArchive(const Files& files,
                       const std::optional<std::filesystem::path>& data_dir = std::nullopt) {
    const auto path = dir_.path() / "data.grf";
    {
      auto writer = formats::GrfArchive::create(path);
      if (!writer) {
        ADD_FAILURE() << writer.error().to_string();
        return;
      }
      for (const auto& [name, bytes] : files) {
        if (auto added = writer->add_file(name, bytes); !added) {
          ADD_FAILURE() << name << ": " << added.error().to_string();
        }
      }
      if (auto saved = writer->save(); !saved) ADD_FAILURE() << saved.error().to_string();
    }
    auto opened = formats::GrfArchive::open_layered({path}, data_dir);
    if (!opened) {
      ADD_FAILURE() << opened.error().to_string();
      return;
    }
    archive_ = std::make_shared<const formats::GrfArchive>(std::move(*opened));
  }

  [[nodiscard]] const formats::GrfArchive& operator*() const { return *archive_; }
  [[nodiscard]] const formats::GrfArchive* operator->() const { return archive_.get(); }
  // The archive as the client holds it, shared.
  [[nodiscard]] const std::shared_ptr<const formats::GrfArchive>& shared() const {
    return archive_;
  }
  [[nodiscard]] bool ok() const { return archive_ != nullptr; }

 private:
  test_support::TempDir dir_;
  std::shared_ptr<const formats::GrfArchive> archive_;
};

enum class Encoding { Png, Bmp, Tga, Jpeg };

// A picture of one colour.
inline RgbaImage solid_image(std::uint32_t width, std::uint32_t height,
                             std::array<std::uint8_t, 4> rgba) {
  RgbaImage image{width, height, {}};
  for (std::uint32_t i = 0; i < width * height; ++i) {
    image.pixels.insert(image.pixels.end(), rgba.begin(), rgba.end());
  }
  return image;
}

inline void set_texel(RgbaImage& image, std::uint32_t x, std::uint32_t y,
                      std::array<std::uint8_t, 4> rgba) {
  std::copy(rgba.begin(), rgba.end(), image.pixels.begin() + (y * image.width + x) * 4);
}

// The image as a file; with 3 channels the alpha is left out.
inline Bytes encode(const RgbaImage& image, Encoding encoding, int channels = 4) {
  Bytes pixels;
  for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
    pixels.insert(pixels.end(), image.pixels.begin() + static_cast<std::ptrdiff_t>(i),
                  image.pixels.begin() + static_cast<std::ptrdiff_t>(i) + channels);
  }
  Bytes out;
  const auto sink = [](void* context, void* data, int size) {
    auto* bytes = static_cast<Bytes*>(context);
    const auto* p = static_cast<const std::uint8_t*>(data);
    bytes->insert(bytes->end(), p, p + size);
  };
  const int w = static_cast<int>(image.width);
  const int h = static_cast<int>(image.height);
  switch (encoding) {
    case Encoding::Png:
      stbi_write_png_to_func(sink, &out, w, h, channels, pixels.data(), 0);
      break;
    case Encoding::Bmp:
      stbi_write_bmp_to_func(sink, &out, w, h, channels, pixels.data());
      break;
    case Encoding::Tga:
      stbi_write_tga_to_func(sink, &out, w, h, channels, pixels.data());
      break;
    case Encoding::Jpeg:
      stbi_write_jpg_to_func(sink, &out, w, h, channels, pixels.data(), 100);
      break;
  }
  return out;
}

}  // namespace kelvanor::renderer::testing
