#include <kelvanor/formats/rsm.hpp>
#include <kelvanor/test_support/fixture_writer.hpp>
#include <kelvanor/test_support/rsm_writer.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace rsm_test {
namespace {

using kelvanor::formats::ByteCursor;
using kelvanor::formats::FormatError;
using kelvanor::formats::Vec3;
using kelvanor::formats::rsm::parse_node;
using kelvanor::formats::rsm::PosKeyframe;
using kelvanor::formats::rsm::read_versioned_string;
using kelvanor::formats::rsm::RotKeyframe;
using kelvanor::formats::rsm::RsmFace;
using kelvanor::formats::rsm::RsmFile;
using kelvanor::formats::rsm::RsmNode;
using kelvanor::formats::rsm::ScaleKeyframe;
using kelvanor::formats::rsm::TexturesKeyframeData;
using kelvanor::formats::rsm::TexVertex;
using kelvanor::test_support::FixtureWriter;
using kelvanor::test_support::kRsmV11;
using kelvanor::test_support::kRsmV13;
using kelvanor::test_support::kRsmV15;
using kelvanor::test_support::kRsmV16;
using kelvanor::test_support::kRsmV21;
using kelvanor::test_support::kRsmV22;
using kelvanor::test_support::kRsmV23;
using kelvanor::test_support::kRsmV30;
using kelvanor::test_support::rsm_sample_file;
using kelvanor::test_support::rsm_sample_node;
using kelvanor::test_support::RsmLayout;
using kelvanor::test_support::write_rsm;
using kelvanor::test_support::write_rsm_node;

TEST(RsmFile, ReadsExactlyTheFieldsEachVersionGates) {
  const RsmLayout layouts[] = {
      kRsmV11, kRsmV13, {1, 4, true, false, true, false, true, true, false, false, false, false},
      kRsmV15, kRsmV16, kRsmV21,
      kRsmV22, kRsmV23, kRsmV30};
  for (const auto& l : layouts) {
    SCOPED_TRACE(testing::Message() << int{l.major} << "." << int{l.minor});
    const auto [bytes, expected] = rsm_sample_file(l);
    const auto rsm = RsmFile::parse(bytes);
    ASSERT_TRUE(rsm.has_value()) << rsm.error().to_string();
    EXPECT_EQ(*rsm, expected);
  }
}

TEST(RsmFace, FurtherSmoothGroupsComeFromTheStoredLength) {
  // Two faces in a 2.2 node: the first with the stored length under test,
  // the second an ordinary one that must be read right after it.
  struct Case {
    std::uint32_t length;
    std::size_t groups;
  };
  for (const auto& c : {Case{24, 0}, Case{32, 2}, Case{20, 0}, Case{27, 0}, Case{31, 1}}) {
    SCOPED_TRACE(c.length);
    auto node = rsm_sample_node(kRsmV22, "n", "");
    FixtureWriter w;
    write_rsm_node(w, kRsmV22, node);
    // Rewrite the single face as two: find it after the texture vertices.
    const std::size_t face_at = 4 + 1 + 4 + 0 + 4 + 2 * 4 + 36 + 12 + 4 + 36 + 4 + 24;
    auto bytes = w.take();
    ASSERT_EQ(bytes[face_at], 1);  // the face count
    FixtureWriter faces;
    faces.u32(2).u32(c.length).u16(0).u16(1).u16(2).u16(3).u16(4).u16(5).u16(6).u16(7);
    faces.i32(1).i32(2);
    for (std::size_t i = 0; i < c.groups; ++i) faces.i32(static_cast<std::int32_t>(100 + i));
    faces.u32(28).u16(9).u16(9).u16(9).u16(9).u16(9).u16(9).u16(9).u16(9).i32(0).i32(5).i32(42);
    const std::size_t old_faces_bytes = 4 + 4 + 24 + 8;  // count, length, face, two groups
    bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(face_at),
                bytes.begin() + static_cast<std::ptrdiff_t>(face_at + old_faces_bytes));
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(face_at), faces.data().begin(),
                 faces.data().end());

    ByteCursor cursor(bytes);
    const auto parsed = parse_node(cursor, 2, 2);
    ASSERT_TRUE(parsed.has_value()) << parsed.error().to_string();
    ASSERT_EQ(parsed->faces.size(), 2u);
    EXPECT_EQ(parsed->faces[0].further_smooth_groups.size(), c.groups);
    EXPECT_EQ(parsed->faces[0].smooth_group, 2);
    EXPECT_EQ(parsed->faces[1].smooth_group, 5);
    EXPECT_EQ(parsed->faces[1].further_smooth_groups, std::vector<std::int32_t>{42});
    EXPECT_EQ(parsed->rotation_keyframes, node.rotation_keyframes);
    EXPECT_TRUE(cursor.at_end());
  }
}

