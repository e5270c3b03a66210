#include <kelvanor/formats/byte_cursor.hpp>
#include <kelvanor/formats/error.hpp>

#include <gtest/gtest.h>

#include <cerrno>
#include <vector>

namespace error_test {
namespace {

using kelvanor::formats::ByteCursor;
using kelvanor::formats::FormatError;
using kelvanor::formats::IoError;
using kelvanor::formats::IoErrorKind;

TEST(FormatError, DisplayAndDebugForms) {
  struct Case {
    FormatError error;
    const char* display;
    const char* debug;
  };
  const Case cases[] = {
      {FormatError::invalid_magic(), "invalid magic signature", "InvalidMagic"},
      {FormatError::unsupported_version(3, 0), "unsupported version 3.0",
       "UnsupportedVersion(3, 0)"},
      {FormatError::unexpected_eof(), "unexpected end of file", "UnexpectedEof"},
      {FormatError::decompression_failed("bad \"x\"\n"), "decompression failed: bad \"x\"\n",
       "DecompressionFailed(\"bad \\\"x\\\"\\n\")"},
      {FormatError::invalid_string(), "invalid string encoding", "InvalidString"},
      {FormatError::read_only(), "archive opened as read-only", "ReadOnly"},
      {FormatError::from_io(IoError{IoErrorKind::NotFound, "no such file"}),
       "io error: no such file", "Io(IoError { kind: NotFound, message: \"no such file\" })"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.error.to_string(), c.display);
    EXPECT_EQ(c.error.debug(), c.debug);
  }
}

TEST(FormatError, IoConversion) {
  EXPECT_EQ(FormatError::from_io(IoError{IoErrorKind::UnexpectedEof, "short"}),
            FormatError::unexpected_eof());
  const auto e = FormatError::from_io(IoError::from_errno(ENOENT));
  EXPECT_EQ(e.kind(), FormatError::Kind::Io);
  EXPECT_EQ(e.io().kind, IoErrorKind::NotFound);
}

TEST(ByteCursor, ReadsLittleEndian) {
  const std::vector<std::uint8_t> bytes{0x01, 0x02, 0x03, 0x04, 0x05, 0x00, 0x00, 0x80, 0x3F, 0xFF};
  ByteCursor c(bytes);
  EXPECT_EQ(*c.read_u16(), 0x0201);
  EXPECT_EQ(*c.read_u16(), 0x0403);
  EXPECT_EQ(*c.read_u8(), 0x05);
  EXPECT_EQ(*c.read_f32(), 1.0f);
  EXPECT_EQ(*c.read_i8(), -1);
  EXPECT_TRUE(c.at_end());
}

TEST(ByteCursor, ShortReadFailsAndMovesToEnd) {
  const std::vector<std::uint8_t> bytes{1, 2, 3, 4, 5};
  ByteCursor c(bytes);
  ASSERT_TRUE(c.read_u16());
  const auto r = c.read_u32();
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), FormatError::unexpected_eof());
  EXPECT_EQ(c.position(), 5u);
  // Past the end nothing is left, and a zero-length read still succeeds.
  c.set_position(100);
  EXPECT_EQ(c.remaining(), 0u);
  EXPECT_TRUE(c.read_bytes(0));
  EXPECT_FALSE(c.read_u8());
  EXPECT_EQ(c.position(), 5u);
}

}  // namespace
}  // namespace error_test
