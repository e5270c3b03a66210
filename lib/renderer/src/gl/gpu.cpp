#include <kelvanor/common/log.hpp>
#include <kelvanor/renderer/device.hpp>
#include <kelvanor/renderer/gpu.hpp>

#include "shaders.hpp"

#include <epoxy/gl.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <utility>

namespace kelvanor::renderer::gpu {
namespace {

auto gpu_log() { return common::logger("kelvanor_renderer::gpu"); }

// Bind groups are numbered so that no two groups share a binding point.
constexpr std::uint32_t kBindingsPerGroup = 8;

void label_object(GLenum kind, GLuint id, std::string_view label) {
  if (!label.empty()) glObjectLabel(kind, id, static_cast<GLsizei>(label.size()), label.data());
}

GLenum internal_format(TextureFormat format) {
  switch (format) {
    case TextureFormat::Depth16Unorm:
      return GL_DEPTH_COMPONENT16;
    case TextureFormat::Rgba8UnormSrgb:
    case TextureFormat::Bgra8UnormSrgb:
      return GL_SRGB8_ALPHA8;
    case TextureFormat::R8Unorm:
      return GL_R8;
    default:
      return GL_RGBA8;
  }
}

GLint gl_filter(FilterMode mode) { return mode == FilterMode::Linear ? GL_LINEAR : GL_NEAREST; }

GLint gl_min_filter(FilterMode min, FilterMode mip) {
  if (min == FilterMode::Linear) {
    return mip == FilterMode::Linear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST;
  }
  return mip == FilterMode::Linear ? GL_NEAREST_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST;
}

GLint gl_address(AddressMode mode) {
  return mode == AddressMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
}

GLenum gl_compare(CompareFunction f) {
  switch (f) {
    case CompareFunction::Never:
      return GL_NEVER;
    case CompareFunction::Less:
      return GL_LESS;
    case CompareFunction::Equal:
      return GL_EQUAL;
    case CompareFunction::LessEqual:
      return GL_LEQUAL;
    case CompareFunction::Greater:
      return GL_GREATER;
    case CompareFunction::NotEqual:
      return GL_NOTEQUAL;
    case CompareFunction::GreaterEqual:
      return GL_GEQUAL;
    case CompareFunction::Always:
      return GL_ALWAYS;
  }
  return GL_ALWAYS;
}

GLenum buffer_target(BindingKind kind) {
  return kind == BindingKind::StorageBuffer ? GL_SHADER_STORAGE_BUFFER : GL_UNIFORM_BUFFER;
}

template <typename T>
T take(T& value) {
  return std::exchange(value, T{});
}

tl::expected<GLuint, std::string> compile_stage(GLenum stage, std::string_view define,
                                                std::string_view entry, std::string_view source) {
  std::string text = "#version 450 core\n#define ";
  text += define;
  text += "\n#line 1\n";
  text += source;
  text += "\nvoid main() { ";
  text += entry;
  text += "(); }\n";
  const GLuint shader = glCreateShader(stage);
  const GLchar* parts[] = {text.c_str()};
  glShaderSource(shader, 1, parts, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  std::string info(static_cast<std::size_t>(std::max(length, 1)), '\0');
  glGetShaderInfoLog(shader, length, nullptr, info.data());
  glDeleteShader(shader);
  return tl::make_unexpected(std::string(entry) + ": " + info.c_str());
}

}  // namespace

// ---- Buffer

Buffer::Buffer(std::string_view label, std::size_t size, std::span<const std::uint8_t> data)
    : size_(std::max<std::size_t>(size, 1)) {
  detail::DriverScope driver_scope;
  glCreateBuffers(1, &id_);
  glNamedBufferStorage(id_, static_cast<GLsizeiptr>(size_), nullptr, GL_DYNAMIC_STORAGE_BIT);
  if (data.size() < size_) glClearNamedBufferData(id_, GL_R8, GL_RED, GL_UNSIGNED_BYTE, nullptr);
  if (!data.empty()) {
    glNamedBufferSubData(id_, 0, static_cast<GLsizeiptr>(std::min(data.size(), size_)),
                         data.data());
  }
  label_object(GL_BUFFER, id_, label);
}

Buffer::~Buffer() {
  detail::DriverScope driver_scope;
  if (id_ != 0) glDeleteBuffers(1, &id_);
}

Buffer::Buffer(Buffer&& other) noexcept : id_(take(other.id_)), size_(take(other.size_)) {}

Buffer& Buffer::operator=(Buffer&& other) noexcept {
  if (this != &other) {
    if (id_ != 0) glDeleteBuffers(1, &id_);
    id_ = take(other.id_);
    size_ = take(other.size_);
  }
  return *this;
}

void Buffer::write(std::size_t offset, std::span<const std::uint8_t> bytes) const {
  detail::DriverScope driver_scope;
  if (bytes.empty()) return;
  if (offset > size_ || bytes.size() > size_ - offset) {
    gpu_log()->error("Buffer write of {} bytes at {} overruns its {} bytes", bytes.size(), offset,
                     size_);
    return;
  }
  glNamedBufferSubData(id_, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes.size()),
                       bytes.data());
}

std::vector<std::uint8_t> Buffer::read_back(std::size_t offset, std::size_t size) const {
  detail::DriverScope driver_scope;
  if (offset > size_) return {};
  size = std::min(size, size_ - offset);
  std::vector<std::uint8_t> out(size);
  if (size > 0) {
    // Shader writes become visible to reads only past a barrier.
    glMemoryBarrier(GL_BUFFER_UPDATE_BARRIER_BIT);
    glGetNamedBufferSubData(id_, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(size),
                            out.data());
  }
  return out;
}

// ---- Texture

Texture::Texture(const TextureDesc& desc)
    : format_(desc.format),
      width_(std::max<std::uint32_t>(desc.width, 1)),
      height_(std::max<std::uint32_t>(desc.height, 1)),
      mip_levels_(std::max<std::uint32_t>(desc.mip_levels, 1)) {
  detail::DriverScope driver_scope;
  glCreateTextures(GL_TEXTURE_2D, 1, &id_);
  glTextureStorage2D(id_, static_cast<GLsizei>(mip_levels_), internal_format(format_),
                     static_cast<GLsizei>(width_), static_cast<GLsizei>(height_));
  label_object(GL_TEXTURE, id_, desc.label);
}

Texture::~Texture() {
  detail::DriverScope driver_scope;
  if (id_ != 0) glDeleteTextures(1, &id_);
}

Texture::Texture(Texture&& other) noexcept
    : id_(take(other.id_)),
      format_(other.format_),
      width_(take(other.width_)),
      height_(take(other.height_)),
      mip_levels_(other.mip_levels_) {}

Texture& Texture::operator=(Texture&& other) noexcept {
  if (this != &other) {
    if (id_ != 0) glDeleteTextures(1, &id_);
    id_ = take(other.id_);
    format_ = other.format_;
    width_ = take(other.width_);
    height_ = take(other.height_);
    mip_levels_ = other.mip_levels_;
  }
  return *this;
}

void Texture::write_rgba(std::uint32_t level, std::span<const std::uint8_t> rgba) const {
  detail::DriverScope driver_scope;
  if (level >= mip_levels_) return;
  const std::uint32_t w = std::max<std::uint32_t>(width_ >> level, 1);
  const std::uint32_t h = std::max<std::uint32_t>(height_ >> level, 1);
  if (rgba.size() < std::size_t{w} * h * 4) {
    gpu_log()->error("Texture level {} of {} × {} needs {} bytes, got {}", level, width_, height_,
                     std::size_t{w} * h * 4, rgba.size());
    return;
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glTextureSubImage2D(id_, static_cast<GLint>(level), 0, 0, static_cast<GLsizei>(w),
                      static_cast<GLsizei>(h), GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
}

void Texture::write_r8(std::span<const std::uint8_t> bytes, std::uint32_t rows) const {
  detail::DriverScope driver_scope;
  if (format_ != TextureFormat::R8Unorm || rows > height_ ||
      bytes.size() < std::size_t{width_} * rows) {
    gpu_log()->error("Texture of {} × {} in {} cannot take {} rows in {} bytes of one channel",
                     width_, height_, to_string(format_), rows, bytes.size());
    return;
  }
  if (rows == 0) return;
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glTextureSubImage2D(id_, 0, 0, 0, static_cast<GLsizei>(width_), static_cast<GLsizei>(rows),
                      GL_RED, GL_UNSIGNED_BYTE, bytes.data());
}

void Texture::write_rgba_rect(std::uint32_t x, std::uint32_t y, std::uint32_t width,
                              std::uint32_t height, std::span<const std::uint8_t> rgba) const {
  detail::DriverScope driver_scope;
  if (std::uint64_t{x} + width > width_ || std::uint64_t{y} + height > height_) {
    gpu_log()->error("Texture rectangle {} × {} at ({}, {}) lies past its {} × {}", width, height,
                     x, y, width_, height_);
    return;
  }
  if (rgba.size() < std::size_t{width} * height * 4) {
    gpu_log()->error("Texture rectangle of {} × {} needs {} bytes, got {}", width, height,
                     std::size_t{width} * height * 4, rgba.size());
    return;
  }
  if (width == 0 || height == 0) return;
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glTextureSubImage2D(id_, 0, static_cast<GLint>(x), static_cast<GLint>(y),
                      static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_RGBA,
                      GL_UNSIGNED_BYTE, rgba.data());
}

std::array<std::int32_t, 2> Texture::level_size(std::uint32_t level) const {
  detail::DriverScope driver_scope;
  GLint w = 0;
  GLint h = 0;
  glGetTextureLevelParameteriv(id_, static_cast<GLint>(level), GL_TEXTURE_WIDTH, &w);
  glGetTextureLevelParameteriv(id_, static_cast<GLint>(level), GL_TEXTURE_HEIGHT, &h);
  return {w, h};
}

std::vector<std::uint8_t> Texture::read_rgba(std::uint32_t level) const {
  detail::DriverScope driver_scope;
  const auto [w, h] = level_size(level);
  std::vector<std::uint8_t> out(static_cast<std::size_t>(std::max(w, 0)) *
                                static_cast<std::size_t>(std::max(h, 0)) * 4);
  if (out.empty() || format_ == TextureFormat::Depth16Unorm) return out;
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTextureImage(id_, static_cast<GLint>(level), GL_RGBA, GL_UNSIGNED_BYTE,
                    static_cast<GLsizei>(out.size()), out.data());
  return out;
}

std::vector<std::uint8_t> Texture::read_r8() const {
  detail::DriverScope driver_scope;
  if (format_ != TextureFormat::R8Unorm) return {};
  std::vector<std::uint8_t> out(std::size_t{width_} * height_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTextureImage(id_, 0, GL_RED, GL_UNSIGNED_BYTE, static_cast<GLsizei>(out.size()), out.data());
  return out;
}

// ---- Sampler

Sampler::Sampler(std::string_view label, const SamplerDesc& desc) : desc_(desc) {
  detail::DriverScope driver_scope;
  glCreateSamplers(1, &id_);
  glSamplerParameteri(id_, GL_TEXTURE_WRAP_S, gl_address(desc.address_u));
  glSamplerParameteri(id_, GL_TEXTURE_WRAP_T, gl_address(desc.address_v));
  glSamplerParameteri(id_, GL_TEXTURE_WRAP_R, gl_address(desc.address_w));
  glSamplerParameteri(id_, GL_TEXTURE_MAG_FILTER, gl_filter(desc.mag_filter));
  glSamplerParameteri(id_, GL_TEXTURE_MIN_FILTER,
                      gl_min_filter(desc.min_filter, desc.mipmap_filter));
  glSamplerParameterf(id_, GL_TEXTURE_MIN_LOD, desc.lod_min);
  glSamplerParameterf(id_, GL_TEXTURE_MAX_LOD, desc.lod_max);
  label_object(GL_SAMPLER, id_, label);
}

Sampler::~Sampler() {
  detail::DriverScope driver_scope;
  if (id_ != 0) glDeleteSamplers(1, &id_);
}

Sampler::Sampler(Sampler&& other) noexcept : id_(take(other.id_)), desc_(other.desc_) {}

Sampler& Sampler::operator=(Sampler&& other) noexcept {
  if (this != &other) {
    if (id_ != 0) glDeleteSamplers(1, &id_);
    id_ = take(other.id_);
    desc_ = other.desc_;
  }
  return *this;
}

// ---- BindGroup

BindGroup::BindGroup(const BindGroupLayout& layout, std::string label,
                     std::vector<BufferBinding> buffers, std::vector<TextureBinding> textures)
    : label_(std::move(label)) {
  const auto matches = [&](const BindGroupLayout::Entry& entry) {
    if (entry.kind == BindingKind::Texture) {
      return std::count_if(textures.begin(), textures.end(), [&](const TextureBinding& t) {
               return t.binding == entry.binding && t.texture && t.sampler;
             }) == 1;
    }
    return std::count_if(buffers.begin(), buffers.end(), [&](const BufferBinding& b) {
             return b.binding == entry.binding && b.kind == entry.kind && b.buffer;
           }) == 1;
  };
  const bool complete = std::all_of(layout.entries.begin(), layout.entries.end(), matches) &&
                        buffers.size() + textures.size() == layout.entries.size();
  if (!complete) {
    gpu_log()->error("Bind group {} does not match its layout {}", label_, layout.label);
    return;
  }
  buffers_ = std::move(buffers);
  textures_ = std::move(textures);
  if (buffers_.empty() && textures_.size() == 1) {
    const auto& t = textures_.front();
    sole_ = SoleTexture{t.texture.get(), t.sampler.get(), t.binding, t.texture->format()};
  }
}

BindGroup::BindGroup(BindGroup&& other) noexcept
    : label_(std::move(other.label_)),
      buffers_(std::move(other.buffers_)),
      textures_(std::move(other.textures_)),
      sole_(std::exchange(other.sole_, std::nullopt)) {
  other.buffers_.clear();
  other.textures_.clear();
}

BindGroup& BindGroup::operator=(BindGroup&& other) noexcept {
  if (this != &other) {
    label_ = std::move(other.label_);
    buffers_ = std::move(other.buffers_);
    textures_ = std::move(other.textures_);
    sole_ = std::exchange(other.sole_, std::nullopt);
    other.buffers_.clear();
    other.textures_.clear();
  }
  return *this;
}

void BindGroup::apply(std::uint32_t group) const {
  detail::DriverScope driver_scope;
  const std::uint32_t base = kBindingsPerGroup * group;
  for (const auto& b : buffers_) {
    glBindBufferRange(buffer_target(b.kind), base + b.binding, b.buffer->id(), 0,
                      static_cast<GLsizeiptr>(b.buffer->size()));
  }
  for (const auto& t : textures_) {
    glBindTextureUnit(base + t.binding, t.texture->id());
    glBindSampler(base + t.binding, t.sampler->id());
  }
}

const Texture* BindGroup::texture() const {
  return textures_.empty() ? nullptr : textures_.front().texture.get();
}

// ---- Pipeline

tl::expected<Pipeline, std::string> Pipeline::create(const PipelineDesc& desc) {
  const auto source = shaders::source(desc.shader);
  if (!source) return tl::make_unexpected("no embedded shader named " + desc.shader);
  return create_from_source(desc, *source);
}

tl::expected<Pipeline, std::string> Pipeline::create_from_source(const PipelineDesc& desc,
                                                                 std::string_view source) {
  detail::DriverScope driver_scope;
  auto vertex = compile_stage(GL_VERTEX_SHADER, "VERTEX_STAGE", "vs_main", source);
  if (!vertex) return tl::make_unexpected(desc.shader + ": " + vertex.error());
  auto fragment = compile_stage(GL_FRAGMENT_SHADER, "FRAGMENT_STAGE", "fs_main", source);
  if (!fragment) {
    glDeleteShader(*vertex);
    return tl::make_unexpected(desc.shader + ": " + fragment.error());
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, *vertex);
  glAttachShader(program, *fragment);
  glLinkProgram(program);
  glDetachShader(program, *vertex);
  glDetachShader(program, *fragment);
  glDeleteShader(*vertex);
  glDeleteShader(*fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string info(static_cast<std::size_t>(std::max(length, 1)), '\0');
    glGetProgramInfoLog(program, length, nullptr, info.data());
    glDeleteProgram(program);
    return tl::make_unexpected(desc.shader + ": link: " + info.c_str());
  }
  label_object(GL_PROGRAM, program, desc.label);

  Pipeline pipeline;
  pipeline.desc_ = desc;
  pipeline.program_ = program;
  glCreateVertexArrays(1, &pipeline.vertex_array_);
  for (const auto& a : desc.vertex.attributes) {
    glEnableVertexArrayAttrib(pipeline.vertex_array_, a.location);
    const auto components = static_cast<GLint>(a.components);
    switch (a.format) {
      case VertexFormat::Float32:
        glVertexArrayAttribFormat(pipeline.vertex_array_, a.location, components, GL_FLOAT,
                                  GL_FALSE, a.offset);
        break;
      case VertexFormat::Uint32:
        glVertexArrayAttribIFormat(pipeline.vertex_array_, a.location, components, GL_UNSIGNED_INT,
                                   a.offset);
        break;
      case VertexFormat::Uint8:
        glVertexArrayAttribIFormat(pipeline.vertex_array_, a.location, components, GL_UNSIGNED_BYTE,
                                   a.offset);
        break;
      case VertexFormat::Unorm8:
        glVertexArrayAttribFormat(pipeline.vertex_array_, a.location, components, GL_UNSIGNED_BYTE,
                                  GL_TRUE, a.offset);
        break;
    }
    glVertexArrayAttribBinding(pipeline.vertex_array_, a.location, 0);
  }
  label_object(GL_VERTEX_ARRAY, pipeline.vertex_array_, desc.label);
  return pipeline;
}

Pipeline::~Pipeline() {
  detail::DriverScope driver_scope;
  if (program_ != 0) glDeleteProgram(program_);
  if (vertex_array_ != 0) glDeleteVertexArrays(1, &vertex_array_);
}

Pipeline::Pipeline(Pipeline&& other) noexcept
    : desc_(std::move(other.desc_)),
      program_(take(other.program_)),
      vertex_array_(take(other.vertex_array_)) {}

Pipeline& Pipeline::operator=(Pipeline&& other) noexcept {
  if (this != &other) {
    if (program_ != 0) glDeleteProgram(program_);
    if (vertex_array_ != 0) glDeleteVertexArrays(1, &vertex_array_);
    desc_ = std::move(other.desc_);
    program_ = take(other.program_);
    vertex_array_ = take(other.vertex_array_);
  }
  return *this;
}

// ---- RenderPass

RenderPass::RenderPass(RenderDevice& device, const RenderPassDesc& desc)
    : observer_(device.pass_observer()) {
  if (observer_ != nullptr) observer_->pass_begun(desc.label);
  glPushDebugGroup(GL_DEBUG_SOURCE_APPLICATION, 0, static_cast<GLsizei>(desc.label.size()),
                   desc.label.data());

  const Texture* color = desc.color.view.texture;
  if (color == nullptr) {
    // The window's framebuffer, with its own depth buffer.
    width_ = device.config().width;
    height_ = device.config().height;
    has_depth_ = desc.depth.has_value();
    if (desc.depth && desc.depth->view.texture != nullptr) {
      gpu_log()->error("Pass {}: the window's colour cannot pair with a depth texture", desc.label);
      has_depth_ = false;
    }
  } else {
    width_ = color->width();
    height_ = color->height();
    glCreateFramebuffers(1, &framebuffer_);
    glNamedFramebufferTexture(framebuffer_, GL_COLOR_ATTACHMENT0, color->id(), 0);
    if (desc.depth) {
      const Texture* depth = desc.depth->view.texture != nullptr ? desc.depth->view.texture
                                                                 : device.depth_texture().get();
      if (depth != nullptr) {
        glNamedFramebufferTexture(framebuffer_, GL_DEPTH_ATTACHMENT, depth->id(), 0);
        has_depth_ = true;
      }
    }
    if (glCheckNamedFramebufferStatus(framebuffer_, GL_DRAW_FRAMEBUFFER) !=
        GL_FRAMEBUFFER_COMPLETE) {
      gpu_log()->error("Pass {}: its offscreen target is incomplete", desc.label);
    }
  }
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, static_cast<GLsizei>(width_), static_cast<GLsizei>(height_));
  glDisable(GL_SCISSOR_TEST);
  if (desc.color.clear) {
    const auto& c = *desc.color.clear;
    const GLfloat value[4] = {static_cast<GLfloat>(c[0]), static_cast<GLfloat>(c[1]),
                              static_cast<GLfloat>(c[2]), static_cast<GLfloat>(c[3])};
    glColorMaski(0, GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearNamedFramebufferfv(framebuffer_, GL_COLOR, 0, value);
  }
  if (has_depth_ && desc.depth->clear) {
    const GLfloat value = *desc.depth->clear;
    glDepthMask(GL_TRUE);
    glClearNamedFramebufferfv(framebuffer_, GL_DEPTH, 0, &value);
  }
}

RenderPass::~RenderPass() {
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  if (framebuffer_ != 0) glDeleteFramebuffers(1, &framebuffer_);
  glPopDebugGroup();
}

void RenderPass::set_pipeline(const Pipeline& pipeline) {
  pipeline_ = &pipeline;
  const auto& d = pipeline.desc();
  glUseProgram(pipeline.program());
  glBindVertexArray(pipeline.vertex_array());
  if (observer_ != nullptr) observer_->pipeline_set(d.label);
  const GLboolean color = d.color_writes ? GL_TRUE : GL_FALSE;
  glColorMaski(0, color, color, color, color);
  switch (d.blend) {
    case BlendMode::Replace:
      glDisable(GL_BLEND);
      break;
    case BlendMode::Alpha:
      glEnable(GL_BLEND);
      glBlendEquation(GL_FUNC_ADD);
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case BlendMode::Additive:
      glEnable(GL_BLEND);
      glBlendEquation(GL_FUNC_ADD);
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ONE, GL_ONE);
      break;
  }
  if (d.depth && has_depth_) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(gl_compare(d.depth->compare));
    glDepthMask(d.depth->write_enabled ? GL_TRUE : GL_FALSE);
    if (d.depth->bias_constant != 0.0F || d.depth->bias_slope_scale != 0.0F) {
      glEnable(GL_POLYGON_OFFSET_FILL);
      glPolygonOffset(d.depth->bias_slope_scale, d.depth->bias_constant);
    } else {
      glDisable(GL_POLYGON_OFFSET_FILL);
    }
  } else {
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_POLYGON_OFFSET_FILL);
  }
  if (d.cull == CullMode::None) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
    glCullFace(d.cull == CullMode::Front ? GL_FRONT : GL_BACK);
  }
  glFrontFace(GL_CCW);
}

