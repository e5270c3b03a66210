// Steps one effect kind the way the effect runtime does, one frame per `dt`,
// and records what each frame produced: the finish answer, the draws, the
// requests handed out and the body answers. Test-only; main thread.
#pragma once

#include <kelvanor/effects/effect.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace kelvanor::effects::harness {

struct EffectFrameRecord {
  bool finished = false;
  EffectDrawList draws;
  // Requests, taken once per frame in the runtime's order.
  std::optional<CameraShake> camera_shake;
  std::optional<std::string> sfx;
  std::optional<NumberRequest> number;
  std::optional<BodyAction> body_action;
  // Answers about the carrying unit and the effect's animation file.
  std::optional<std::string> str_overlay;
  std::optional<std::array<std::uint8_t, 3>> body_tint;
  bool body_additive = false;
  std::optional<std::array<float, 4>> body_edge_jitter;
  std::uint8_t body_weapon_light = 0;
  std::optional<AfterimageParams> body_afterimage;
  std::optional<float> body_yaw;
  std::optional<float> body_scale;
  std::optional<BodyVertical> body_vertical;
  std::optional<float> body_angle;
  std::optional<std::vector<BodyCopy>> body_copies;
};

struct EffectRunOptions {
  EffectView view;
  std::optional<float> owner_facing;
};

// One record per `dt`. Frames go on after the effect answers finished, so a
// test can see that the answer holds.
inline std::vector<EffectFrameRecord> run_effect_frames(Effect& effect,
                                                        const std::vector<float>& dts,
                                                        const EffectRunOptions& options = {}) {
  std::vector<EffectFrameRecord> frames;
  frames.reserve(dts.size());
  for (const float dt : dts) {
    EffectFrameRecord frame;
    FrameContext context;
    context.owner_facing = options.owner_facing;
    context.dt = dt;
    frame.finished = effect.update(context);
    frame.camera_shake = effect.take_camera_shake();
    frame.sfx = effect.take_sfx_request();
    frame.number = effect.take_number_request();
    frame.body_action = effect.take_body_action();
    effect.collect_draws(frame.draws, options.view);
    frame.str_overlay = effect.str_overlay();
    frame.body_tint = effect.body_tint();
    frame.body_additive = effect.body_additive();
    frame.body_edge_jitter = effect.body_edge_jitter();
    frame.body_weapon_light = effect.body_weapon_light();
    frame.body_afterimage = effect.body_afterimage();
    frame.body_yaw = effect.body_yaw();
    frame.body_scale = effect.body_scale();
    frame.body_vertical = effect.body_vertical();
    frame.body_angle = effect.body_angle();
    frame.body_copies = effect.body_copies();
    frames.push_back(std::move(frame));
  }
  return frames;
}

// The context of one frame of `dt` seconds, for tests that call `update`
// themselves.
inline FrameContext frame_context(float dt) {
  FrameContext context;
  context.dt = dt;
  return context;
}

// `count` frames of `dt` seconds each.
inline std::vector<float> repeated_dt(std::size_t count, float dt = 1.0F / 60.0F) {
  return std::vector<float>(count, dt);
}

// What one `collect_draws` puts in front of the units, of one shape only.
template <class T>
std::vector<T> draws_of(const Effect& effect, const EffectView& view = {}) {
  EffectDrawList list;
  effect.collect_draws(list, view);
  std::vector<T> out;
  for (const auto& draw : list.front) {
    if (const auto* d = std::get_if<T>(&draw)) out.push_back(*d);
  }
  return out;
}

// The index of the first frame that answered finished, if any.
inline std::optional<std::size_t> first_finished_frame(
    const std::vector<EffectFrameRecord>& frames) {
  for (std::size_t i = 0; i < frames.size(); ++i) {
    if (frames[i].finished) return i;
  }
  return std::nullopt;
}

// What a unit's drawing makes of the body answers of all its effects, in
// holding order (oldest first): the last tint wins, additive when any says
// so, edge offsets summed, the last non-zero weapon light, the newest
// after-image, yaw, lift and angle summed, scale, alpha and squash
// multiplied, copies concatenated.
struct FoldedBody {
  std::optional<std::array<std::uint8_t, 3>> tint;
  bool additive = false;
  std::optional<std::array<float, 4>> edge_jitter;
  std::uint8_t weapon_light = 0;
  std::optional<AfterimageParams> afterimage;
  std::optional<float> yaw;
  float scale = 1.0F;
  std::optional<BodyVertical> vertical;
  std::optional<float> angle;
  std::vector<BodyCopy> copies;
};

inline FoldedBody fold_body_answers(const std::vector<const Effect*>& effects) {
  FoldedBody folded;
  const auto add = [](std::optional<float>& sum, std::optional<float> value) {
    if (value) sum = sum.value_or(0.0F) + *value;
  };
  for (const Effect* effect : effects) {
    if (auto tint = effect->body_tint()) folded.tint = tint;
    folded.additive = folded.additive || effect->body_additive();
    if (auto jitter = effect->body_edge_jitter()) {
      auto sum = folded.edge_jitter.value_or(std::array<float, 4>{});
      for (std::size_t i = 0; i < 4; ++i) sum[i] += (*jitter)[i];
      folded.edge_jitter = sum;
    }
    if (const std::uint8_t light = effect->body_weapon_light(); light != 0) {
      folded.weapon_light = light;
    }
    if (auto afterimage = effect->body_afterimage()) folded.afterimage = afterimage;
    add(folded.yaw, effect->body_yaw());
    if (auto scale = effect->body_scale()) folded.scale *= *scale;
    if (auto vertical = effect->body_vertical()) {
      BodyVertical sum = folded.vertical.value_or(BodyVertical{});
      sum.lift += vertical->lift;
      sum.alpha *= vertical->alpha;
      sum.squash *= vertical->squash;
      folded.vertical = sum;
    }
    add(folded.angle, effect->body_angle());
    if (auto copies = effect->body_copies()) {
      folded.copies.insert(folded.copies.end(), copies->begin(), copies->end());
    }
  }
  return folded;
}

}  // namespace kelvanor::effects::harness
