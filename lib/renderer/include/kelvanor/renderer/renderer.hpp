// The one object the client draws through: it owns the render device and
// every GPU resource of the world, the interface pass and the sprite and
// effect renderers, and turns one `FrameInputs` record per frame into that
// frame's passes: the world (main pass, effects, sprites, water, front
// effects) in a first submission, the interface in a second.
//
// Threads: main thread only.
// Failure: `create` fails only when the device cannot be made (no window,
// no GL 4.5); a frame on a zero-sized surface draws nothing; `load_map`
// refuses a ground whose cell list is short and keeps the previous map;
// textures that cannot be loaded are logged and left out.
#pragma once

#include <kelvanor/common/reported_once.hpp>
#include <kelvanor/effects/effect.hpp>
#include <kelvanor/formats/fog_table.hpp>
#include <kelvanor/formats/gnd.hpp>
#include <kelvanor/formats/grf.hpp>
#include <kelvanor/formats/rsw.hpp>
#include <kelvanor/renderer/camera.hpp>
#include <kelvanor/renderer/device.hpp>
#include <kelvanor/renderer/effect_dispatch.hpp>
#include <kelvanor/renderer/font_atlas.hpp>
#include <kelvanor/renderer/font_source.hpp>
#include <kelvanor/renderer/global_uniforms.hpp>
#include <kelvanor/renderer/gpu.hpp>
#include <kelvanor/renderer/gr2_model.hpp>
#include <kelvanor/renderer/grid_selector.hpp>
#include <kelvanor/renderer/ground.hpp>
#include <kelvanor/renderer/model.hpp>
#include <kelvanor/renderer/model_animation.hpp>
#include <kelvanor/renderer/screen_distortion.hpp>
#include <kelvanor/renderer/sprite.hpp>
#include <kelvanor/renderer/texture.hpp>
#include <kelvanor/renderer/texture_cache.hpp>
#include <kelvanor/renderer/texture_preloader.hpp>
#include <kelvanor/renderer/ui_renderer.hpp>
#include <kelvanor/renderer/water.hpp>
#include <kelvanor/ui_core/draw_data.hpp>

#include <tl/expected.hpp>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

struct SDL_Window;

namespace kelvanor::renderer {

// Everything one frame draws, built by scene composition. The lists it
// borrows must outlive the `render` call.
struct FrameInputs {
  // Drawn together with the front effects.
  std::vector<DrawRecord> extra_draw_records;
  // Drawn last, in interface space; the converted top interface calls are
  // appended to them.
  std::vector<SpriteBatch> interface_sprite_batches;
  std::span<const ui_core::UiDrawCall> interface_calls;
  std::span<const ui_core::UiDrawCall> top_interface_calls;
  // Drawn after the water.
  std::span<const SpriteBatch> overlay_sprite_batches;
  // The frame's effect primitives; none when null.
  const effects::EffectDrawList* effect_draw_list = nullptr;
  // Unit sprites of the world, list after list (the shadows, then the
  // bodies); none where null.
  std::array<const SpriteList*, 2> actor_sprites{};
  // Drawn where geometry hides the units; none when null.
  const SpriteList* silhouettes = nullptr;
  // Lays out the rest of `silhouettes`, called only in a frame whose later
  // passes read the depth they write: a frame without one spends nothing
  // on them.
  std::function<void()> complete_silhouettes;
  // Textures that interface calls address by index.
  std::span<const gpu::BindGroup> frame_bind_groups;
  float time = 0.0F;   // seconds since start; drives the water wave
  float delta = 0.0F;  // seconds since the last frame; advances animated models
};

// What the main pass draws.
enum class WorldMode : std::uint8_t { Nothing = 0, GroundProxy = 1, Map = 2 };

class Renderer final : public TexturePreloader {
 public:
  // Makes the device on `window` (made with `device::create_window`) and
  // every renderer of the frame; the camera's aspect is the surface's.
  [[nodiscard]] static tl::expected<std::unique_ptr<Renderer>, DeviceError> create(
      std::shared_ptr<SDL_Window> window, float font_size, float interface_scale);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Draws and presents one frame.
  void render(FrameInputs inputs);
  // Draws one frame into the window without presenting it: straight, or
  // through the screen ripple's offscreen scene while that is active.
  void draw_frame(FrameInputs inputs);
  // Records and submits every pass of one frame into the given views
  // (`width` and `height` in physical pixels; nothing when either is 0).
  void render_into(gpu::View world_color, gpu::View interface_color, gpu::View depth,
                   std::uint32_t width, std::uint32_t height,
                   const std::array<double, 4>& clear_color, FrameInputs inputs);
  // The window's new size; 0 in either direction changes nothing else.
  void resize(std::uint32_t width, std::uint32_t height);