void RenderPass::set_bind_group(std::uint32_t group, const BindGroup& bind_group) {
  const std::uint32_t base = kBindingsPerGroup * group;
  for (const auto& b : bind_group.buffers()) {
    const std::uint32_t point = base + b.binding;
    if (point < kTrackedBindings) {
      auto& bound = bound_[point];
      if (bound.buffer == b.buffer && bound.kind == b.kind) continue;
      bound.buffer = b.buffer;
      bound.kind = b.kind;
    }
    glBindBufferRange(buffer_target(b.kind), point, b.buffer->id(), 0,
                      static_cast<GLsizeiptr>(b.buffer->size()));
  }
  for (const auto& t : bind_group.textures()) {
    const std::uint32_t point = base + t.binding;
    if (point < kTrackedBindings) {
      auto& bound = bound_[point];
      if (bound.texture == t.texture && bound.sampler == t.sampler) continue;
      if (bound.texture != t.texture) glBindTextureUnit(point, t.texture->id());
      if (bound.sampler != t.sampler) glBindSampler(point, t.sampler->id());
      bound.texture = t.texture;
      bound.sampler = t.sampler;
      continue;
    }
    glBindTextureUnit(point, t.texture->id());
    glBindSampler(point, t.sampler->id());
  }
}

void RenderPass::set_vertex_buffer(const Buffer& buffer) {
  if (pipeline_ == nullptr) return;
  glVertexArrayVertexBuffer(pipeline_->vertex_array(), 0, buffer.id(), 0,
                            static_cast<GLsizei>(pipeline_->desc().vertex.stride));
}

