#include <kelvanor/common/log.hpp>
#include <kelvanor/effects/asset_lists.hpp>
#include <kelvanor/formats/transparency.hpp>
#include <kelvanor/profiling/debug.hpp>
#include <kelvanor/renderer/graffiti.hpp>
#include <kelvanor/renderer/renderer.hpp>
#include <kelvanor/renderer/texture.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace kelvanor::renderer {
namespace {

auto renderer_log() { return common::logger("kelvanor_renderer"); }

// Fog distances in world units from the eye, for fractions of the view.
float fog_distance(float fraction, float scale) { return (fraction * 1490.0F + 10.0F) * scale; }

// The sun's direction from whole degrees of longitude and latitude.
Vec3 sun_direction(std::int32_t longitude, std::int32_t latitude) {
  const float lon = radians(static_cast<float>(longitude));
  const float lat = radians(static_cast<float>(latitude));
  return normalize_or_zero(
      {-std::sin(lat) * std::cos(lon), -std::cos(lat), -std::sin(lat) * std::sin(lon)});
}

}  // namespace

tl::expected<std::unique_ptr<Renderer>, DeviceError> Renderer::create(
    std::shared_ptr<SDL_Window> window, float font_size, float interface_scale) {
  auto device = RenderDevice::create(std::move(window));
  if (!device) return tl::make_unexpected(device.error());

  std::unique_ptr<Renderer> r(new Renderer());
  r->device_ = std::move(*device);
  r->font_size_ = font_size;
  r->interface_scale_ = interface_scale;
  RenderDevice& dev = *r->device_;
  const auto view_format = dev.view_format();

  r->globals_ = std::make_unique<GlobalUniforms>(dev);
  r->texture_cache_ = std::make_unique<TextureCache>(dev);
  const auto& texture_layout = r->texture_cache_->layout();
  r->skinned_pipeline_ =
      std::make_unique<Gr2ModelPipeline>(dev, view_format, *r->globals_, *r->texture_cache_);
  r->set_font_atlas(FontAtlas::from_embedded(font_size, interface_scale));
  r->screen_distortion_ = std::make_unique<ScreenDistortion>(dev, dev.surface_format());
  r->white_bind_group_ = texture::create_texture_bind_group(
      dev, RgbaImage{1, 1, {255, 255, 255, 255}}, texture_layout, "ui_white");

  const float width = static_cast<float>(dev.config().width) / interface_scale;
  const float height = static_cast<float>(dev.config().height) / interface_scale;
  r->actor_sprites_ =
      std::make_unique<SpriteRenderer>(dev, view_format, texture_layout, width, height);
  r->overlay_sprites_ =
      std::make_unique<SpriteRenderer>(dev, view_format, texture_layout, width, height);
  r->primitive_registry_ = std::make_unique<EffectPrimitiveRegistry>(
      dev, view_format, r->globals_->layout(), texture_layout);
  r->effect_dispatcher_ = std::make_unique<EffectDispatcher>(dev);
  r->interface_sprites_ =
      std::make_unique<SpriteRenderer>(dev, view_format, texture_layout, width, height);
  r->ui_renderer_ = std::make_unique<UiRenderer>(dev, view_format, texture_layout, width, height);

  r->camera_.aspect =
      static_cast<float>(dev.config().width) / static_cast<float>(dev.config().height);
  return r;
}

Renderer::~Renderer() = default;

void Renderer::render(FrameInputs inputs) {
  draw_frame(std::move(inputs));
  device_->present();
}

void Renderer::draw_frame(FrameInputs inputs) {
  // GL always has the window's framebuffer to draw into: acquiring it cannot
  // fail, so the only frame to skip is a zero-sized one (render_into).
  const auto& config = device_->config();
  if (screen_distortion_->active()) {
    const gpu::View scene = screen_distortion_->scene_view(config.width, config.height);
    render_into(scene, scene, RenderDevice::depth_view(), config.width, config.height, clear_color_,
                std::move(inputs));
    const gpu::CommandEncoder encoder(*device_, "screen_distortion");
    screen_distortion_->resolve(encoder, gpu::View::surface());
  } else {
    render_into(gpu::View::surface(), gpu::View::surface(), RenderDevice::depth_view(),
                config.width, config.height, clear_color_, std::move(inputs));
  }
}

