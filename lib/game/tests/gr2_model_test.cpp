#include <kelvanor/formats/gr2/container.hpp>
#include <kelvanor/game/gr2_model.hpp>
#include <kelvanor/test_support/gr2_tree_writer.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace gr2_model_test {
namespace {

using kelvanor::formats::MapCoordinates;
using kelvanor::formats::gat::GatCell;
using kelvanor::formats::gat::GatFile;
using kelvanor::formats::gr2::Gr2Container;
using kelvanor::formats::gr2::SectorInfo;
using kelvanor::formats::gr2::model::Gr2Bone;
using kelvanor::formats::gr2::model::Gr2File;
using kelvanor::formats::gr2::model::Gr2Model;
using kelvanor::formats::gr2::model::Gr2Skeleton;
using namespace kelvanor::game::gr2_model;
using kelvanor::test_support::FixtureWriter;
using kelvanor::test_support::Gr2TreeWriter;

constexpr float kNan = std::numeric_limits<float>::quiet_NaN();

Gr2Curve curve(std::int32_t degree, std::vector<float> knots, std::vector<float> controls) {
  return Gr2Curve{std::move(knots), std::move(controls), degree};
}

Mat4 translation(float x, float y, float z) {
  return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1};
}

void expect_near(const Mat4& actual, const Mat4& expected, float tolerance = 1e-6f) {
  for (std::size_t i = 0; i < 16; ++i) {
    EXPECT_NEAR(actual[i], expected[i], tolerance) << "element " << i;
  }
}