void RenderPass::set_index_buffer(const Buffer& buffer) {
  if (pipeline_ == nullptr) return;
  glVertexArrayElementBuffer(pipeline_->vertex_array(), buffer.id());
}

void RenderPass::draw(std::uint32_t first_vertex, std::uint32_t vertex_count) {
  if (pipeline_ == nullptr || vertex_count == 0) return;
  if (observer_ != nullptr) observer_->draw_issued();
  glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first_vertex), static_cast<GLsizei>(vertex_count));
}

void RenderPass::draw_indexed(std::uint32_t first_index, std::uint32_t index_count,
                              std::int32_t base_vertex) {
  if (pipeline_ == nullptr || index_count == 0) return;
  if (observer_ != nullptr) observer_->draw_issued();
  glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(index_count), GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(static_cast<std::uintptr_t>(first_index) *
                                                         sizeof(std::uint32_t)),
                           base_vertex);
}

// ---- CommandEncoder

CommandEncoder::CommandEncoder(RenderDevice& device, std::string_view label) : device_(device) {
  detail::DriverScope driver_scope;
  glPushDebugGroup(GL_DEBUG_SOURCE_APPLICATION, 0, static_cast<GLsizei>(label.size()),
                   label.data());
}

CommandEncoder::~CommandEncoder() {
  detail::DriverScope driver_scope;
  glPopDebugGroup();
}