void Renderer::record_main_pass(const gpu::CommandEncoder& encoder, gpu::View color,
                                gpu::View depth, const std::array<double, 4>& clear_color) {
  auto pass = encoder.begin_render_pass({"main", {color, clear_color}, {{depth, 1.0F}}});
  switch (world_mode_) {
    case WorldMode::Nothing:
      break;
    case WorldMode::GroundProxy:
      if (ground_proxy_) ground_proxy_->render(pass, globals_->bind_group());
      break;
    case WorldMode::Map:
      if (ground_) {
        ground_->render(pass, *globals_, *texture_cache_,
                        Frustum::from_view_projection(camera_.view_projection()));
      }
      if (models_) models_->render(pass, globals_->bind_group(), *texture_cache_);
      if (animated_models_) animated_models_->render(pass, globals_->bind_group(), *texture_cache_);
      for (const auto& [key, model] : skill_unit_models_) {
        model.render(pass, globals_->bind_group(), *texture_cache_);
      }
      for (const auto& [id, draw] : skinned_instances_) {
        draw.render(pass, *globals_, *skinned_pipeline_);
      }
      if (grid_selector_) grid_selector_->render(pass, *globals_, *texture_cache_);
      break;
  }
}

void Renderer::render_into(gpu::View world_color, gpu::View interface_color, gpu::View depth,
                           std::uint32_t width, std::uint32_t height,
                           const std::array<double, 4>& clear_color, FrameInputs inputs) {
  if (width == 0 || height == 0) return;

  // Every per-frame write comes before the frame's first pass, so all passes
  // see the same values.
  camera_.aspect = static_cast<float>(width) / static_cast<float>(height);
  const float logical_width = static_cast<float>(width) / interface_scale_;
  const float logical_height = static_cast<float>(height) / interface_scale_;
  actor_sprites_->resize(logical_width, logical_height);
  overlay_sprites_->resize(logical_width, logical_height);
  interface_sprites_->resize(logical_width, logical_height);
  ui_renderer_->resize(logical_width, logical_height);
  globals_->update_camera(camera_);
  if (water_) water_->update(inputs.time);
  if (animated_models_) animated_models_->update(std::clamp(inputs.delta, 0.0F, 0.25F));

  {
    const gpu::CommandEncoder world(*device_, "world");
    record_main_pass(world, world_color, depth, clear_color);

    const effects::EffectDrawList no_effects;
    const auto& effect_list =
        inputs.effect_draw_list != nullptr ? *inputs.effect_draw_list : no_effects;
    if (!effect_list.behind.empty()) {
      auto& behind = behind_effect_records_;
      build_effect_records(effect_list.behind_as_list(), camera_, *texture_cache_,
                           white_bind_group_, *primitive_registry_, logical_width, logical_height,
                           behind);
      if (!behind.empty()) {
        effect_dispatcher_->dispatch(behind.records(), world, world_color, depth,
                                     globals_->bind_group(), *overlay_sprites_,
                                     *primitive_registry_);
      }
    }
    actor_sprites_->render(world, world_color, depth, std::nullopt, inputs.actor_sprites);
    auto& front = front_effect_records_;
    build_effect_records(effect_list, camera_, *texture_cache_, white_bind_group_,
                         *primitive_registry_, logical_width, logical_height, front);
    front.append(std::move(inputs.extra_draw_records));
    const bool water = world_mode_ == WorldMode::Map && water_;
    // The silhouettes write depth alone, for the passes after them: with
    // no water, overlay sprite or front effect to test against it, the
    // pass would change nothing on screen.
    const bool depth_read_later = water || !inputs.overlay_sprite_batches.empty() || !front.empty();
    if (inputs.silhouettes != nullptr && depth_read_later) {
      if (inputs.complete_silhouettes) inputs.complete_silhouettes();
      const SpriteList* silhouettes[] = {inputs.silhouettes};
      actor_sprites_->render_silhouette(world, world_color, depth, silhouettes);
    }
    if (water) {
      auto pass =
          world.begin_render_pass({"water", {world_color, std::nullopt}, {{depth, std::nullopt}}});
      water_->render(pass, globals_->bind_group(), *texture_cache_, inputs.time);
    }
    if (!inputs.overlay_sprite_batches.empty()) {
      overlay_sprites_->render(world, world_color, depth, inputs.overlay_sprite_batches);
    }
    if (!front.empty()) {
      effect_dispatcher_->dispatch(front.records(), world, world_color, depth,
                                   globals_->bind_group(), *overlay_sprites_, *primitive_registry_);
    }
  }

  const gpu::CommandEncoder interface(*device_, "interface");
  const UiTextureSources sources{&font_bind_group_, &white_bind_group_, texture_cache_.get(),
                                 inputs.frame_bind_groups};
  if (!inputs.interface_calls.empty()) {
    ui_renderer::to_draw_commands(inputs.interface_calls, sources, ui_commands_);
    ui_renderer_->render(interface, interface_color, ui_commands_);
  }
  // The interface sprites (the cursor), then the top calls as sprites.
  auto& sprites = interface_sprite_list_;
  sprites.clear();
  for (const auto& batch : inputs.interface_sprite_batches) sprites.append(batch);
  ui_renderer::append_as_sprites(inputs.top_interface_calls, sources, sprites);
  const SpriteList* lists[] = {&sprites};
  interface_sprites_->render(interface, interface_color, std::nullopt, std::nullopt, lists);
}

