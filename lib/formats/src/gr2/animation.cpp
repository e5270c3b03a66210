// Track groups (one transform track per animated bone, each with position,
// orientation and scale/shear curves) and the animations that play them.

#include "gr2/content_reader.hpp"

namespace kelvanor::formats::gr2::model {

FormatResult<std::vector<float>> parse_curve(ContentReader& reader, const Object& curve,
                                             std::string_view array_name) {
  return reader.float_list(curve, array_name);
}

FormatResult<Gr2Curve> parse_track_group(ContentReader& reader, const Object& track,
                                         std::string_view curve_name) {
  Gr2Curve curve;
  const auto field = track.find(curve_name);
  if (!field) return curve;
  // Curves are stored inline in the track.
  GR2_TRY_ASSIGN(const auto stored, reader.nav().object(field->type_ref, field->offset));
  curve.degree = reader.lenient_i32(stored, "Degree");
  GR2_TRY_ASSIGN(curve.knots, parse_curve(reader, stored, "Knots"));
  GR2_TRY_ASSIGN(curve.controls, parse_curve(reader, stored, "Controls"));
  return curve;
}

FormatResult<Gr2TrackGroup> read_track_group(ContentReader& reader, const Object& group) {
  Gr2TrackGroup out;
  GR2_TRY_ASSIGN(
      out.transform_tracks,
      reader.object_list<Gr2TransformTrack>(
          group, "TransformTracks", [&](const Object& track) -> FormatResult<Gr2TransformTrack> {
            Gr2TransformTrack t;
            t.name = reader.text(track, "Name");
            GR2_TRY_ASSIGN(t.position_curve, parse_track_group(reader, track, "PositionCurve"));
            GR2_TRY_ASSIGN(t.orientation_curve,
                           parse_track_group(reader, track, "OrientationCurve"));
            GR2_TRY_ASSIGN(t.scale_shear_curve,
                           parse_track_group(reader, track, "ScaleShearCurve"));
            return t;
          }));
  GR2_TRY_ASSIGN(out.initial_placement, reader.transform(group, "InitialPlacement"));
  out.name = reader.text(group, "Name");
  return out;
}

FormatResult<Gr2Animation> read_animation(ContentReader& reader, const Object& animation,
                                          std::vector<std::uint64_t>& track_group_offsets) {
  Gr2Animation out;
  if (const auto groups = animation.find("TrackGroups")) {
    GR2_TRY_ASSIGN(const auto refs, reader.reference_list(*groups));
    for (const auto ref : refs) {
      if (ref != 0) track_group_offsets.push_back(ref);
    }
  }
  out.name = reader.text(animation, "Name");
  out.duration = reader.lenient_f32(animation, "Duration");
  out.time_step = reader.lenient_f32(animation, "TimeStep");
  return out;
}

}  // namespace kelvanor::formats::gr2::model
