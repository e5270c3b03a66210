// The draw records effects hand the renderer each frame: how a record
// blends, and one record type per shape the renderer can draw.
//
// Positions are world units (y grows downwards, so a point lifted by h has
// y - h), colours RGBA in 0..1, angles radians unless a name says degrees.
// Texture names are static text naming a file of the effect texture folder
// ("a|b" tries a, then b); a name the renderer cannot find draws with its
// white fallback texture. Only `LineStrip`, `SplineStrip`, `WorldQuadOwned`
// and `ScreenMesh` own heap memory; the others are cheap to copy.
//
// Threads: plain values, built and read on the main thread.
// Failure: nothing here fails; degenerate shapes simply draw nothing.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kelvanor::effects {

using Float2 = std::array<float, 2>;
using Float3 = std::array<float, 3>;
using Float4 = std::array<float, 4>;
// Per corner: top-left, top-right, bottom-left, bottom-right for the
// camera-facing quads; in the order the corners go round for the others.
using CornerUvs = std::array<Float2, 4>;

// How a record is blended, which also picks its blend bucket.
struct DrawBlend {
  // Source alpha over the destination.
  struct Alpha {
    friend bool operator==(const Alpha&, const Alpha&) = default;
  };
  // As `Alpha`; world quads of this blend take the texture's alpha as it is
  // rather than shaped.
  struct AlphaPlain {
    friend bool operator==(const AlphaPlain&, const AlphaPlain&) = default;
  };
  // Source times its alpha added to the destination.
  struct Additive {
    friend bool operator==(const Additive&, const Additive&) = default;
  };
  // Additive, drawn after every other record.
  struct AdditiveLast {
    friend bool operator==(const AdditiveLast&, const AdditiveLast&) = default;
  };
  // Blend factor numbers: a `dst` of 6 (inverse source alpha) blends like
  // `Alpha`, any other like `Additive`; `src` is carried but not read.
  struct Factors {
    std::uint32_t src = 0;
    std::uint32_t dst = 0;
    friend bool operator==(const Factors&, const Factors&) = default;
  };

  // The alternative's index is the blend's mode number (0 to 4).
  std::variant<Alpha, AlphaPlain, Additive, AdditiveLast, Factors> value;

  constexpr DrawBlend() = default;
  // Converting, so that `draw.blend = DrawBlend::Additive{}` reads as it means.
  constexpr DrawBlend(Alpha v) : value(v) {}         // NOLINT(google-explicit-constructor)
  constexpr DrawBlend(AlphaPlain v) : value(v) {}    // NOLINT(google-explicit-constructor)
  constexpr DrawBlend(Additive v) : value(v) {}      // NOLINT(google-explicit-constructor)
  constexpr DrawBlend(AdditiveLast v) : value(v) {}  // NOLINT(google-explicit-constructor)
  constexpr DrawBlend(Factors v) : value(v) {}       // NOLINT(google-explicit-constructor)

  // 0 `Alpha`, 1 `AlphaPlain`, 2 `Additive`, 3 `AdditiveLast`, 4 `Factors`.
  [[nodiscard]] constexpr std::uint32_t mode() const {
    return static_cast<std::uint32_t>(value.index());
  }

  friend bool operator==(const DrawBlend&, const DrawBlend&) = default;
};

// A camera-facing textured quad whose depth sorts with the scene (taken a
// little nearer the camera than `position`).
struct Billboard {
  CornerUvs uv{};
  Float4 color{};
  std::string_view texture;
  float width = 0.0F;   // world units, scaled by the perspective at `position`
  float height = 0.0F;  // world units
  Float3 position{};
  float rotation = 0.0F;  // in the screen plane
  DrawBlend blend;
  friend bool operator==(const Billboard&, const Billboard&) = default;
};

// As `Billboard`, drawn at depth 0: in front of everything.
struct BillboardOnTop {
  CornerUvs uv{};
  Float4 color{};
  std::string_view texture;
  float width = 0.0F;
  float height = 0.0F;
  Float3 position{};
  float rotation = 0.0F;
  DrawBlend blend;
  friend bool operator==(const BillboardOnTop&, const BillboardOnTop&) = default;
};

