#include "frame_steps.hpp"
#include "quad_uv.hpp"

#include <kelvanor/effects/random.hpp>
#include "kinds/bottom_song.hpp"

#include <algorithm>
#include <array>

namespace kelvanor::effects {

using models::enums::EffectId;

namespace bottom_song {

namespace {

constexpr Float3 song_rgb(float r, float g, float b) {
  return {r / 255.0F, g / 255.0F, b / 255.0F};
}

constexpr Float3 kSongBlue = song_rgb(130, 130, 250);
constexpr Float3 kSongWhite = song_rgb(255, 255, 255);

constexpr std::array<std::string_view, 1> kSongZz{"zz.bmp"};
constexpr std::array<std::string_view, 1> kSongPocket{"pocket.bmp"};
constexpr std::array<std::string_view, 2> kSongMelodies{"melody_a.bmp", "melody_b.bmp"};
constexpr std::array<std::string_view, 1> kSongTwirl{"twirl.bmp"};
constexpr std::array<std::string_view, 3> kSongGemstones{"data/sprite/아이템/옐로우젬스톤",
                                                         "data/sprite/아이템/레드젬스톤",
                                                         "data/sprite/아이템/블루젬스톤"};
constexpr std::array<std::string_view, 1> kSongMelodyB{"melody_b.bmp"};
constexpr std::array<std::string_view, 8> kSongSpells{
    "spell_01.bmp", "spell_02.bmp", "spell_03.bmp", "spell_04.bmp",
    "spell_05.bmp", "spell_06.bmp", "spell_07.bmp", "spell_08.bmp"};
constexpr std::array<std::string_view, 1> kSongApple{"idun_apple.bmp"};
constexpr std::array<std::string_view, 1> kSongMelodyA{"melody_a.bmp"};
constexpr std::array<std::string_view, 1> kSongKiss{"kiss.bmp"};
constexpr std::array<std::string_view, 1> kSongCross{"cross_old.bmp"};
constexpr std::array<std::string_view, 1> kSongCurse{"curse.bmp"};

// textures, sprites, size, colour, x offset, blend, count, spin
const BottomSongStyle kSongLullaby{kSongZz, {},   5.0F, kSongBlue, 0.0F, DrawBlend::Additive{},
                                   1,       false};
const BottomSongStyle kSongRichmankim{
    kSongPocket, {}, 3.0F, song_rgb(200, 200, 100), 0.0F, DrawBlend::Additive{}, 1, false};
const BottomSongStyle kSongDrumbattlefield{kSongMelodies,         {}, 3.0F, kSongBlue, 0.0F,
                                           DrawBlend::Additive{}, 4,  false};
const BottomSongStyle kSongRingnibelungen{
    kSongTwirl, {}, 3.0F, kSongWhite, 0.0F, DrawBlend::Additive{}, 1, true};
const BottomSongStyle kSongIntoabyss{{},   kSongGemstones,     3.0F, kSongWhite,
                                     0.0F, DrawBlend::Alpha{}, 1,    false};
const BottomSongStyle kSongWhistle{kSongMelodyB,          {}, 3.0F, kSongBlue, 0.0F,
                                   DrawBlend::Additive{}, 1,  false};
const BottomSongStyle kSongPoembragi{kSongSpells,           {}, 3.0F, kSongBlue, 0.0F,
                                     DrawBlend::Additive{}, 1,  false};
const BottomSongStyle kSongAppleidun{kSongApple,         {}, 8.0F, kSongWhite, 0.0F,
                                     DrawBlend::Alpha{}, 1,  false};
const BottomSongStyle kSongHumming{kSongMelodyA,          {}, 3.0F, kSongBlue, 0.0F,
                                   DrawBlend::Additive{}, 1,  false};
const BottomSongStyle kSongFortunekiss{
    kSongKiss, {}, 15.0F, kSongBlue, 4.0F, DrawBlend::Additive{}, 1, false};
const BottomSongStyle kSongGospel{kSongCross, {},   1.5F, kSongWhite, 0.0F, DrawBlend::Additive{},
                                  1,          false};
const BottomSongStyle kSongEvilland{kSongCurse,         {}, 8.0F, kSongWhite, 0.0F,
                                    DrawBlend::Alpha{}, 1,  false};

}  // namespace

const BottomSongStyle* style(EffectId id) {
  switch (id) {
    case EffectId::BottomLullaby:
      return &kSongLullaby;
    case EffectId::BottomRichmankim:
      return &kSongRichmankim;
    case EffectId::BottomDrumbattlefield:
      return &kSongDrumbattlefield;
    case EffectId::BottomRingnibelungen:
      return &kSongRingnibelungen;
    case EffectId::BottomIntoabyss:
      return &kSongIntoabyss;
    case EffectId::BottomWhistle:
      return &kSongWhistle;
    case EffectId::BottomPoembragi:
      return &kSongPoembragi;
    case EffectId::BottomAppleidun:
      return &kSongAppleidun;
    case EffectId::BottomHumming:
      return &kSongHumming;
    case EffectId::BottomFortunekiss:
      return &kSongFortunekiss;
    case EffectId::BottomGospel:
      return &kSongGospel;
    case EffectId::BottomEvilland:
      return &kSongEvilland;
    default:
      return nullptr;
  }
}

}  // namespace bottom_song

namespace {

constexpr std::string_view kSongFallbackTexture = "alpha_center.tga";
constexpr float kSongHover = 6.0F;  // the notes bob this far above the origin
constexpr float kSongBob = 3.0F;
constexpr float kSongDiagonal = 1.4142135F;

}  // namespace

BottomSongEffect::BottomSongEffect(Float3 position, const BottomSongStyle& style)
    : texture_(kSongFallbackTexture), style_(style), position_(position) {
  const std::uint64_t hash = position_hash(position);
  if (!style.sprites.empty()) sprite_ = style.sprites[hash % style.sprites.size()];
  if (!style.textures.empty()) texture_ = style.textures[hash % style.textures.size()];
  phase_ = static_cast<std::int32_t>(hash % 360U);
}

bool BottomSongEffect::update(const FrameContext& context) {
  elapsed_ += context.dt;
  return false;
}

void BottomSongEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  const float f = elapsed_ * 60.0F;
  const Float3 at{position_[0] + style_.x_offset,
                  position_[1] - kSongHover + kSongBob * sin_deg(static_cast<float>(phase_) + f),
                  position_[2]};
  const float pulse = 1.0F + 0.05F * sin_deg(5.0F * f);
  const float fade = std::clamp(2.0F * elapsed_, 0.0F, 1.0F);
  const Float3& rgb = style_.color;

  if (sprite_) {
    SpriteParticle sprite;
    sprite.sprite = *sprite_;
    sprite.color = {rgb[0], rgb[1], rgb[2], fade * 200.0F / 255.0F};
    sprite.blend = style_.blend;
    sprite.position = at;
    sprite.scale = pulse;
    list.push(sprite);
    return;
  }
  // Largest and faintest first; a count of 0 still draws the smallest.
  const int largest = std::max(static_cast<int>(style_.count) - 1, 0);
  for (int n = largest; n >= 0; --n) {
    const float step = static_cast<float>(n);
    Billboard note;
    note.uv = kWholeTextureUvs;
    note.color = {rgb[0], rgb[1], rgb[2], std::max(200.0F - 50.0F * step, 0.0F) / 255.0F * fade};
    note.texture = texture_;
    note.width = (0.5F * step + style_.size) * pulse * kSongDiagonal;
    note.height = note.width;
    note.position = at;
    note.rotation = style_.spin ? f * 10.0F * kDegreesToRadians : 0.0F;
    note.blend = style_.blend;
    list.push(note);
  }
}

}  // namespace kelvanor::effects