void Renderer::resize(std::uint32_t width, std::uint32_t height) {
  device_->resize(width, height);
  if (width == 0 || height == 0) return;
  camera_.aspect = static_cast<float>(width) / static_cast<float>(height);
  const float logical_width = static_cast<float>(width) / interface_scale_;
  const float logical_height = static_cast<float>(height) / interface_scale_;
  actor_sprites_->resize(logical_width, logical_height);
  overlay_sprites_->resize(logical_width, logical_height);
  ui_renderer_->resize(logical_width, logical_height);
}

void Renderer::try_load_grf_font(const formats::GrfArchive& archive,
                                 std::filesystem::path cache_file) {
  auto [source, atlas] =
      FontSource::load_from_archive(archive, font_size_, interface_scale_, std::move(cache_file));
  font_source_ = std::move(source);
  set_font_atlas(std::move(atlas));
}

void Renderer::set_font_atlas(FontAtlas atlas) {
  font_atlas_ = std::move(atlas);
  // The picture is needed only until it is on the GPU.
  const GlyphPicture picture = font_atlas_.take_picture();
  font_bind_group_ = texture::create_font_atlas_bind_group(*device_, picture,
                                                           texture_cache_->layout(), "font_atlas");
}

void Renderer::set_dpi_scale(float scale) {
  constexpr float kEpsilon = 1.1920929e-7F;
  if (!std::isfinite(scale) || scale <= 0.0F || std::abs(scale - interface_scale_) < kEpsilon) {
    return;
  }
  interface_scale_ = scale;
  set_font_atlas(font_source_.build(font_size_, scale));
}

}  // namespace kelvanor::renderer

