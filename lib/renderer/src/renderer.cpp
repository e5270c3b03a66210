#include <kelvanor/renderer/renderer.hpp>
#include <kelvanor/renderer/texture.hpp>

#include <algorithm>
#include <utility>

namespace kelvanor::renderer {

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
  r->font_atlas_ = FontAtlas::from_embedded(font_size, interface_scale);
  r->font_bind_group_ = texture::create_font_atlas_bind_group(dev, r->font_atlas_.image(),
                                                              texture_layout, "font_atlas");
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
  device_->present();
}

void Renderer::write_sprite_screen(SpriteRenderer& sprites, float width, float height) const {
  auto& u = sprites.uniforms();
  u.screen_size[0] = width;
  u.screen_size[1] = height;
  u.zoom = 1.0F;
  u.pan[0] = 0.0F;
  u.pan[1] = 0.0F;
  sprites.upload_uniforms();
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
      if (ground_) ground_->render(pass, *globals_, *texture_cache_);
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
  write_sprite_screen(*actor_sprites_, logical_width, logical_height);
  write_sprite_screen(*overlay_sprites_, logical_width, logical_height);
  write_sprite_screen(*interface_sprites_, logical_width, logical_height);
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
      const auto behind = build_effect_records(effect_list.behind_as_list(), camera_,
                                               *texture_cache_, white_bind_group_,
                                               *primitive_registry_, logical_width, logical_height);
      if (!behind.empty()) {
        effect_dispatcher_->dispatch(behind, world, world_color, depth, globals_->bind_group(),
                                     *overlay_sprites_, *primitive_registry_);
      }
    }
    if (!inputs.actor_sprite_batches.empty()) {
      actor_sprites_->render(world, world_color, depth, inputs.actor_sprite_batches);
    }
    if (!inputs.silhouettes.empty()) {
      actor_sprites_->render_silhouette(world, world_color, depth, inputs.silhouettes);
    }
    if (world_mode_ == WorldMode::Map && water_) {
      auto pass =
          world.begin_render_pass({"water", {world_color, std::nullopt}, {{depth, std::nullopt}}});
      water_->render(pass, globals_->bind_group(), *texture_cache_, inputs.time);
    }
    if (!inputs.overlay_sprite_batches.empty()) {
      overlay_sprites_->render(world, world_color, depth, inputs.overlay_sprite_batches);
    }
    auto front = build_effect_records(effect_list, camera_, *texture_cache_, white_bind_group_,
                                      *primitive_registry_, logical_width, logical_height);
    front.insert(front.end(), std::make_move_iterator(inputs.extra_draw_records.begin()),
                 std::make_move_iterator(inputs.extra_draw_records.end()));
    if (!front.empty()) {
      effect_dispatcher_->dispatch(front, world, world_color, depth, globals_->bind_group(),
                                   *overlay_sprites_, *primitive_registry_);
    }
  }

  const gpu::CommandEncoder interface(*device_, "interface");
  const UiTextureSources sources{&font_bind_group_, &white_bind_group_, texture_cache_.get(),
                                 inputs.frame_bind_groups};
  if (!inputs.interface_calls.empty()) {
    const auto commands = ui_renderer::to_draw_commands(inputs.interface_calls, sources);
    ui_renderer_->render(interface, interface_color, commands);
  }
  auto top = ui_renderer::to_sprite_batches(inputs.top_interface_calls, sources);
  auto& batches = inputs.interface_sprite_batches;
  batches.insert(batches.end(), std::make_move_iterator(top.begin()),
                 std::make_move_iterator(top.end()));
  if (!batches.empty()) {
    interface_sprites_->render(interface, interface_color, std::nullopt, batches);
  }
}

void Renderer::resize(std::uint32_t width, std::uint32_t height) {
  device_->resize(width, height);
  if (width == 0 || height == 0) return;
  camera_.aspect = static_cast<float>(width) / static_cast<float>(height);
  const float logical_width = static_cast<float>(width) / interface_scale_;
  const float logical_height = static_cast<float>(height) / interface_scale_;
  write_sprite_screen(*actor_sprites_, logical_width, logical_height);
  write_sprite_screen(*overlay_sprites_, logical_width, logical_height);
  ui_renderer_->resize(logical_width, logical_height);
}

}  // namespace kelvanor::renderer