// As `Billboard`, placed at `position` but depth-tested at `depth_anchor`
// (pulled a few near-plane distances towards the camera).
struct BillboardAnchored {
  CornerUvs uv{};
  Float4 color{};
  std::string_view texture;
  float width = 0.0F;
  float height = 0.0F;
  Float3 position{};
  Float3 depth_anchor{};  // the point whose depth and view z the quad takes
  float rotation = 0.0F;
  DrawBlend blend;
  friend bool operator==(const BillboardAnchored&, const BillboardAnchored&) = default;
};

// A camera-facing textured disc (centre uv (0.5, 0.5)), depth-tested.
struct BillboardDisc {
  Float4 color{};
  std::string_view texture;
  float radius = 0.0F;         // drawn as the disc's diameter, in world units
  float radius_copy = 0.0F;    // producers write the radius twice; never read
  Float3 position{};           // the centre
  std::uint32_t segments = 0;  // at least 8 are drawn
  float rotation = 0.0F;       // turns the rim, not the texture
  DrawBlend blend;
  friend bool operator==(const BillboardDisc&, const BillboardDisc&) = default;
};

// A camera-facing disc with the texture running from the centre (v 1) to
// the rim (v 0), drawn over everything.
struct BillboardFan {
  Float4 color{};
  std::string_view texture;
  Float3 position{};  // the centre
  float radius = 0.0F;
  std::uint32_t segments = 0;  // at least 8 are drawn
  float u_repeat = 0.0F;       // u span over the full turn
  DrawBlend blend;
  friend bool operator==(const BillboardFan&, const BillboardFan&) = default;
};

// A camera-facing ring band (v 0 outside, 1 inside), drawn over everything.
struct BillboardRing {
  Float4 color{};
  std::string_view texture;
  Float3 position{};           // the centre
  float radius = 0.0F;         // outer; 0 or less draws nothing
  float width = 0.0F;          // band thickness: inner radius max(radius - width, 0)
  std::uint32_t segments = 0;  // at least 8 are drawn
  float u_repeat = 0.0F;       // u span over the full turn
  DrawBlend blend;
  friend bool operator==(const BillboardRing&, const BillboardRing&) = default;
};

// A flat ring band or disc segment in the world (v 0 outside, 1 inside).
struct GroundDisc {
  Float4 color{};
  std::string_view texture;
  Float3 center{};
  float radius = 0.0F;       // outer; 0 or less draws nothing
  float width = 0.0F;        // band thickness: inner radius max(radius - width, 0)
  float u_phase = 0.0F;      // texture rotation: u starts at u_phase / 2π
  float arc_degrees = 0.0F;  // sweep, clamped to 0..360; 0 draws nothing
  float u_repeat = 0.0F;     // texture repeats per full turn
  float tilt = 0.0F;         // out of the horizontal plane
  float yaw = 0.0F;          // about the vertical axis
  DrawBlend blend;
  std::uint8_t bucket_flag = 0;  // 1 turns the depth test off
  friend bool operator==(const GroundDisc&, const GroundDisc&) = default;
};

// A truncated-cone wall, partial or full, with a waving top rim.
struct Frustum {
  Float4 color{};  // alpha: of the top edge, times the edge fade
  std::string_view texture;
  float u_offset = 0.0F;
  float v_offset = 0.0F;  // v = v_offset at the top, v_offset + 1 at the bottom
  Float3 position{};      // centre of the bottom circle
  float bottom_radius = 0.0F;
  float top_radius = 0.0F;     // both radii 0 or less draw nothing
  float height = 0.0F;         // 0 draws nothing
  std::uint32_t segments = 0;  // at least 3 are drawn
  float arc_degrees = 0.0F;    // sweep, clamped to 0..360
  float start_angle = 0.0F;
  float u_scale = 0.0F;  // u = u_offset + u_scale × i / segments
  float wave_amplitude = 0.0F;
  float wave_frequency = 0.0F;
  float wave_phase = 0.0F;
  float tilt_x = 0.0F;     // tilt about the base's own horizontal axis
  float tilt_z = 0.0F;     // then the direction about the vertical axis
  float top_alpha = 0.0F;  // multiplies the bottom edge's alpha
  DrawBlend blend;
  // 0: the rim waves by sin(angle × frequency + phase) × amplitude; 1: by
  // sin(angle / 2) × amplitude; other: the slant grows by the amplitude
  // and bulges by sin(π × i / segments).
  std::uint8_t wave_mode = 0;
  bool fade_edge_on = false;  // fades the wall where it is seen edge-on
  friend bool operator==(const Frustum&, const Frustum&) = default;
};