  // The interface font once the archive is open: its first interface font,
  // else the built-in Korean face, both with the Korean character set. The
  // choice is kept for later scale changes. Atlases go through
  // `cache_file` when one is given (see `FontSource`).
  void try_load_grf_font(const formats::GrfArchive& archive, std::filesystem::path cache_file = {});
  // Replaces the atlas and rebuilds its "font_atlas" bind group.
  void set_font_atlas(FontAtlas atlas);
  // A new interface scale rebuilds the atlas from the font chosen so far. A
  // scale that is not positive, not finite or within 1.1920929e-7 of the
  // current one changes nothing.
  void set_dpi_scale(float scale);

  // Builds the map's GPU state: fog, camera target, sun and point lights,
  // ground, cell-light picture, lightmap switch, models and water; releases
  // the skill-unit models and skinned instances; world mode 2. A ground
  // whose cell list is shorter than width × height is refused (logged,
  // false): the previous map's ground, models, water, skill-unit models,
  // skinned instances and lights are released with it, so that no map is
  // drawn; fog, camera and world mode are left as they were.
  bool load_map(const formats::gnd::GndFile& gnd, const formats::rsw::RswFile& rsw,
                const formats::GrfArchive& archive, const std::optional<formats::FogEntry>& fog);
  // Drops the map's ground, model and water renderers and the grid
  // selector: nothing of a map is drawn until the next `load_map`.
  void unload_map();
  // What a refused ground releases: everything `load_map` builds, the
  // skill-unit models and skinned instances with it, and the light back to
  // its default; fog, camera and world mode are left as they were.
  void release_map();
  // A new grid selector with the overlay of the map's altitude grid,
  // replacing the old one.
  void rebuild_grid_selector(const formats::gat::GatFile& gat, std::int32_t ground_width,
                             std::int32_t ground_height, float tile_size,
                             const formats::GrfArchive& archive);
  // Stores the fog (none: off) and uploads it to the world and the actor
  // sprites.
  void set_fog(const std::optional<formats::FogEntry>& fog);
  // Multiplies the fog distances; at least 1.1920929e-7.
  void set_fog_scale(float scale);
  // The sun's colour and the sprites' light of the time of day. The light
  // record keeps the colour until the next map load.
  void set_day_night(const std::array<float, 3>& light_color,
                     const std::array<float, 3>& sprite_light);
  // Flips the lightmap switch; returns the new state.
  bool toggle_lightmap();
  void set_lightmap_enabled(bool on);
  // The actor sprites' sharpening.
  void set_sprite_upscale(bool on);
  // Linear filtering and mip chains of world and ground textures; reloads
  // them from the archive.
  void set_world_filtering(bool on, const formats::GrfArchive& archive);
  // Linear filtering of effect textures; with an archive the effect
  // textures loaded so far are loaded again with it.
  void set_effect_filtering(bool on, const formats::GrfArchive* archive);
  // The graffiti picture of `text` (UTF-8) drawn with the archive's letter
  // sheet, cached under `key` as 384 × 384 in place of an earlier picture;
  // false when the sheet is missing or does not decode (or there is no
  // archive), and then nothing is left under `key`. The sheet is read and
  // decoded once per archive and kept, a missing one as well: its warning
  // is logged once a run.
  bool build_graffiti_texture(std::string_view key, std::span<const std::uint8_t> text,
                              const std::shared_ptr<const formats::GrfArchive>& archive);