// ---- DriverClock

DriverClock*& detail::running_driver_clock() {
  thread_local DriverClock* clock = nullptr;
  return clock;
}

namespace {

int& driver_scope_depth() {
  thread_local int depth = 0;
  return depth;
}

}  // namespace

std::chrono::nanoseconds DriverClock::thread_cpu() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

void detail::DriverScope::begin() {
  if (driver_scope_depth()++ == 0) begun_ = DriverClock::thread_cpu();
}

void detail::DriverScope::end() {
  if (--driver_scope_depth() == 0) clock_->add(DriverClock::thread_cpu() - begun_);
}

DriverClock::DriverClock() : previous_(detail::running_driver_clock()) {
  detail::running_driver_clock() = this;
}

DriverClock::~DriverClock() { detail::running_driver_clock() = previous_; }

std::uint32_t max_texture_size() {
  GLint size = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
  return static_cast<std::uint32_t>(std::max(size, 1));
}

// ---- debug

namespace debug {

std::string texture_label(const Texture& texture) {
  GLint length = 0;
  glGetIntegerv(GL_MAX_LABEL_LENGTH, &length);
  std::string out(static_cast<std::size_t>(std::max(length, 1)), '\0');
  GLsizei written = 0;
  glGetObjectLabel(GL_TEXTURE, texture.id(), static_cast<GLsizei>(out.size()), &written,
                   out.data());
  out.resize(static_cast<std::size_t>(std::max(written, 0)));
  return out;
}

SamplerState sampler_state(const Sampler& sampler) {
  GLint mag = 0;
  GLint min = 0;
  GLint wrap_s = 0;
  GLint wrap_t = 0;
  glGetSamplerParameteriv(sampler.id(), GL_TEXTURE_MAG_FILTER, &mag);
  glGetSamplerParameteriv(sampler.id(), GL_TEXTURE_MIN_FILTER, &min);
  glGetSamplerParameteriv(sampler.id(), GL_TEXTURE_WRAP_S, &wrap_s);
  glGetSamplerParameteriv(sampler.id(), GL_TEXTURE_WRAP_T, &wrap_t);
  const auto filter = [](GLint f) {
    return f == GL_LINEAR || f == GL_LINEAR_MIPMAP_NEAREST || f == GL_LINEAR_MIPMAP_LINEAR
               ? FilterMode::Linear
               : FilterMode::Nearest;
  };
  const auto address = [](GLint a) {
    return a == GL_REPEAT ? AddressMode::Repeat : AddressMode::ClampToEdge;
  };
  return {filter(mag), filter(min), address(wrap_s), address(wrap_t)};
}

}  // namespace debug

}  // namespace kelvanor::renderer::gpu
