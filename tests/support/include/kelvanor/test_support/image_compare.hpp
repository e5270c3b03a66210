// Checks frames read back from the GPU: RGBA8 pixels, top row first,
// compared with a tolerance per byte (1 by default: drivers may round a
// colour either way). A failed check writes the frame as a PNG under
// "test_output/" in the working folder (the build folder under CTest),
// named after the running test, so that the picture can be looked at.
// Test-only; needs stb (libstb) linked.
#pragma once

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <sstream>
#include <string>

namespace kelvanor::test_support {

struct Rgba {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 0;

  friend bool operator==(const Rgba&, const Rgba&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const Rgba& c) {
  return out << "(" << int{c.r} << ", " << int{c.g} << ", " << int{c.b} << ", " << int{c.a} << ")";
}

inline Rgba pixel_at(std::span<const std::uint8_t> pixels, int width, int x, int y) {
  const auto at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                   static_cast<std::size_t>(x)) *
                  4;
  return {pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]};
}

inline bool colors_close(Rgba a, Rgba b, int tolerance = 1) {
  const auto near = [&](std::uint8_t x, std::uint8_t y) { return std::abs(x - y) <= tolerance; };
  return near(a.r, b.r) && near(a.g, b.g) && near(a.b, b.b) && near(a.a, b.a);
}

// Writes the frame under test_output/ (or $KELVANOR_TEST_OUTPUT) and
// returns the file's path.
inline std::string save_frame(std::span<const std::uint8_t> pixels, int width, int height) {
  const char* dir = std::getenv("KELVANOR_TEST_OUTPUT");
  std::filesystem::path folder = dir != nullptr ? dir : "test_output";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  std::string name = "frame";
  if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info()) {
    name = std::string(info->test_suite_name()) + "." + info->name();
  }
  std::replace(name.begin(), name.end(), '/', '_');
  const auto path = (folder / (name + ".png")).string();
  stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4);
  return path;
}

// Every pixel is `expected` within the tolerance.
inline ::testing::AssertionResult frame_is_uniform(std::span<const std::uint8_t> pixels, int width,
                                                   int height, Rgba expected, int tolerance = 1) {
  if (pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    return ::testing::AssertionFailure()
           << "frame of " << pixels.size() << " bytes, expected " << width << " × " << height;
  }
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Rgba got = pixel_at(pixels, width, x, y);
      if (!colors_close(got, expected, tolerance)) {
        return ::testing::AssertionFailure()
               << "pixel (" << x << ", " << y << ") is " << got << ", expected " << expected
               << "; frame saved as " << save_frame(pixels, width, height);
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// The pixel at (x, y) is `expected` within the tolerance.
inline ::testing::AssertionResult pixel_is(std::span<const std::uint8_t> pixels, int width,
                                           int height, int x, int y, Rgba expected,
                                           int tolerance = 1) {
  const Rgba got = pixel_at(pixels, width, x, y);
  if (colors_close(got, expected, tolerance)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "pixel (" << x << ", " << y << ") is " << got << ", expected " << expected
         << "; frame saved as " << save_frame(pixels, width, height);
}

}  // namespace kelvanor::test_support