  // Interface textures into the cache; true when every name loaded.
  bool preload_textures(std::span<const std::string> names,
                        const formats::GrfArchive& archive) override;
  // The size of a cached texture.
  [[nodiscard]] std::optional<ui_core::TextureSize> texture_size(
      std::string_view name) const override;
  // Effect textures into the cache, colour-keyed, repeating unless the
  // effect rules clamp them.
  void preload_effect_textures(std::span<const std::string> names,
                               const formats::GrfArchive& archive);

  [[nodiscard]] RenderDevice& device() { return *device_; }
  [[nodiscard]] Camera& camera() { return camera_; }
  [[nodiscard]] const Camera& camera() const { return camera_; }
  [[nodiscard]] TextureCache& texture_cache() { return *texture_cache_; }
  [[nodiscard]] const FontAtlas& font_atlas() const { return font_atlas_; }
  [[nodiscard]] const GlobalUniforms& global_uniforms() const { return *globals_; }
  [[nodiscard]] std::optional<GridSelectorRenderer>& grid_selector() { return grid_selector_; }
  // Makes the checkerboard ground proxy once; the world mode is left as it
  // is (the proxy draws only in world mode 1).
  void enable_ground_proxy();
  [[nodiscard]] bool has_ground_proxy() const { return ground_proxy_.has_value(); }
  [[nodiscard]] const std::optional<WaterRenderer>& water() const { return water_; }
  [[nodiscard]] ScreenDistortion& screen_distortion() { return *screen_distortion_; }
  [[nodiscard]] const gpu::BindGroup& white_bind_group() const { return white_bind_group_; }
  [[nodiscard]] const gpu::BindGroup& font_atlas_bind_group() const { return font_bind_group_; }

  [[nodiscard]] const std::array<double, 4>& clear_color() const { return clear_color_; }
  void set_clear_color(const std::array<double, 4>& color) { clear_color_ = color; }
  [[nodiscard]] float interface_scale() const { return interface_scale_; }
  [[nodiscard]] float font_size() const { return font_size_; }
  [[nodiscard]] bool lightmap_enabled() const { return lightmap_enabled_; }
  [[nodiscard]] bool effect_filtering() const { return effect_filtering_; }
  [[nodiscard]] float fog_scale() const { return fog_scale_; }
  [[nodiscard]] const std::optional<formats::FogEntry>& fog() const { return fog_; }
  [[nodiscard]] const LightUniforms& light() const { return light_; }
  [[nodiscard]] WorldMode world_mode() const { return world_mode_; }
  void set_world_mode(WorldMode mode) { world_mode_ = mode; }

  // Ground skills shown as models, one per key: adding builds the model at
  // the position and scale and replaces (releases) any model under the key;
  // a model that cannot be built is not stored (false). Whoever read the
  // model names its damage, once per file.
  bool add_skill_unit_model(std::uint32_t key, const formats::rsm::RsmFile& model,
                            const formats::GrfArchive& archive, Vec3 position, float scale);
  [[nodiscard]] bool has_skill_unit_model(std::uint32_t key) const;
  void remove_skill_unit_model(std::uint32_t key);
  // Keeps only the keys `keep` holds for, asked once each: the caller's
  // own lookup, with no set of every key made each frame.
  template <class Keep>
  void retain_skill_unit_models(Keep&& keep) {
    std::erase_if(skill_unit_models_, [&](const auto& entry) { return !keep(entry.first); });
  }
  [[nodiscard]] const std::optional<ModelRenderer>& static_models() const { return models_; }

  // The map's animated models, and the pipeline every skinned draw is made
  // for (`Gr2ModelDraw`'s constructor takes it).
  [[nodiscard]] const std::optional<AnimatedModelRenderer>& animated_models() const {
    return animated_models_;
  }
  [[nodiscard]] const Gr2ModelPipeline& skinned_pipeline() const { return *skinned_pipeline_; }

  [[nodiscard]] std::map<std::uint32_t, Gr2ModelDraw>& skinned_instances() {
    return skinned_instances_;
  }
  [[nodiscard]] std::map<std::string, std::shared_ptr<Gr2ModelAsset>>& skinned_assets() {
    return skinned_assets_;
  }