namespace kelvanor::renderer {

void Renderer::upload_fog() {
  FogUniforms uniform;
  if (fog_) {
    const float near = fog_distance(fog_->near, fog_scale_);
    const float far = fog_distance(fog_->far, fog_scale_);
    uniform =
        FogUniforms{{fog_->color[0], fog_->color[1], fog_->color[2], 1.0F}, near, far, 1.0F, 0.0F};
  }
  globals_->update_fog(uniform);
  actor_sprites_->set_fog({uniform.color[0], uniform.color[1], uniform.color[2], uniform.color[3]},
                          uniform.near, uniform.far, uniform.enabled > 0.0F, camera_.near,
                          camera_.far);
}

void Renderer::upload_light() const {
  LightUniforms uploaded = light_;
  if (!lightmap_enabled_) {
    // Without the lightmaps' shading the ground would look flat and dark.
    for (int i = 0; i < 3; ++i) {
      uploaded.ambient_color[i] = std::min(uploaded.ambient_color[i] * 1.5F, 1.0F);
    }
  }
  globals_->update_light(uploaded);
}

void Renderer::set_lightmap_enabled(bool on) {
  lightmap_enabled_ = on;
  if (ground_) ground_->set_lightmaps_enabled(on);
  globals_->set_cell_light_enabled(on);
  upload_light();
}

bool Renderer::load_map(const formats::gnd::GndFile& gnd, const formats::rsw::RswFile& rsw,
                        const formats::GrfArchive& archive,
                        const std::optional<formats::FogEntry>& fog) {
  if (!ground::has_full_cell_list(gnd)) {
    renderer_log()->error("Refusing the map's ground: {} cells for a {} × {} ground",
                          gnd.cubes.size(), gnd.width, gnd.height);
    // The player has left the last map: none of it may stand under the new
    // map's units.
    release_map();
    return false;
  }
  fog_ = fog;
  upload_fog();

  const float half_width = static_cast<float>(gnd.width) * gnd.zoom / 2.0F;
  const float half_height = static_cast<float>(gnd.height) * gnd.zoom / 2.0F;
  // The goal too: otherwise the first frame's easing would slide the view
  // from the centre toward the world origin until a unit is followed.
  camera_.target = camera_.goal_target = {half_width, 0.0F, half_height};

  LightUniforms light;
  const Vec3 direction = rsw.light_longitude && rsw.light_latitude
                             ? sun_direction(*rsw.light_longitude, *rsw.light_latitude)
                             : Vec3{0.0F, -1.0F, 0.0F};
  light.light_dir[0] = direction.x;
  light.light_dir[1] = direction.y;
  light.light_dir[2] = direction.z;
  light.light_dir[3] = 0.0F;
  if (rsw.diffuse_color) {
    light.diffuse_color[0] = rsw.diffuse_color->x;
    light.diffuse_color[1] = rsw.diffuse_color->y;
    light.diffuse_color[2] = rsw.diffuse_color->z;
  }
  if (rsw.ambient_color) {
    light.ambient_color[0] = rsw.ambient_color->x;
    light.ambient_color[1] = rsw.ambient_color->y;
    light.ambient_color[2] = rsw.ambient_color->z;
  }
  light_ = light;
  globals_->update_light(light_);

  std::vector<PointLightGpu> points;
  const float s = gnd.zoom / 10.0F;
  for (const auto& object : rsw.objects) {
    const auto* l = std::get_if<formats::rsw::RswLight>(&object);
    if (l == nullptr) continue;
    points.push_back(
        {{l->position.x * s + half_width, l->position.y * s, l->position.z * s + half_height, 0.0F},
         {l->color.x, l->color.y, l->color.z, l->range * s}});
  }
  renderer_log()->info("Loaded {} RSW point lights", points.size());
  globals_->update_point_lights(points);

  // One packing serves the ground's top faces and the other world shaders.
  RgbaImage cell_lightmap = ground::pack_cell_lightmap(gnd);
  ground_ = GroundRenderer::from_gnd(gnd, archive, *device_, *globals_, *texture_cache_,
                                     device_->view_format(), &cell_lightmap);

  const bool has_cell_light =
      (gnd.version_major > 1 || (gnd.version_major == 1 && gnd.version_minor >= 7)) &&
      !gnd.lightmaps.empty();
  std::optional<RgbaImage> picture;
  if (has_cell_light) picture = std::move(cell_lightmap);
  globals_->update_cell_light(picture, gnd.zoom, static_cast<float>(ground::kCellTexels));

  set_lightmap_enabled(lightmap_enabled_);

  auto map_models = ModelRenderer::from_rsw(rsw, gnd, archive, *device_, *globals_, *texture_cache_,
                                            device_->view_format());
  models_ = std::move(map_models.static_models);
  animated_models_ = std::move(map_models.animated_models);

  water_ = WaterRenderer::from_water_settings(rsw, gnd, archive, *device_, *globals_,
                                              *texture_cache_, device_->view_format());

  skill_unit_models_.clear();
  skinned_instances_.clear();
  world_mode_ = WorldMode::Map;
  return true;
}

void Renderer::unload_map() {
  ground_.reset();
  models_.reset();
  animated_models_.reset();
  water_.reset();
  grid_selector_.reset();
}

void Renderer::release_map() {
  unload_map();
  skill_unit_models_.clear();
  skinned_instances_.clear();
  light_ = LightUniforms{};
  upload_light();
  globals_->update_point_lights({});
  globals_->update_cell_light(std::nullopt, 1.0F, static_cast<float>(ground::kCellTexels));
}

void Renderer::rebuild_grid_selector(const formats::gat::GatFile& gat, std::int32_t ground_width,
                                     std::int32_t ground_height, float tile_size,
                                     const formats::GrfArchive& archive) {
  auto selector = GridSelectorRenderer::create(*device_, device_->surface_format(), *globals_,
                                               *texture_cache_, archive);
  selector.build_grid_mesh(gat, ground_width, ground_height, tile_size);
  grid_selector_ = std::move(selector);
}

void Renderer::enable_ground_proxy() {
  if (!ground_proxy_) ground_proxy_ = GroundProxyRenderer::create();
}

void Renderer::set_fog(const std::optional<formats::FogEntry>& fog) {
  fog_ = fog;
  upload_fog();
}

void Renderer::set_fog_scale(float scale) {
  fog_scale_ = std::max(scale, std::numeric_limits<float>::epsilon());
  upload_fog();
}

void Renderer::set_day_night(const std::array<float, 3>& light_color,
                             const std::array<float, 3>& sprite_light) {
  std::copy(light_color.begin(), light_color.end(), std::begin(light_.diffuse_color));
  upload_light();
  for (auto* sprites : {actor_sprites_.get(), interface_sprites_.get()}) {
    sprites->set_world_light(sprite_light[0], sprite_light[1], sprite_light[2]);
  }
}

bool Renderer::toggle_lightmap() {
  set_lightmap_enabled(!lightmap_enabled_);
  return lightmap_enabled_;
}

void Renderer::set_sprite_upscale(bool on) { actor_sprites_->set_sharpen(on); }

void Renderer::set_world_filtering(bool on, const formats::GrfArchive& archive) {
  texture_cache_->set_world_filtering(on, &archive);
}

void Renderer::set_effect_filtering(bool on, const formats::GrfArchive* archive) {
  if (on == effect_filtering_) return;
  effect_filtering_ = on;
  if (archive == nullptr) return;
  const auto names = std::exchange(effect_texture_names_, {});
  for (const auto& name : names) texture_cache_->remove(name);
  preload_effect_textures(names, *archive);
}

bool Renderer::preload_textures(std::span<const std::string> names,
                                const formats::GrfArchive& archive) {
  bool all = true;
  for (const auto& name : names) {
    if (texture_cache_->get_or_load(name, archive, true) == nullptr) all = false;
  }
  return all;
}

std::optional<ui_core::TextureSize> Renderer::texture_size(std::string_view name) const {
  return texture_cache_->texture_size(name);
}

void Renderer::preload_effect_textures(std::span<const std::string> names,
                                       const formats::GrfArchive& archive) {
  std::vector<std::string_view> loaded;
  std::vector<std::string_view> missing;
  for (const auto& name : names) {
    if (texture_cache_->get(name) != nullptr) {
      loaded.push_back(name);
      continue;
    }
    const auto address =
        effects::texture_wraps(name) ? gpu::AddressMode::Repeat : gpu::AddressMode::ClampToEdge;
    const auto filter = effect_filtering_ ? gpu::FilterMode::Linear : gpu::FilterMode::Nearest;
    auto keyed = texture::load_keyed_texture(name, archive, *device_, texture_cache_->layout(),
                                             address, filter);
    if (!keyed) {
      missing.push_back(name);
      continue;
    }
    texture_cache_->insert(name, std::move(keyed->bind_group), keyed->width, keyed->height);
    effect_texture_names_.push_back(name);
    loaded.push_back(name);
  }
  if (!profiling::debug::trace_texture_load()) return;
  renderer_log()->info("[effect-preload] {} loaded, {} missing (of {} requested)", loaded.size(),
                       missing.size(), names.size());
  for (const auto name : loaded) renderer_log()->info("[effect-preload]   ok    {}", name);
  for (const auto name : missing) renderer_log()->info("[effect-preload]   MISS  {}", name);
}

}  // namespace kelvanor::renderer