TEST(RsmFile, VersionedStringsChangeFormAt22) {
  FixtureWriter w;
  w.fixed_text("old name", 40).u32(3).text("new").u32(0);
  ByteCursor cursor(w.data());
  EXPECT_EQ(read_versioned_string(cursor, 1, 5).value(), "old name");
  EXPECT_EQ(cursor.position(), 40u);
  EXPECT_EQ(read_versioned_string(cursor, 2, 2).value(), "new");
  EXPECT_EQ(read_versioned_string(cursor, 3, 0).value(), "");
  EXPECT_TRUE(cursor.at_end());
}

TEST(RsmFile, RefusesDamagedFilesAndImpossibleCounts) {
  const auto [good, expected] = rsm_sample_file(kRsmV23);
  const auto [old_good, old_expected] = rsm_sample_file(kRsmV13);
  // Offsets in the 2.3 sample: the header (4 + 2 + 8 + 1 + 4), then the root
  // names (4 + 8 + 8), then the node count.
  const std::size_t node_count_at = 19 + 20;
  const std::size_t first_node_at = node_count_at + 4;
  // In the first node: names (8 + 4), texture names (4 + 4 + 12 + 4 + 14),
  // matrix (36), translation (12), then the vertex count.
  const std::size_t vertex_count_at = first_node_at + 12 + 38 + 36 + 12;
  // In the 1.3 sample: header (4 + 2 + 8 + 16), then the texture count.
  const std::size_t old_texture_count_at = 30;

  const auto patched = [](const std::vector<std::uint8_t>& bytes, std::size_t at,
                          std::uint32_t value) {
    FixtureWriter w;
    w.bytes(bytes).patch<std::uint32_t>(at, value);
    return w.take();
  };
  auto bad_magic = good;
  bad_magic[0] = 'g';

  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    FormatError::Kind expected = FormatError::Kind::UnexpectedEof;
  };
  const Case cases[] = {
      {"3 bytes", {'G', 'R', 'S'}},
      {"wrong magic", bad_magic, FormatError::Kind::InvalidMagic},
      {"13 bytes", std::vector<std::uint8_t>(good.begin(), good.begin() + 13)},
      {"cut inside the last node", std::vector<std::uint8_t>(good.begin(), good.end() - 5 - 3)},
      {"node count 4294967295", patched(good, node_count_at, 0xFFFFFFFF)},
      {"vertex count 4294967295", patched(good, vertex_count_at, 0xFFFFFFFF)},
      {"root name length 4294967295", patched(good, 19 + 4, 0xFFFFFFFF)},
      {"texture count 4294967295", patched(old_good, old_texture_count_at, 0xFFFFFFFF)},
      {"texture count beyond the data", patched(old_good, old_texture_count_at, 2000)},
  };
  ASSERT_EQ(good[node_count_at], 2);
  ASSERT_EQ(good[vertex_count_at], 3);
  ASSERT_EQ(good[19 + 4], 4);
  ASSERT_EQ(old_good[old_texture_count_at], 2);
  for (const auto& c : cases) {
    const auto rsm = RsmFile::parse(c.bytes);
    ASSERT_FALSE(rsm.has_value()) << c.what;
    EXPECT_EQ(rsm.error().kind(), c.expected) << c.what << ": " << rsm.error().to_string();
  }
}

TEST(RsmNode, RefusesImpossibleNestedCounts) {
  // Counts deep inside a node: a face's stored length and the frames of a
  // texture animation.
  const auto node = rsm_sample_node(kRsmV23, "n", "");
  FixtureWriter w;
  write_rsm_node(w, kRsmV23, node);
  const auto bytes = w.take();
  // The face's length follows the face count; the animation's frame count
  // sits 12 bytes before the last two frames.
  const std::size_t face_count_at =
      4 + 1 + 4 + 0 + 4 + (4 + 9) + (4 + 14) + 36 + 12 + 4 + 36 + 4 + 24;
  const std::size_t frame_count_at = bytes.size() - 16 - 4;
  ASSERT_EQ(bytes[face_count_at], 1);
  ASSERT_EQ(bytes[frame_count_at], 2);
  for (const std::size_t at : {face_count_at + 4, frame_count_at}) {
    FixtureWriter damaged;
    damaged.bytes(bytes).patch<std::uint32_t>(at, 0xFFFFFFFF);
    ByteCursor cursor(damaged.data());
    const auto parsed = parse_node(cursor, 2, 3);
    ASSERT_FALSE(parsed.has_value()) << at;
    EXPECT_EQ(parsed.error().kind(), FormatError::Kind::UnexpectedEof);
  }
}

}  // namespace
}  // namespace rsm_test
