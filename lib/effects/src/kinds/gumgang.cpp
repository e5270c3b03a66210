#include "kinds/gumgang.hpp"
#include <kelvanor/common/numeric.hpp>
#include <kelvanor/effects/random.hpp>

#include <algorithm>
#include <cmath>

namespace kelvanor::effects {

namespace {

using models::enums::EffectId;

constexpr float kFlameTurn = 6.2831855F;

constexpr std::array<GumGangPiece, 1> kBlueFlame{
    {{1.0F, {100.0F / 255.0F, 100.0F / 255.0F, 1.0F}}}};
constexpr std::array<GumGangPiece, 1> kRedNpcFlame{
    {{1.0F, {1.0F, 20.0F / 255.0F, 20.0F / 255.0F}}}};
constexpr std::array<GumGangPiece, 3> kDoubleRed{{{1.0F, {1.0F, 100.0F / 255.0F, 100.0F / 255.0F}},
                                                  {1.2F, {120.0F / 255.0F, 0.0F, 0.0F}},
                                                  {2.0F, {120.0F / 255.0F, 0.0F, 0.0F}}}};
constexpr std::array<GumGangPiece, 3> kDoubleGrey{
    {{1.0F, {90.0F / 255.0F, 90.0F / 255.0F, 80.0F / 255.0F}},
     {1.2F, {60.0F / 255.0F, 60.0F / 255.0F, 50.0F / 255.0F}},
     {2.0F, {30.0F / 255.0F, 30.0F / 255.0F, 20.0F / 255.0F}}}};
constexpr std::array<GumGangPiece, 3> kDoubleBlue{{{1.0F, {100.0F / 255.0F, 100.0F / 255.0F, 1.0F}},
                                                   {1.2F, {0.0F, 0.0F, 120.0F / 255.0F}},
                                                   {2.0F, {0.0F, 0.0F, 120.0F / 255.0F}}}};
constexpr std::array<float, 4> kSingleAlphas{70.0F, 130.0F, 190.0F, 250.0F};
constexpr std::array<float, 4> kDoubleAlphas{40.0F, 80.0F, 120.0F, 160.0F};

const GumGangParams kGumGang{std::nullopt, kBlueFlame, kSingleAlphas, 3.5F, 1};
const GumGangParams kSteelBody{std::nullopt, kBlueFlame, kSingleAlphas, 3.5F, 4};
const GumGangParams kGumGangNpc{1500U, kRedNpcFlame, kSingleAlphas, 3.5F, 2};
const GumGangParams kDoubleGumGang{std::nullopt, kDoubleRed, kDoubleAlphas, 2.0F, 2};
const GumGangParams kDoubleGumGang2{std::nullopt, kDoubleGrey, kDoubleAlphas, 2.0F, 2};
const GumGangParams kDoubleGumGang3{std::nullopt, kDoubleBlue, kDoubleAlphas, 2.0F, 2};

std::uint64_t flame_texture(std::uint32_t seed) {
  return std::min<std::uint64_t>(common::saturating_cast<std::uint64_t>(lcg_unit(seed) * 5.0F), 4U);
}

constexpr std::array<std::string_view, 5> kFlameTextures{"super1.bmp", "super2.bmp", "super3.bmp",
                                                         "super4.bmp", "super5.bmp"};

}  // namespace

const GumGangParams* gumgang_params(EffectId id) {
  switch (id) {
    case EffectId::Gumgang:
      return &kGumGang;
    case EffectId::Steelbody:
      return &kSteelBody;
    case EffectId::Gumgangnpc:
      return &kGumGangNpc;
    case EffectId::Doublegumgang:
      return &kDoubleGumGang;
    case EffectId::Doublegumgang2:
      return &kDoubleGumGang2;
    case EffectId::Doublegumgang3:
      return &kDoubleGumGang3;
    default:
      return nullptr;
  }
}

GumGangEffect::GumGangEffect(Float3 origin, const GumGangParams& params)
    : params_(params), position_(origin) {
  const std::uint32_t n = 4U * params.count;
  flames_.reserve(n);
  for (std::uint32_t k = 0; k < n; ++k) {
    const std::uint32_t a = 0x3F990996U - k * 0x0C7C41FBU;
    const std::uint32_t b = 0x42D0D7C4U + k * 0x0596B3FDU;
    const std::uint32_t c = 0xE9260053U - k * 0x17ED0E27U;
    gumgang::Flame flame;
    flame.texture = flame_texture(a);
    flame.seed = a;
    flame.age = 10.0F;
    flame.alpha = params.start_alphas[k % 4U];
    flame.angle = lcg_unit(b) * kFlameTurn;
    flame.height = -(lcg_unit(c) * 8.0F + 3.0F);
    flames_.push_back(flame);
  }
}

bool GumGangEffect::update(const FrameContext& context) {
  const float f = context.dt * 60.0F;
  elapsed_ += f;
  for (gumgang::Flame& flame : flames_) {
    flame.age += f;
    if (flame.age < 10.0F) {
      flame.alpha += 25.0F * f;
      continue;
    }
    flame.alpha -= 12.0F * f;
    if (flame.alpha < 12.0F) {
      const std::uint32_t s = flame.seed;
      flame.age = 0.0F;
      flame.alpha = 0.0F;
      flame.angle = lcg_unit(lcg_step(s)) * kFlameTurn;
      flame.height = -(lcg_unit(lcg_step2(s)) * 8.0F + 3.0F);
      flame.seed = lcg_step3(s);
      flame.texture = flame_texture(flame.seed);
    }
  }
  return params_.life_ms && elapsed_ >= static_cast<float>(*params_.life_ms) / 1000.0F * 60.0F;
}

void GumGangEffect::collect_draws(EffectDrawList& list, const EffectView& view) const {
  const float b = std::clamp(elapsed_ * 0.0625F, 0.0F, 1.0F);
  const Float3 d{view.target[0] - view.eye[0], view.target[1] - view.eye[1],
                 view.target[2] - view.eye[2]};
  const float u0 = view.up[1] * d[0] - view.up[0] * d[1];
  const float u1 = view.up[2] * d[1] - view.up[1] * d[2];
  for (const gumgang::Flame& flame : flames_) {
    const float w = std::clamp(flame.alpha / 255.0F, 0.0F, 1.0F) * b;
    if (w < 0.003921569F) continue;
    const bool mirror = (flame.texture == 0U || flame.texture == 2U) !=
                        (std::sin(flame.angle) * u0 + std::cos(flame.angle) * u1 > 0.0F);
    for (const GumGangPiece& piece : params_.pieces) {
      Billboard board;
      board.uv = mirror ? CornerUvs{Float2{0.0F, 0.0F}, Float2{1.0F, 0.0F}, Float2{0.0F, 1.0F},
                                    Float2{1.0F, 1.0F}}
                        : CornerUvs{Float2{1.0F, 0.0F}, Float2{0.0F, 0.0F}, Float2{1.0F, 1.0F},
                                    Float2{0.0F, 1.0F}};
      board.color = {piece.color[0], piece.color[1], piece.color[2], w};
      board.texture = kFlameTextures[std::min<std::uint64_t>(flame.texture, 4U)];
      board.width = piece.size_factor * params_.scale * 1.4142135F * 0.7F;
      board.height = board.width;
      board.position = {position_[0] + 2.8F * std::cos(flame.angle),
                        position_[1] + 0.7F * flame.height,
                        position_[2] + 2.8F * std::sin(flame.angle)};
      board.blend = DrawBlend::Additive{};
      list.push(board);
    }
  }
}

}  // namespace kelvanor::effects