// A four-sided pyramid from a square base to its apex.
struct QuadHorn {
  Float4 color{};
  std::string_view texture;
  Float3 position{};               // centre of the base
  float half_width = 0.0F;         // 0 or less draws nothing
  float height = 0.0F;             // 0 draws nothing
  float elevation_degrees = 0.0F;  // 90 stands the horn upright, 0 lays it along +z
  float heading_degrees = 0.0F;    // then about the vertical axis
  DrawBlend blend;
  friend bool operator==(const QuadHorn&, const QuadHorn&) = default;
};

// A latitude-longitude sphere or sphere segment.
struct Sphere {
  Float4 color{};
  std::string_view texture;
  float u_scale = 0.0F;  // u across the longitude range
  float v_scale = 0.0F;  // v from the bottom pole to the top pole
  Float3 center{};
  float radius = 0.0F;       // 0 or less draws nothing
  std::uint32_t rings = 0;   // at least 2 are drawn
  std::uint32_t slices = 0;  // at least 3 are drawn
  float start_angle = 0.0F;  // longitude start
  float sweep = 0.0F;        // longitude range
  DrawBlend blend;
  std::uint8_t bucket_flag = 0;  // 1 turns the depth test off
  friend bool operator==(const Sphere&, const Sphere&) = default;
};

// A tilted cylinder or cone wall, the texture repeating every 4 segments.
struct Cylinder {
  Float4 color{};  // alpha: of the top edge
  std::string_view texture;
  float u_offset = 0.0F;
  float v_offset = 0.0F;  // v = v_offset at the top, v_offset + 1 at the bottom
  Float3 position{};      // bottom centre
  float bottom_radius = 0.0F;
  float top_radius = 0.0F;     // both radii 0 or less draw nothing
  float height = 0.0F;         // 0 draws nothing
  std::uint32_t segments = 0;  // at least 3 are drawn
  float start_angle = 0.0F;
  float tilt_x = 0.0F;     // tilt about the base's own horizontal axis
  float tilt_z = 0.0F;     // then the direction about the vertical axis
  float top_alpha = 0.0F;  // the bottom edge's alpha
  DrawBlend blend;
  friend bool operator==(const Cylinder&, const Cylinder&) = default;
};

// A ring of wall segments, each with its own height.
struct RadialRing {
  Float4 color{};
  std::string_view texture;
  Float3 center{};
  float radius = 0.0F;  // 0 or less draws nothing
  float tilt = 0.0F;    // of the wall from the ground: π/2 upright, 0 flat outwards
  float start_angle = 0.0F;
  float sweep = 0.0F;                      // 0 means a full, closed turn
  std::uint32_t segments = 0;              // 0 draws nothing
  float height = 0.0F;                     // scales every height of the profile
  std::array<float, 21> height_profile{};  // segment k: profile[k mod 21] × height
  DrawBlend blend;
  friend bool operator==(const RadialRing&, const RadialRing&) = default;
};

// A textured ribbon along points, turned to face the camera.
struct LineStrip {
  std::vector<Float3> points;  // fewer than 2 draw nothing
  // One per point; the last is reused past its end. None: `color` throughout.
  std::optional<std::vector<Float4>> point_colors;
  std::string_view texture;
  Float4 color{};
  DrawBlend blend;
  float uv_scale = 0.0F;        // texture coordinate per world unit along the strip
  float width = 0.0F;           // half the ribbon's width; 0 or less draws nothing
  std::uint8_t uv_along_v = 0;  // 0: v runs along and u across; otherwise u along, v across
  friend bool operator==(const LineStrip&, const LineStrip&) = default;
};