TEST(Gr2Names, ModelNamesAndPaths) {
  EXPECT_TRUE(is_gr2_name("Guardian_3.GR2"));
  EXPECT_TRUE(is_gr2_name("x.gr2"));
  EXPECT_FALSE(is_gr2_name("guardian.gr2.spr"));
  EXPECT_FALSE(is_gr2_name("gr2"));
  EXPECT_EQ(gr2_model_path("Guardian_3.GR2"), "data/model/3dmob/guardian_3.gr2");
  struct Case {
    const char* name;
    std::optional<std::uint32_t> number;
  };
  const Case cases[] = {
      {"guardian_3.gr2", 3},
      {"Guardian_+12.GR2", 12},
      {"guardian_-1.gr2", std::nullopt},
      {"guardian_.gr2", std::nullopt},
      {"guardian_+.gr2", std::nullopt},
      {"guardian_-.gr2", std::nullopt},
      {"guardian_word.gr2", std::nullopt},
      {"12.gr2", 12},
      {"a_b_0007.gr2", 7},
      {"guardian_4294967295.gr2", 4294967295u},
      {"guardian_4294967296.gr2", std::nullopt},
      {"guardian_3.rsm", std::nullopt},
      {"guardian_1 2.gr2", std::nullopt},
      {"guardian_++1.gr2", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(bone_type_from_name(c.name), c.number) << c.name;
  EXPECT_EQ(animation_file_path(7, 0), std::nullopt);
  EXPECT_EQ(animation_file_path(7, 1), "data/model/3dmob_bone/7_move.gr2");
  EXPECT_EQ(animation_file_path(7, 2), "data/model/3dmob_bone/7_attack.gr2");
  EXPECT_EQ(animation_file_path(7, 3), "data/model/3dmob_bone/7_dead.gr2");
  EXPECT_EQ(animation_file_path(12, 4), "data/model/3dmob_bone/12_damage.gr2");
  EXPECT_EQ(animation_file_path(7, 5), std::nullopt);
}

TEST(Gr2Curves, Evaluation) {
  struct Case {
    const char* name;
    Gr2Curve curve;
    std::size_t dimension;
    float time;
    std::optional<std::vector<float>> values;
  };
  const auto quadratic = curve(2, {0, 1, 2}, {0, 1, 4});
  const Case cases[] = {
      {"degree 1 is constant", curve(1, {0, 1}, {0, 10}), 1, 0.7f, std::vector<float>{0}},
      {"degree 1 later", curve(1, {0, 1}, {0, 10}), 1, 5.0f, std::vector<float>{0}},
      {"two knots are constant", curve(2, {0, 1}, {3, 4, 5, 6}), 2, 0.5f, std::vector<float>{3, 4}},
      {"quadratic", quadratic, 1, 1.5f, std::vector<float>{1.625f}},
      {"quadratic at a knot", quadratic, 1, 1.0f, std::vector<float>{0.5f}},
      {"after the knots, unclamped", quadratic, 1, 3.0f, std::vector<float>{12.5f}},
      {"before the knots, unclamped", quadratic, 1, -1.0f, std::vector<float>{8.5f}},
      {"components in order", curve(2, {0, 1, 2}, {0, 10, 1, 20, 4, 40}), 2, 1.5f,
       std::vector<float>{1.625f, 23.75f}},
      {"too few values", curve(0, {}, {1, 2}), 3, 0.0f, std::nullopt},
      {"too few for the span", curve(2, {0, 1, 2, 3}, {0, 1, 4}), 1, 2.5f, std::nullopt},
      {"short but enough for an early span", curve(2, {0, 1, 2, 3}, {0, 1, 4}), 1, 1.5f,
       std::vector<float>{1.25f}},
      {"equal knots give no ratio", curve(2, {0, 0, 0}, {1, 2, 3}), 1, 0.5f, std::vector<float>{1}},
      {"knots closer than 1e-12", curve(2, {0, 1e-13f, 2e-13f}, {1, 2, 3}), 1, 1.0f,
       std::vector<float>{1}},
  };
  for (const auto& c : cases) {
    const auto values = eval_scalars(c.curve, c.dimension, c.time);
    if (!c.values) {
      EXPECT_EQ(values, std::nullopt) << c.name;
      continue;
    }
    ASSERT_TRUE(values) << c.name;
    ASSERT_EQ(values->size(), c.values->size()) << c.name;
    for (std::size_t i = 0; i < values->size(); ++i) {
      EXPECT_FLOAT_EQ((*values)[i], (*c.values)[i]) << c.name;
    }
  }
}

TEST(Gr2Curves, TimeThatIsNotANumberReadsInsideTheCurve) {
  // It lands past every knot; the value is not a number either.
  const auto values = eval_scalars(curve(2, {0, 1, 2}, {0, 1, 4}), 1, kNan);
  ASSERT_TRUE(values);
  EXPECT_TRUE(std::isnan((*values)[0]));
}

TEST(Gr2Curves, TypedEvaluationAndFallbacks) {
  const Vec3 v_fallback{7, 8, 9};
  EXPECT_EQ(eval_vec3(curve(0, {}, {1, 2, 3, 4}), 0, v_fallback), (Vec3{1, 2, 3}));
  EXPECT_EQ(eval_vec3(curve(0, {}, {1, 2}), 0, v_fallback), v_fallback);

  const Quat q_fallback{0, 0, 0, 2};  // an unnormalised bind orientation stays as it is
  EXPECT_EQ(eval_quat(curve(0, {}, {0, 0, 3, 4}), 0, q_fallback), (Quat{0, 0, 0.6f, 0.8f}));
  EXPECT_EQ(eval_quat(curve(0, {}, {0, 0, 0}), 0, q_fallback), q_fallback);
  EXPECT_EQ(eval_quat(curve(0, {}, {0, 0, 0, 0}), 0, q_fallback), q_fallback);
  EXPECT_EQ(eval_quat(curve(0, {}, {kNan, 0, 0, 1}), 0, q_fallback), q_fallback);
  const float huge = std::numeric_limits<float>::max();
  EXPECT_EQ(eval_quat(curve(0, {}, {huge, huge, 0, 0}), 0, q_fallback), q_fallback);

  const Mat3 m_fallback = kIdentity3;
  EXPECT_EQ(eval_mat3(curve(0, {}, {1, 2, 3, 4, 5, 6, 7, 8, 9}), 0, m_fallback),
            (Mat3{1, 4, 7, 2, 5, 8, 3, 6, 9}));
  EXPECT_EQ(eval_mat3(curve(0, {}, {1, 2, 3}), 0, m_fallback), m_fallback);
}

TEST(Gr2Transforms, LocalMatrixIsRotationTimesScaleThenPosition) {
  // Rotation columns of an unnormalised (1, 0, 0, 1): (1, 0, 0), (0, -1, 2),
  // (0, -2, -1); scale/shear by columns (2, 0, 0), (5, 3, 0), (0, 0, 4).
  const Mat4 m = local_matrix({7, 8, 9}, {1, 0, 0, 1}, {2, 0, 0, 5, 3, 0, 0, 0, 4});
  EXPECT_EQ(m, (Mat4{2, 0, 0, 0, 5, -3, 6, 0, 0, -8, -4, 0, 7, 8, 9, 1}));
  const BindTransform bind{{0, 0, 0, 1}, {1, 2, 3}, kIdentity3};
  EXPECT_EQ(bind.matrix(), translation(1, 2, 3));
}

Gr2Bone bone(std::string name, std::int32_t parent, float y) {
  Gr2Bone b;
  b.name = std::move(name);
  b.parent_index = parent;
  b.transform.position = {0, y, 0};
  b.inverse_world_transform = kIdentity4;
  return b;
}

TEST(Gr2Skeleton, FromTheModelFile) {
  Gr2File file;
  Gr2Skeleton skeleton;
  skeleton.bones = {bone("root", -1, 0), bone("arm", 0, 2)};
  skeleton.bones[1].transform.scale_shear = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  skeleton.bones[1].transform.orientation = {0.5f, 0.5f, 0.5f, 0.5f};
  skeleton.bones[1].inverse_world_transform = translation(0, -2, 0);
  file.skeletons = {skeleton};
  Gr2Model model;
  model.skeleton = 0;
  model.initial_placement.position = {1, 2, 3};
  model.initial_placement.scale_shear = {1, 5, 0, 0, 1, 0, 0, 0, 1};  // rows
  Gr2Model no_skeleton;
  Gr2Model bad_skeleton;
  bad_skeleton.skeleton = 1;
  file.models = {model, no_skeleton, bad_skeleton};

  const auto pose = SkeletonPose::from_model(file, 0);
  ASSERT_TRUE(pose);
  EXPECT_EQ(pose->root_transform, kIdentity4);
  EXPECT_EQ(pose->bone_names, (std::vector<std::string>{"root", "arm"}));
  EXPECT_EQ(pose->parent_indices, (std::vector<std::int32_t>{-1, 0}));
  EXPECT_EQ(pose->bind_transforms[1],
            (BindTransform{{0.5f, 0.5f, 0.5f, 0.5f}, {0, 2, 0}, {1, 4, 7, 2, 5, 8, 3, 6, 9}}));
  EXPECT_EQ(pose->inverse_world_transforms[1], translation(0, -2, 0));
  EXPECT_EQ(SkeletonPose::from_model(file, 1), std::nullopt);
  EXPECT_EQ(SkeletonPose::from_model(file, 2), std::nullopt);
  EXPECT_EQ(SkeletonPose::from_model(file, 3), std::nullopt);

  EXPECT_EQ(SkeletonPose::initial_placement(file, 0),
            (Mat4{1, 0, 0, 0, 5, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1}));
  EXPECT_EQ(SkeletonPose::initial_placement(file, 3), std::nullopt);
}

TEST(Gr2Skeleton, PaletteReadsParentsInListOrder) {
  SkeletonPose pose;
  pose.root_transform = translation(100, 0, 0);
  pose.bone_names = {"a", "b", "c", "d"};
  // b hangs from c, which comes later: c is still the identity then. d's
  // parent does not exist: it hangs from the root.
  pose.parent_indices = {-1, 2, 0, 9};
  pose.bind_transforms.resize(4);
  pose.inverse_world_transforms = {kIdentity4, kIdentity4, translation(0, 0, -1), kIdentity4};
  const std::vector<Mat4> locals = {translation(1, 0, 0), translation(0, 1, 0),
                                    translation(0, 0, 1), translation(0, 0, 0)};
  const auto palette = pose.palette(locals);
  ASSERT_EQ(palette.size(), 4u);
  EXPECT_EQ(palette[0], translation(101, 0, 0));
  EXPECT_EQ(palette[1], translation(0, 1, 0));
  EXPECT_EQ(palette[2], translation(101, 0, 0));  // (101, 0, 1) less its inverse's 1
  EXPECT_EQ(palette[3], translation(100, 0, 0));
  // As many bones as both lists have.
  pose.inverse_world_transforms.resize(2);
  EXPECT_EQ(pose.palette(locals).size(), 2u);
  EXPECT_EQ(pose.palette(std::span(locals).first(1)).size(), 1u);
}

TEST(Gr2Animation, ClipSkipsTrackGroupsOutOfRange) {
  Gr2File file;
  file.track_groups.resize(2);
  file.track_groups[0].transform_tracks.resize(1);
  file.track_groups[0].transform_tracks[0].name = "a";
  file.track_groups[1].transform_tracks.resize(2);
  file.track_groups[1].transform_tracks[1].name = "c";
  file.animations.resize(1);
  file.animations[0].track_groups = {1, 7, 0};
  file.animations[0].duration = 2.5f;
  const auto clip = AnimationClip::from_gr2(file, 0);
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->duration, 2.5f);
  ASSERT_EQ(clip->tracks.size(), 3u);
  EXPECT_EQ(clip->tracks[1].name, "c");
  EXPECT_EQ(clip->tracks[2].name, "a");
  EXPECT_EQ(clip->track(""), &clip->tracks[0]);  // the first of that name
  EXPECT_FALSE(AnimationClip::from_gr2(file, 1));
}

TEST(Gr2Animation, ClipTimeBySlot) {
  struct Case {
    std::uint8_t slot;
    float duration;
    float elapsed;
    float time;
  };
  const Case cases[] = {
      {3, 2.0f, 5.0f, 2.0f - 0.0001f}, {1, 2.0f, 5.0f, 1.0f},   {0, 2.0f, 5.0f, 1.0f},
      {3, 2.0f, 0.5f, 0.5f},           {1, 2.0f, -0.5f, -0.5f}, {1, 2.0f, -2.5f, -0.5f},
      {1, 0.0f, 5.0f, 0.0f},           {3, -1.0f, 5.0f, 0.0f},  {1, kNan, 5.0f, 0.0f},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(clip_time(c.slot, c.duration, c.elapsed), c.time)
        << int{c.slot} << " " << c.duration << " " << c.elapsed;
  }
}

// A model file of three bones (root, spine on the root, head on the spine)
// and two animations: "walk" moves the spine along a quadratic curve and
// turns the head; "fall" moves the root and names a track group that does
// not exist.
Gr2File two_clip_model() {
  using namespace kelvanor::test_support::gr2_code;
  Gr2TreeWriter w;
  const auto words = kelvanor::test_support::gr2_words;
  const auto float_type = w.type({{kFloat, "Real32"}});
  const auto bone_type = w.type({{kText, "Name"},
                                 {kInt, "ParentIndex"},
                                 {kTransform, "Transform"},
                                 {kFloat, "InverseWorldTransform", 0, 16}});
  const auto skeleton_type = w.type({{kText, "Name"}, {kObjectArray, "Bones", bone_type}});
  const auto model_type = w.type(
      {{kText, "Name"}, {kReference, "Skeleton", skeleton_type}, {kTransform, "InitialPlacement"}});
  const auto curve_type = w.type({{kInt, "Degree"},
                                  {kObjectArray, "Knots", float_type},
                                  {kObjectArray, "Controls", float_type}});
  const auto track_type = w.type({{kText, "Name"},
                                  {kInline, "PositionCurve", curve_type},
                                  {kInline, "OrientationCurve", curve_type},
                                  {kInline, "ScaleShearCurve", curve_type}});
  const auto group_type = w.type({{kText, "Name"}, {kObjectArray, "TransformTracks", track_type}});
  const auto animation_type =
      w.type({{kText, "Name"}, {kFloat, "Duration"}, {kReferenceArray, "TrackGroups", group_type}});
  const auto root_type = w.type({{kReferenceArray, "Skeletons", skeleton_type},
                                 {kReferenceArray, "Models", model_type},
                                 {kReferenceArray, "TrackGroups", group_type},
                                 {kReferenceArray, "Animations", animation_type}});

  FixtureWriter bones;
  const auto put_bone = [&](std::string_view name, std::int32_t parent, float y) {
    bones.u32(w.text(name)).i32(parent);
    kelvanor::test_support::gr2_transform(bones, 0, y, 0);
    for (const float v : kIdentity4) bones.f32(v);
  };
  put_bone("root", 0, 0);  // names itself: a root
  put_bone("spine", 0, 1);
  put_bone("head", 1, 0.5f);
  const auto bone_list = w.put(bones);
  const auto skeleton = w.put(words({w.text("rig"), 3, bone_list}));
  FixtureWriter model;
  model.u32(w.text("guardian")).u32(skeleton);
  kelvanor::test_support::gr2_transform(model, 0, 0, 0);
  const auto model_object = w.put(model);

  const auto floats = [&](std::initializer_list<float> values) {
    FixtureWriter f;
    for (const float v : values) f.f32(v);
    return w.put(f);
  };
  const auto curve_fields = [&](FixtureWriter& track, std::int32_t degree,
                                std::initializer_list<float> knots,
                                std::initializer_list<float> controls) {
    track.i32(degree).i32(static_cast<std::int32_t>(knots.size()));
    track.u32(knots.size() == 0 ? 0 : floats(knots));
    track.i32(static_cast<std::int32_t>(controls.size())).u32(floats(controls));
  };
  const auto no_curve = [](FixtureWriter& track) { track.i32(0).i32(0).u32(0).i32(0).u32(0); };

  FixtureWriter walk_tracks;
  walk_tracks.u32(w.text("spine"));
  curve_fields(walk_tracks, 2, {0, 0.5f, 1}, {0, 1, 0, 0, 2, 0, 0, 4, 0});
  no_curve(walk_tracks);
  no_curve(walk_tracks);
  walk_tracks.u32(w.text("head"));
  no_curve(walk_tracks);
  curve_fields(walk_tracks, 0, {}, {0, 0, 1, 1});
  curve_fields(walk_tracks, 0, {}, {2, 0, 0, 0, 2, 0, 0, 0, 2});
  const auto walk_group = w.put(words({w.text("walk"), 2, w.put(walk_tracks)}));
  FixtureWriter fall_tracks;
  fall_tracks.u32(w.text("root"));
  curve_fields(fall_tracks, 0, {}, {5, 0, 0});
  no_curve(fall_tracks);
  no_curve(fall_tracks);
  const auto fall_group = w.put(words({w.text("fall"), 1, w.put(fall_tracks)}));

  FixtureWriter walk;
  walk.u32(w.text("walk")).f32(1.0f).i32(1).u32(w.put(words({walk_group})));
  const auto walk_animation = w.put(walk);
  FixtureWriter fall;
  fall.u32(w.text("fall")).f32(0.5f).i32(2).u32(w.put(words({fall_group, model_object})));
  const auto fall_animation = w.put(fall);
  const auto root = w.put(words({1, w.put(words({skeleton})), 1, w.put(words({model_object})), 2,
                                 w.put(words({walk_group, fall_group})), 2,
                                 w.put(words({walk_animation, fall_animation}))}));

  Gr2Container container;
  SectorInfo sector;
  sector.decompressed_size = static_cast<std::uint32_t>(w.data().size());
  container.data = w.data();
  container.sector_offsets = {0};
  container.sectors = {sector};
  container.type_offset = root_type;
  container.root_offset = root;
  container.version = 7;
  auto file = Gr2File::parse(container);
  EXPECT_TRUE(file) << file.error().debug();
  return file ? *file : Gr2File{};
}

TEST(Gr2Animation, PosesAModelFileWithTwoClips) {
  const auto file = two_clip_model();
  const auto skeleton = SkeletonPose::from_model(file, 0);
  ASSERT_TRUE(skeleton);
  ASSERT_EQ(skeleton->bone_names, (std::vector<std::string>{"root", "spine", "head"}));
  const auto walk = AnimationClip::from_gr2(file, 0);
  const auto fall = AnimationClip::from_gr2(file, 1);
  ASSERT_TRUE(walk);
  ASSERT_TRUE(fall);
  EXPECT_FALSE(AnimationClip::from_gr2(file, 2));
  EXPECT_EQ(walk->duration, 1.0f);
  ASSERT_EQ(walk->tracks.size(), 2u);
  EXPECT_EQ(walk->track("head"), &walk->tracks[1]);
  EXPECT_EQ(walk->track("root"), nullptr);
  EXPECT_EQ(walk->track("Head"), nullptr);
  ASSERT_EQ(fall->tracks.size(), 1u);  // the model named as a group is skipped

  auto asset = std::make_shared<Gr2Asset>();
  asset->skeleton = *skeleton;
  asset->clips[1] = walk;
  asset->clips[3] = fall;
  Gr2ModelInstance instance(asset);
  instance.slot = 1;
  instance.slot_start_time = 10.0f;

  // 0.25 s into the walk: the spine at 0.25 of its curve, y = 1.375. The
  // root has no track and keeps its bind pose; the head turns a quarter
  // around z (its orientation normalised) and doubles in size on top.
  const auto palette = instance.pose(10.25f);
  ASSERT_EQ(palette.size(), 3u);
  EXPECT_EQ(palette[0], kIdentity4);
  EXPECT_EQ(palette[1], translation(0, 1.375f, 0));
  expect_near(palette[2], {0, 2, 0, 0, -2, 0, 0, 0, 0, 0, 2, 0, 0, 1.875f, 0, 1});
  // A lap later the walk is in the same place, in the same buffer.
  const auto* buffer = palette.data();
  const auto again = instance.pose(11.25f);
  EXPECT_EQ(again.data(), buffer);
  EXPECT_EQ(again[1], translation(0, 1.375f, 0));

  // Falling: the root moves and the spine and head follow in their bind
  // pose; long after, the pose holds.
  instance.slot = 3;
  const auto fallen = instance.pose(50.0f);
  ASSERT_EQ(fallen.size(), 3u);
  EXPECT_EQ(fallen[0], translation(5, 0, 0));
  EXPECT_EQ(fallen[1], translation(5, 1, 0));
  EXPECT_EQ(fallen[2], translation(5, 1.5f, 0));
  EXPECT_EQ(std::vector<Mat4>(fallen.begin(), fallen.end()),
            skeleton->palette(std::vector<Mat4>{translation(5, 0, 0), translation(0, 1, 0),
                                                translation(0, 0.5f, 0)}));

  // A slot without a clip shows the bind pose.
  instance.slot = 2;
  const auto bind = instance.pose(50.0f);
  std::vector<Mat4> bind_locals;
  for (const auto& transform : skeleton->bind_transforms) bind_locals.push_back(transform.matrix());
  EXPECT_EQ(std::vector<Mat4>(bind.begin(), bind.end()), skeleton->palette(bind_locals));
  EXPECT_EQ(bind[2], translation(0, 1.5f, 0));
  EXPECT_TRUE(Gr2ModelInstance{}.pose(1.0f).empty());
}

TEST(Gr2Placement, WorldTransformOnTheMap) {
  MapCoordinates coordinates;
  coordinates.tile_size = 10;
  coordinates.cell_grid_width = 4;
  coordinates.cell_grid_height = 4;
  coordinates.ground_width = 2;
  coordinates.ground_height = 2;
  GatFile gat;
  gat.width = 4;
  gat.height = 4;
  gat.cells.resize(16);
  gat.cells[1 + 2 * 4].heights = {10, 20, 30, 40};

  const float c90 = std::cos(3.14159265358979323846f / 2);
  ASSERT_NE(c90, 0.0f);
  const auto ground = coordinates.cell_to_world(1.5f, 2.5f);
  // Direction 2: a quarter turn, so the stood-up model's axes are
  // (c90, 0, -1), (1, c90, c90) and (c90, -1, c90²).
  const auto placed = model_world_transform(1, 2, &gat, coordinates, 2);
  const float height = 0.5f * (0.5f * 10 + 0.5f * 20) + 0.5f * (0.5f * 30 + 0.5f * 40);
  const Mat4 expected = {c90, 0,  -1,        0, 1,        c90,    c90,      0,
                         c90, -1, c90 * c90, 0, ground.x, height, ground.z, 1};
  for (std::size_t i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(placed[i], expected[i]) << i;
  EXPECT_EQ(placed[13], 25.0f);

  // Off the grid, without a grid, and at a position that is not a number:
  // height 0.
  EXPECT_EQ(model_world_transform(-3, 2, &gat, coordinates, 2)[13], 0.0f);
  EXPECT_EQ(model_world_transform(4, 2, &gat, coordinates, 2)[13], 0.0f);
  EXPECT_EQ(model_world_transform(1, 2, nullptr, coordinates, 2)[13], 0.0f);
  EXPECT_EQ(model_world_transform(1, 1e30f, &gat, coordinates, 2)[13], 0.0f);
  // Direction 0 faces back: yaw π turns x to -x.
  const auto facing = model_world_transform(1, 2, nullptr, coordinates, 0);
  EXPECT_FLOAT_EQ(facing[0], -1.0f);
  EXPECT_NEAR(facing[2], 0.0f, 1e-6f);
}

}  // namespace
}  // namespace gr2_model_test
