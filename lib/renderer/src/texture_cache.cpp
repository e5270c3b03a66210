#include <kelvanor/formats/transparency.hpp>
#include <kelvanor/renderer/emotion.hpp>
#include <kelvanor/renderer/texture.hpp>
#include <kelvanor/renderer/texture_cache.hpp>

#include <algorithm>
#include <cctype>
#include <utility>

namespace kelvanor::renderer {
namespace {

constexpr std::string_view kEmotionPrefix = "@emo/";

bool has_bmp_extension(std::string_view name) {
  if (name.size() < 4) return false;
  const auto tail = name.substr(name.size() - 4);
  return std::equal(tail.begin(), tail.end(), std::string_view(".bmp").begin(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == b;
  });
}

}  // namespace

TextureCache::TextureCache(RenderDevice& device)
    : device_(device), layout_{"texture", {{0, gpu::BindingKind::Texture}}} {}

const gpu::BindGroup* TextureCache::get_or_load(std::string_view name,
                                                const formats::GrfArchive& archive,
                                                bool interface) {
  if (name.substr(0, kEmotionPrefix.size()) == kEmotionPrefix && !get(name)) {
    for (auto& icon : emotion::load_emotion_icons(archive, device_, layout_)) {
      insert(std::move(icon.name), std::move(icon.bind_group), icon.width, icon.height);
    }
    return get(name);
  }
  if (const auto* cached = get(name)) return cached;
  if (failed_now_.contains(name)) return nullptr;
  auto image = texture::decode_texture(name, archive, failed_);
  if (!image) {
    failed_now_.emplace(name);
    return nullptr;
  }

  gpu::BindGroup bind_group;
  const auto plain = [&](gpu::FilterMode filter, gpu::AddressMode address) {
    return texture::create_texture_bind_group_from_rgba(
        device_, image->pixels, image->width, image->height, layout_, name, filter,
        gpu::TextureFormat::Rgba8UnormSrgb, address);
  };
  if (has_bmp_extension(name)) {
    formats::apply_magenta_transparency(image->pixels);
    if (interface) {
      bind_group = plain(gpu::FilterMode::Linear, gpu::AddressMode::ClampToEdge);
    } else if (world_filtering_) {
      bind_group = texture::create_world_texture_bind_group(device_, *image, layout_, name,
                                                            gpu::AddressMode::Repeat);
    } else {
      bind_group = plain(gpu::FilterMode::Nearest, gpu::AddressMode::Repeat);
    }
  } else {
    bind_group = plain(gpu::FilterMode::Linear, gpu::AddressMode::Repeat);
  }
  if (!interface) world_names_.emplace_back(name);
  insert(std::string(name), std::move(bind_group), image->width, image->height);
  return get(name);
}

const gpu::BindGroup* TextureCache::get_or_load_ground(std::string_view path,
                                                       const formats::GrfArchive& archive) {
  if (const auto* cached = get_ground(path)) return cached;
  if (failed_now_.contains(path)) return nullptr;
  auto image = texture::decode_texture(path, archive, failed_);
  if (!image) {
    failed_now_.emplace(path);
    return nullptr;
  }
  formats::apply_magenta_transparency(image->pixels);
  auto bind_group = world_filtering_
                        ? texture::create_world_texture_bind_group(device_, *image, layout_, path,
                                                                   gpu::AddressMode::ClampToEdge)
                        : texture::create_texture_bind_group_from_rgba(
                              device_, image->pixels, image->width, image->height, layout_, path,
                              gpu::FilterMode::Nearest, gpu::TextureFormat::Rgba8UnormSrgb,
                              gpu::AddressMode::ClampToEdge);
  sizes_.insert_or_assign(std::string(path), ui_core::TextureSize{image->width, image->height});
  auto [it, inserted] = ground_.insert_or_assign(std::string(path), std::move(bind_group));
  return &it->second;
}

const gpu::BindGroup* TextureCache::get(std::string_view name) const {
  const auto it = bind_groups_.find(name);
  return it == bind_groups_.end() ? nullptr : &it->second;
}

const gpu::BindGroup* TextureCache::get_ground(std::string_view path) const {
  const auto it = ground_.find(path);
  return it == ground_.end() ? nullptr : &it->second;
}

std::optional<ui_core::TextureSize> TextureCache::texture_size(std::string_view name) const {
  const auto it = sizes_.find(name);
  if (it == sizes_.end()) return std::nullopt;
  return it->second;
}

void TextureCache::insert(std::string name, gpu::BindGroup bind_group, std::uint32_t width,
                          std::uint32_t height) {
  sizes_.insert_or_assign(name, ui_core::TextureSize{width, height});
  bind_groups_.insert_or_assign(std::move(name), std::move(bind_group));
}

void TextureCache::remove(std::string_view name) {
  if (const auto it = bind_groups_.find(name); it != bind_groups_.end()) bind_groups_.erase(it);
  if (const auto it = sizes_.find(name); it != sizes_.end()) sizes_.erase(it);
}

void TextureCache::set_world_filtering(bool on, const formats::GrfArchive* archive) {
  if (on == world_filtering_) return;
  world_filtering_ = on;
  if (archive == nullptr) return;
  for (const auto& name : std::exchange(world_names_, {})) {
    remove(name);
    (void)get_or_load(name, *archive, false);
  }
  std::vector<std::string> paths;
  paths.reserve(ground_.size());
  for (const auto& [path, group] : ground_) paths.push_back(path);
  for (const auto& path : paths) {
    ground_.erase(path);
    (void)get_or_load_ground(path, *archive);
  }
}

}  // namespace kelvanor::renderer