// The graffiti builder.
namespace kelvanor::renderer {

bool Renderer::build_graffiti_texture(std::string_view key, std::span<const std::uint8_t> text,
                                      const std::shared_ptr<const formats::GrfArchive>& archive) {
  const RgbaImage* sheet = letter_sheet(archive);
  if (sheet == nullptr) {
    // A text sent again never shows the picture of the one it replaces.
    texture_cache_->remove(key);
    return false;
  }
  const RgbaImage picture = graffiti::compose(*sheet, text);
  auto bind_group = texture::create_texture_bind_group_from_rgba(
      *device_, picture.pixels, picture.width, picture.height, texture_cache_->layout(), key,
      gpu::FilterMode::Linear, gpu::TextureFormat::Rgba8Unorm, gpu::AddressMode::ClampToEdge);
  texture_cache_->insert(std::string(key), std::move(bind_group), picture.width, picture.height);
  return true;
}

const RgbaImage* Renderer::letter_sheet(const std::shared_ptr<const formats::GrfArchive>& archive) {
  if (!archive) return nullptr;
  // The archive is told apart by its owner: the held weak pointer keeps
  // that owner's record alive, so no later archive can be taken for it.
  const auto same_archive = [&](const std::weak_ptr<const formats::GrfArchive>& held) {
    return !held.owner_before(archive) && !archive.owner_before(held);
  };
  if (!letter_sheet_ || !same_archive(letter_sheet_->archive)) {
    auto picture = texture::decode_texture(graffiti::kLetterSheet, *archive, failed_sheets_);
    if (picture) formats::apply_magenta_transparency(picture->pixels);
    letter_sheet_ = LetterSheet{archive, std::move(picture)};
  }
  return letter_sheet_->picture ? &*letter_sheet_->picture : nullptr;
}

}  // namespace kelvanor::renderer