  [[nodiscard]] const SpriteRenderer& actor_sprites() const { return *actor_sprites_; }
  [[nodiscard]] const SpriteRenderer& overlay_sprites() const { return *overlay_sprites_; }
  [[nodiscard]] const EffectPrimitiveRegistry& primitive_registry() const {
    return *primitive_registry_;
  }
  [[nodiscard]] const SpriteRenderer& interface_sprites() const { return *interface_sprites_; }
  [[nodiscard]] const UiRenderer& ui_renderer() const { return *ui_renderer_; }
  [[nodiscard]] const std::optional<GroundRenderer>& ground() const { return ground_; }
  [[nodiscard]] const std::vector<std::string>& effect_texture_names() const {
    return effect_texture_names_;
  }

 private:
  Renderer() = default;

  void record_main_pass(const gpu::CommandEncoder& encoder, gpu::View color, gpu::View depth,
                        const std::array<double, 4>& clear_color);
  void upload_fog();
  // The colour-keyed letter sheet of `archive`, read and decoded on the
  // first call for that archive; null when it has none that decodes.
  const RgbaImage* letter_sheet(const std::shared_ptr<const formats::GrfArchive>& archive);
  // The light record, with the ambient raised while lightmaps are off.
  void upload_light() const;

  // Declared first so that it is destroyed last: every GPU object below
  // needs the device's context.
  std::unique_ptr<RenderDevice> device_;
  std::unique_ptr<GlobalUniforms> globals_;
  std::unique_ptr<TextureCache> texture_cache_;
  std::unique_ptr<Gr2ModelPipeline> skinned_pipeline_;
  FontAtlas font_atlas_;
  FontSource font_source_ = FontSource::embedded();
  gpu::BindGroup font_bind_group_;
  std::unique_ptr<ScreenDistortion> screen_distortion_;
  gpu::BindGroup white_bind_group_;
  std::unique_ptr<SpriteRenderer> actor_sprites_;
  std::unique_ptr<SpriteRenderer> overlay_sprites_;
  std::unique_ptr<EffectPrimitiveRegistry> primitive_registry_;
  std::unique_ptr<EffectDispatcher> effect_dispatcher_;
  // The effect records of the behind and the front list, kept from frame to
  // frame for their storage.
  DrawRecordList behind_effect_records_;
  DrawRecordList front_effect_records_;
  std::unique_ptr<SpriteRenderer> interface_sprites_;
  std::unique_ptr<UiRenderer> ui_renderer_;
  // The interface pass's commands and the interface sprites of a frame,
  // kept from frame to frame for their storage.
  std::vector<UiDrawCommand> ui_commands_;
  SpriteList interface_sprite_list_;

  std::optional<GroundRenderer> ground_;
  std::optional<ModelRenderer> models_;
  std::optional<AnimatedModelRenderer> animated_models_;
  std::optional<WaterRenderer> water_;
  std::optional<GridSelectorRenderer> grid_selector_;
  std::optional<GroundProxyRenderer> ground_proxy_;
  std::map<std::uint32_t, ModelRenderer> skill_unit_models_;
  std::map<std::uint32_t, Gr2ModelDraw> skinned_instances_;
  std::map<std::string, std::shared_ptr<Gr2ModelAsset>> skinned_assets_;
  std::vector<std::string> effect_texture_names_;
  // The ground texts' letter sheet and the archive it was read from: the
  // picture, or none when that archive has no sheet that decodes (kept too,
  // so that a thousand texts read a missing sheet once). Another archive
  // reads its own in its place.
  struct LetterSheet {
    std::weak_ptr<const formats::GrfArchive> archive;
    std::optional<RgbaImage> picture;
  };
  std::optional<LetterSheet> letter_sheet_;
  // The letter sheets that failed, each warned of once a run.
  common::ReportedOnce<std::string> failed_sheets_;

  Camera camera_;
  std::array<double, 4> clear_color_{0.392, 0.584, 0.929, 1.0};
  LightUniforms light_;
  std::optional<formats::FogEntry> fog_;
  float font_size_ = 15.0F;
  float interface_scale_ = 1.0F;
  float fog_scale_ = 1.0F;
  bool lightmap_enabled_ = true;
  bool effect_filtering_ = true;
  WorldMode world_mode_ = WorldMode::Map;
};

}  // namespace kelvanor::renderer
