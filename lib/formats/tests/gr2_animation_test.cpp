#include <kelvanor/formats/gr2/model.hpp>

#include "gr2_content_fixture.hpp"

#include <kelvanor/test_support/fixture_writer.hpp>
#include <kelvanor/test_support/gr2_tree_writer.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace gr2_animation_test {
namespace {

using kelvanor::formats::FormatError;
using kelvanor::formats::gr2::model::Gr2Curve;
using kelvanor::formats::gr2::model::Gr2File;
using kelvanor::formats::gr2::model::Gr2Transform;
using kelvanor::formats::gr2::testing::with_root;
using kelvanor::test_support::FixtureWriter;
using kelvanor::test_support::gr2_transform;
using kelvanor::test_support::gr2_words;
using kelvanor::test_support::Gr2Member;
using kelvanor::test_support::Gr2TreeWriter;
namespace code = kelvanor::test_support::gr2_code;

// A track group with one track "bone" whose position curve has the given
// members, stored inline; `curve` holds the curve's bytes.
kelvanor::formats::FormatResult<Gr2File> one_curve(Gr2TreeWriter& w,
                                                   const std::vector<Gr2Member>& curve_members,
                                                   const FixtureWriter& curve) {
  const auto curve_type = w.type(curve_members);
  const auto track_type =
      w.type({{code::kText, "Name"}, {code::kInline, "PositionCurve", curve_type}});
  const auto group_type = w.type({{code::kObjectArray, "TransformTracks", track_type}});
  FixtureWriter track;
  track.u32(w.text("bone")).bytes(curve.data());
  const auto tracks = w.put(track);
  const auto group = w.put(gr2_words({1, tracks}));
  return Gr2File::parse(with_root(w, {{"TrackGroups", group_type, {group}}}));
}

TEST(Gr2Animation, CurveArraysComeFromKnotsAndControls) {
  const std::vector<Gr2Member> knots_and_controls = {
      {code::kInt, "Degree"}, {code::kObjectArray, "Knots"}, {code::kObjectArray, "Controls"}};
  {
    // "Controls" with count 12 and a 0 reference yields nothing.
    Gr2TreeWriter w;
    FixtureWriter f;
    f.f32(0.5f).f32(2.0f);
    const auto knots = w.put(f);
    FixtureWriter curve;
    curve.i32(3).i32(2).u32(knots).i32(12).u32(0);
    const auto file = one_curve(w, knots_and_controls, curve);
    ASSERT_TRUE(file) << file.error().debug();
    const auto& parsed = file->track_groups[0].transform_tracks[0];
    EXPECT_EQ(parsed.name, "bone");
    EXPECT_EQ(parsed.position_curve.degree, 3);
    EXPECT_EQ(parsed.position_curve.knots, (std::vector<float>{0.5f, 2.0f}));
    EXPECT_TRUE(parsed.position_curve.controls.empty());
    EXPECT_EQ(parsed.orientation_curve, Gr2Curve{});
  }
  {
    // A curve stored in another form: no error, no data, degree still read.
    Gr2TreeWriter w;
    FixtureWriter curve;
    curve.i32(1).i32(2).u32(8);
    const auto file = one_curve(w, {{code::kInt, "Degree"}, {code::kObjectArray, "Values"}}, curve);
    ASSERT_TRUE(file) << file.error().debug();
    const auto& parsed = file->track_groups[0].transform_tracks[0].position_curve;
    EXPECT_EQ(parsed.degree, 1);
    EXPECT_TRUE(parsed.knots.empty());
    EXPECT_TRUE(parsed.controls.empty());
  }
  {
    // Knots running past the end of the data.
    Gr2TreeWriter w;
    FixtureWriter curve;
    curve.i32(0).i32(1000).u32(8).i32(0).u32(0);
    EXPECT_EQ(one_curve(w, knots_and_controls, curve).error(), FormatError::unexpected_eof());
  }
}

TEST(Gr2Animation, MissingValuesTakeDefaults) {
  Gr2TreeWriter w;
  const auto track_type = w.type({{code::kText, "Name"}});
  const auto group_type = w.type({{code::kText, "Name"},
                                  {code::kObjectArray, "TransformTracks", track_type},
                                  {code::kTransform, "InitialPlacement"}});
  FixtureWriter group;
  group.u32(w.text("walk")).i32(0).u32(0);
  gr2_transform(group, 4, 5, 6);
  const auto walk = w.put(group);
  const auto animation_type =
      w.type({{code::kText, "Name"}, {code::kReferenceArray, "TrackGroups", group_type}});
  const auto groups = w.put(gr2_words({walk, walk}));
  const auto animation = w.put(gr2_words({w.text("walk"), 2, groups}));
  const auto file = Gr2File::parse(with_root(
      w, {{"TrackGroups", group_type, {walk}}, {"Animations", animation_type, {animation}}}));
  ASSERT_TRUE(file) << file.error().debug();
  ASSERT_EQ(file->track_groups.size(), 1u);
  // No tracks, but the placement and the name are read.
  EXPECT_TRUE(file->track_groups[0].transform_tracks.empty());
  EXPECT_EQ(file->track_groups[0].name, "walk");
  EXPECT_EQ(file->track_groups[0].initial_placement.position, (std::array<float, 3>{4, 5, 6}));
  EXPECT_EQ(file->animations[0].name, "walk");
  EXPECT_EQ(file->animations[0].duration, 0.0f);
  EXPECT_EQ(file->animations[0].time_step, 0.0f);
  EXPECT_EQ(file->animations[0].track_groups, (std::vector<std::size_t>{0, 0}));
}

TEST(Gr2Animation, TrackGroupWithoutPlacementIsAtIdentity) {
  Gr2TreeWriter w;
  const auto group_type = w.type({{code::kText, "Name"}});
  const auto group = w.put(gr2_words({w.text("still")}));
  const auto file = Gr2File::parse(with_root(w, {{"TrackGroups", group_type, {group}}}));
  ASSERT_TRUE(file);
  EXPECT_EQ(file->track_groups[0].initial_placement, Gr2Transform{});
}

TEST(Gr2Animation, TrackGroupListOfAnAnimationMustBeInRange) {
  Gr2TreeWriter w;
  const auto animation_type = w.type({{code::kReferenceArray, "TrackGroups"}});
  const auto animation = w.put(gr2_words({500, 8}));
  EXPECT_EQ(Gr2File::parse(with_root(w, {{"Animations", animation_type, {animation}}})).error(),
            FormatError::unexpected_eof());
}

}  // namespace
}  // namespace gr2_animation_test