// A ribbon along a Catmull-Rom curve through the points, drawn like a
// `LineStrip` with uv scale 1 and no point colours.
struct SplineStrip {
  std::vector<Float3> points;  // control points, passed through
  std::string_view texture;
  Float4 color{};
  DrawBlend blend;
  std::uint32_t segments = 0;  // samples over the whole curve
  float width = 0.0F;          // half the ribbon's width; 0 or less draws nothing
  friend bool operator==(const SplineStrip&, const SplineStrip&) = default;
};

// One frame of an effect sprite (SPR and ACT), drawn by the sprite renderer.
struct SpriteParticle {
  std::uint32_t aim = 0;  // 1 turns the sprite toward the screen point of `aim_target`
  Float3 aim_target{};
  std::string_view sprite;   // sprite path
  std::uint64_t action = 0;  // modulo the sprite's action count
  std::uint64_t frame = 0;   // modulo the action's frame count
  Float4 color{};            // multiplies the frame's colours
  DrawBlend blend;
  Float3 position{};
  float scale = 0.0F;
  std::uint8_t bucket_flag = 0;  // 1 turns the depth test off
  friend bool operator==(const SpriteParticle&, const SpriteParticle&) = default;
};

// A quad with four free world corners, drawn as triangles (0, 1, 2) and
// (0, 2, 3) and sorted by the mean of its corners.
struct WorldQuad {
  std::string_view texture;
  std::array<Float3, 4> corners{};  // going round the quad
  CornerUvs uv{};                   // one per corner
  Float4 color{};
  DrawBlend blend;               // `AlphaPlain` takes the texture's alpha as it is
  std::uint8_t bucket_flag = 0;  // 1 turns the depth test off
  friend bool operator==(const WorldQuad&, const WorldQuad&) = default;
};

// As `WorldQuad`, for texture names made at run time (or texture-cache
// keys).
struct WorldQuadOwned {
  std::string texture;
  std::array<Float3, 4> corners{};
  CornerUvs uv{};
  Float4 color{};
  DrawBlend blend;
  std::uint8_t bucket_flag = 0;
  friend bool operator==(const WorldQuadOwned&, const WorldQuadOwned&) = default;
};

// A textured rectangle about `center`: flat, flat and turned, or upright.
struct Texture3D {
  // 0 flat and axis-aligned; 1 flat, turned by `angle` about the vertical;
  // any other value upright, its width along the angle's direction.
  std::uint32_t orientation = 0;
  float angle = 0.0F;
  std::string_view texture;
  float half_width = 0.0F;
  float half_height = 0.0F;
  CornerUvs uv{};  // in the order the corners go round
  Float4 color{};
  DrawBlend blend;
  Float3 center{};
  friend bool operator==(const Texture3D&, const Texture3D&) = default;
};

// A quad given straight in clip coordinates, drawn over everything.
struct ScreenQuad {
  std::string_view texture;
  Float4 color{};
  std::array<Float2, 4> corners{};  // clip coordinates, drawn as (0, 1, 2), (0, 2, 3)
  CornerUvs uv{};
  DrawBlend blend;
  friend bool operator==(const ScreenQuad&, const ScreenQuad&) = default;
};

struct ScreenMeshVertex {
  Float2 position{};  // clip coordinates
  Float4 color{};
  friend bool operator==(const ScreenMeshVertex&, const ScreenMeshVertex&) = default;
};

// A coloured triangle list in clip coordinates, drawn over everything.
struct ScreenMesh {
  std::vector<ScreenMeshVertex> vertices;
  std::vector<std::uint32_t> indices;  // into `vertices`; a bad index drops the mesh
  std::string_view texture;            // sampled at its centre
  DrawBlend blend;
  friend bool operator==(const ScreenMesh&, const ScreenMesh&) = default;
};

// One draw record of an effect. The renderer matches the alternatives by
// type, never by index.
using EffectPrimitiveDraw =
    std::variant<Billboard, BillboardOnTop, BillboardAnchored, BillboardDisc, BillboardFan,
                 BillboardRing, GroundDisc, Frustum, QuadHorn, Sphere, Cylinder, RadialRing,
                 LineStrip, SplineStrip, SpriteParticle, WorldQuad, WorldQuadOwned, Texture3D,
                 ScreenQuad, ScreenMesh>;

}  // namespace kelvanor::effects
