// The renderer's thin layer over OpenGL 4.5: buffers, textures, samplers,
// bind groups, pipelines and render passes, in the vocabulary the rest of
// the renderer is written in. GL object names appear as plain integers; no
// GL header is included here.
//
// Rules the layer keeps for every part of the renderer:
// - GL binding point = 8 × group + binding (`layout(binding = …)` in the
//   shaders); a texture and its sampler share the texture's unit.
// - Writes go straight to the GL object; passes run in the order they are
//   begun, on one thread, so a write before a pass is seen by it.
// - Offscreen targets have GL's bottom-left origin: whoever samples one
//   flips v.
//
// Threads: main thread only, with the device's context current. Objects
// must be released before the device that made them.
// Failure: a shader that does not compile or link is reported by
// `Pipeline::create`; everything else is GL's own (logged as a debug message
// when the device was made with KELVANOR_GL_DEBUG=1).
#pragma once

#include <tl/expected.hpp>

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace kelvanor::renderer {
class RenderDevice;
}

namespace kelvanor::renderer::gpu {

enum class TextureFormat : std::uint8_t {
  Rgba8Unorm,
  Rgba8UnormSrgb,
  Bgra8Unorm,
  Bgra8UnormSrgb,
  Depth16Unorm,
  // One byte a texel: the interface font's picture.
  R8Unorm,
  Bc1RgbaUnorm,
  Bc1RgbaUnormSrgb,
  Bc2RgbaUnorm,
  Bc2RgbaUnormSrgb,
  Bc3RgbaUnorm,
  Bc3RgbaUnormSrgb,
  Bc7RgbaUnorm,
  Bc7RgbaUnormSrgb,
  Etc2Rgb8Unorm,
  Etc2Rgb8UnormSrgb,
  Etc2Rgb8A1Unorm,
  Etc2Rgb8A1UnormSrgb,
  Etc2Rgba8Unorm,
  Etc2Rgba8UnormSrgb,
};

[[nodiscard]] const char* to_string(TextureFormat format);

enum class FilterMode : std::uint8_t { Nearest, Linear };
enum class AddressMode : std::uint8_t { ClampToEdge, Repeat };

// A GL buffer of fixed size, writable after creation.
class Buffer {
 public:
  // `size` bytes (at least 1), filled from `data` (shorter data leaves the
  // rest zero).
  Buffer(std::string_view label, std::size_t size, std::span<const std::uint8_t> data = {});
  ~Buffer();
  Buffer(Buffer&& other) noexcept;
  Buffer& operator=(Buffer&& other) noexcept;
  Buffer(const Buffer&) = delete;
  Buffer& operator=(const Buffer&) = delete;

  void write(std::size_t offset, std::span<const std::uint8_t> bytes) const;
  template <typename T>
  void write_value(std::size_t offset, const T& value) const {
    static_assert(std::is_trivially_copyable_v<T>);
    write(offset, std::span(reinterpret_cast<const std::uint8_t*>(&value), sizeof(T)));
  }
  // The buffer's bytes as the GPU holds them; for tests and diagnostics.
  [[nodiscard]] std::vector<std::uint8_t> read_back(std::size_t offset, std::size_t size) const;

  [[nodiscard]] std::uint32_t id() const { return id_; }
  [[nodiscard]] std::size_t size() const { return size_; }

 private:
  std::uint32_t id_ = 0;
  std::size_t size_ = 0;
};

struct TextureDesc {
  std::string_view label;
  TextureFormat format = TextureFormat::Rgba8Unorm;
  std::uint32_t width = 1;
  std::uint32_t height = 1;
  std::uint32_t mip_levels = 1;
};

// A 2D texture. The renderer creates Rgba8Unorm, Rgba8UnormSrgb, R8Unorm
// and Depth16Unorm textures; the other formats exist for the surface's
// choice.
class Texture {
 public:
  explicit Texture(const TextureDesc& desc);
  ~Texture();
  Texture(Texture&& other) noexcept;
  Texture& operator=(Texture&& other) noexcept;
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  // Tightly packed RGBA8 rows, top row first, into the whole of `level`.
  void write_rgba(std::uint32_t level, std::span<const std::uint8_t> rgba) const;
  // Tightly packed rows of one byte a texel into the first `rows` rows of
  // level 0 of an R8Unorm texture; too few bytes or rows past the texture,
  // or another format, is logged and nothing is written.
  void write_r8(std::span<const std::uint8_t> bytes, std::uint32_t rows) const;
  // The same into the `width` × `height` rectangle at (`x`, `y`) of level
  // 0; a rectangle past the texture, or too few bytes, is logged and
  // nothing is written.
  void write_rgba_rect(std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height,
                       std::span<const std::uint8_t> rgba) const;
  // The size GL reports for a level, and the level's texels as stored
  // (RGBA8, first row first); for tests and diagnostics.
  [[nodiscard]] std::array<std::int32_t, 2> level_size(std::uint32_t level) const;
  [[nodiscard]] std::vector<std::uint8_t> read_rgba(std::uint32_t level) const;
  // Level 0 of an R8Unorm texture as stored, one byte a texel.
  [[nodiscard]] std::vector<std::uint8_t> read_r8() const;

  [[nodiscard]] std::uint32_t id() const { return id_; }
  [[nodiscard]] TextureFormat format() const { return format_; }
  [[nodiscard]] std::uint32_t width() const { return width_; }
  [[nodiscard]] std::uint32_t height() const { return height_; }
  [[nodiscard]] std::uint32_t mip_levels() const { return mip_levels_; }

 private:
  std::uint32_t id_ = 0;
  TextureFormat format_ = TextureFormat::Rgba8Unorm;
  std::uint32_t width_ = 0;
  std::uint32_t height_ = 0;
  std::uint32_t mip_levels_ = 1;
};

struct SamplerDesc {
  AddressMode address_u = AddressMode::ClampToEdge;
  AddressMode address_v = AddressMode::ClampToEdge;
  AddressMode address_w = AddressMode::ClampToEdge;
  FilterMode mag_filter = FilterMode::Nearest;
  FilterMode min_filter = FilterMode::Nearest;
  FilterMode mipmap_filter = FilterMode::Nearest;
  float lod_min = 0.0F;
  float lod_max = 32.0F;

  friend bool operator==(const SamplerDesc&, const SamplerDesc&) = default;
};

class Sampler {
 public:
  Sampler(std::string_view label, const SamplerDesc& desc);
  ~Sampler();
  Sampler(Sampler&& other) noexcept;
  Sampler& operator=(Sampler&& other) noexcept;
  Sampler(const Sampler&) = delete;
  Sampler& operator=(const Sampler&) = delete;

  [[nodiscard]] std::uint32_t id() const { return id_; }
  [[nodiscard]] const SamplerDesc& desc() const { return desc_; }

 private:
  std::uint32_t id_ = 0;
  SamplerDesc desc_;
};

enum class BindingKind : std::uint8_t { UniformBuffer, StorageBuffer, Texture };

// What one group of a pipeline expects at each binding. A texture entry
// stands for the texture and its sampler (the sampler's binding is the next
// one in the shaders' numbering, but it shares the texture's unit).
struct BindGroupLayout {
  struct Entry {
    std::uint32_t binding = 0;
    BindingKind kind = BindingKind::UniformBuffer;
  };
  std::string label;
  std::vector<Entry> entries;
};

struct BufferBinding {
  std::uint32_t binding = 0;
  BindingKind kind = BindingKind::UniformBuffer;
  std::shared_ptr<const Buffer> buffer;
};

struct TextureBinding {
  std::uint32_t binding = 0;
  std::shared_ptr<const Texture> texture;
  std::shared_ptr<const Sampler> sampler;
};

// What one group binds; a cheap value that keeps its resources alive.
class BindGroup {
 public:
  BindGroup() = default;
  // The entries must match the layout's bindings and kinds; a mismatch is a
  // programming error, logged at error level, and the group binds nothing.
  BindGroup(const BindGroupLayout& layout, std::string label, std::vector<BufferBinding> buffers,
            std::vector<TextureBinding> textures);

  // Binds every entry at 8 × group + binding, whatever is bound there.
  // Inside a pass, bind through `RenderPass::set_bind_group`, which knows
  // what the pass bound before.
  void apply(std::uint32_t group) const;

  [[nodiscard]] const std::string& label() const { return label_; }
  [[nodiscard]] const std::vector<BufferBinding>& buffers() const { return buffers_; }
  [[nodiscard]] const std::vector<TextureBinding>& textures() const { return textures_; }
  // The texture of the first texture entry, or null.
  [[nodiscard]] const Texture* texture() const;

  // What a group of one texture and no buffer binds, held in the group
  // itself: the sprite draws compare thousands of groups a frame, and this
  // spares them reading the entries' storage and the texture.
  struct SoleTexture {
    const Texture* texture = nullptr;
    const Sampler* sampler = nullptr;
    std::uint32_t binding = 0;
    TextureFormat format{};
  };
  [[nodiscard]] const std::optional<SoleTexture>& sole_texture() const { return sole_; }

  BindGroup(const BindGroup&) = default;
  BindGroup& operator=(const BindGroup&) = default;
  // A group moved from binds nothing, and says so.
  BindGroup(BindGroup&& other) noexcept;
  BindGroup& operator=(BindGroup&& other) noexcept;
  ~BindGroup() = default;

 private:
  std::string label_;
  std::vector<BufferBinding> buffers_;
  std::vector<TextureBinding> textures_;
  std::optional<SoleTexture> sole_;
};

// How the shader reads an attribute's bytes.
enum class VertexFormat : std::uint8_t {
  Float32,  // `components` floats
  Uint32,   // `components` unsigned integers of 4 bytes, read as integers
  Uint8,    // `components` bytes, read as unsigned integers
  Unorm8,   // `components` bytes, read as byte / 255
};

// One vertex attribute of 1 to 4 components.
struct VertexAttribute {
  std::uint32_t location = 0;
  std::uint32_t components = 0;
  std::uint32_t offset = 0;
  VertexFormat format = VertexFormat::Float32;

  friend bool operator==(const VertexAttribute&, const VertexAttribute&) = default;
};

struct VertexLayout {
  std::uint32_t stride = 0;
  std::vector<VertexAttribute> attributes;

  friend bool operator==(const VertexLayout&, const VertexLayout&) = default;
};

enum class CompareFunction : std::uint8_t {
  Never,
  Less,
  Equal,
  LessEqual,
  Greater,
  NotEqual,
  GreaterEqual,
  Always
};
enum class CullMode : std::uint8_t { None, Front, Back };
enum class BlendMode : std::uint8_t {
  Replace,
  // Colour: source alpha, one minus source alpha, add; alpha: one, one minus
  // source alpha, add.
  Alpha,
  // Colour: source alpha, one, add; alpha: one, one, add.
  Additive,
};

struct DepthState {
  bool write_enabled = true;
  CompareFunction compare = CompareFunction::Less;
  float bias_constant = 0.0F;
  float bias_slope_scale = 0.0F;

  friend bool operator==(const DepthState&, const DepthState&) = default;
};

struct PipelineDesc {
  std::string label;
  // The embedded shader's name; its stages are `vs_main` and `fs_main`.
  std::string shader;
  // No attributes: the shader makes its vertices from their index.
  VertexLayout vertex;
  // Absent: no depth test and no depth writes.
  std::optional<DepthState> depth;
  BlendMode blend = BlendMode::Replace;
  CullMode cull = CullMode::None;
  // False: the pipeline writes depth only (no colour channel).
  bool color_writes = true;

  friend bool operator==(const PipelineDesc&, const PipelineDesc&) = default;
};

// Program, vertex array and fixed state of one kind of draw.
class Pipeline {
 public:
  [[nodiscard]] static tl::expected<Pipeline, std::string> create(const PipelineDesc& desc);
  // From sources given directly rather than an embedded shader (tests).
  [[nodiscard]] static tl::expected<Pipeline, std::string> create_from_source(
      const PipelineDesc& desc, std::string_view source);
  ~Pipeline();
  Pipeline(Pipeline&& other) noexcept;
  Pipeline& operator=(Pipeline&& other) noexcept;
  Pipeline(const Pipeline&) = delete;
  Pipeline& operator=(const Pipeline&) = delete;

  [[nodiscard]] const PipelineDesc& desc() const { return desc_; }
  [[nodiscard]] std::uint32_t program() const { return program_; }
  [[nodiscard]] std::uint32_t vertex_array() const { return vertex_array_; }

 private:
  Pipeline() = default;
  PipelineDesc desc_;
  std::uint32_t program_ = 0;
  std::uint32_t vertex_array_ = 0;
};

// A render target: the window's surface, or an offscreen texture.
struct View {
  const Texture* texture = nullptr;  // null: the window's surface

  [[nodiscard]] static View surface() { return {}; }
  [[nodiscard]] static View of(const Texture& t) { return {&t}; }
};

struct ColorAttachment {
  View view;
  std::optional<std::array<double, 4>> clear;  // absent: load
};

// The depth of a pass. The surface's depth is the window's own depth buffer
// when the colour is the surface, and the device's depth texture when the
// colour is an offscreen texture.
struct DepthAttachment {
  View view;
  std::optional<float> clear;  // absent: load
};

struct RenderPassDesc {
  std::string_view label;
  ColorAttachment color;
  std::optional<DepthAttachment> depth;
};

// A diagnostics hook on the device: told the name of every pass as it
// begins and the label of every pipeline a pass binds, so that what a frame
// draws, and in which order, can be followed from outside the renderer.
// None is set by default.
class PassObserver {
 public:
  virtual ~PassObserver() = default;
  virtual void pass_begun(std::string_view label) = 0;
  // Told the label of every pipeline a pass binds.
  virtual void pipeline_set(std::string_view /*label*/) {}
  // Told of every draw a pass issues to GL (empty draws are not issued).
  virtual void draw_issued() {}
};

// A diagnostics clock of the CPU time the calling thread spends inside GL,
// the driver's share of a frame: while a clock exists on a thread, every
// operation of this layer on that thread (and the device's present) adds
// its CPU time to the newest one. None runs by default; an operation then
// pays one check. For benchmarks.
class DriverClock {
 public:
  DriverClock();
  ~DriverClock();
  DriverClock(const DriverClock&) = delete;
  DriverClock& operator=(const DriverClock&) = delete;

  [[nodiscard]] std::chrono::nanoseconds elapsed() const { return elapsed_; }
  void add(std::chrono::nanoseconds d) { elapsed_ += d; }
  // The calling thread's CPU time, the clock the driver's share is read
  // from: what the driver costs a frame, not the time it waits for its own
  // threads.
  [[nodiscard]] static std::chrono::nanoseconds thread_cpu();

 private:
  DriverClock* previous_ = nullptr;
  std::chrono::nanoseconds elapsed_{};
};

namespace detail {

// The thread's newest running clock, or null.
DriverClock*& running_driver_clock();

// Times one operation of this layer (or a whole pass), in the calling
// thread's CPU time, for the thread's running `DriverClock`, if any;
// nested operations count once.
class DriverScope {
 public:
  DriverScope() : clock_(running_driver_clock()) {
    if (clock_ != nullptr) begin();
  }
  ~DriverScope() {
    if (clock_ != nullptr) end();
  }
  DriverScope(const DriverScope&) = delete;
  DriverScope& operator=(const DriverScope&) = delete;

 private:
  void begin();
  void end();

  DriverClock* clock_;
  std::chrono::nanoseconds begun_{};
};

}  // namespace detail

// An open render pass: binds its framebuffer, clears or keeps the
// attachments, and runs in a debug group named after the pass. Ends when
// destroyed.
class RenderPass {
 public:
  RenderPass(RenderDevice& device, const RenderPassDesc& desc);
  ~RenderPass();
  RenderPass(const RenderPass&) = delete;
  RenderPass& operator=(const RenderPass&) = delete;

  void set_pipeline(const Pipeline& pipeline);
  // Binds what differs from what the pass bound last at the group's binding
  // points: a bind makes the driver check its state again at the next draw,
  // so binding the same texture or buffer again is skipped.
  void set_bind_group(std::uint32_t group, const BindGroup& bind_group);
  void set_vertex_buffer(const Buffer& buffer);
  void set_index_buffer(const Buffer& buffer);  // u32 indices
  void draw(std::uint32_t first_vertex, std::uint32_t vertex_count);
  void draw_indexed(std::uint32_t first_index, std::uint32_t index_count,
                    std::int32_t base_vertex = 0);

  [[nodiscard]] std::uint32_t width() const { return width_; }
  [[nodiscard]] std::uint32_t height() const { return height_; }

 private:
  // What this pass bound at each binding point (kept alive, so an object
  // seen here cannot have been deleted and its name reused); points past
  // the table are always bound.
  static constexpr std::size_t kTrackedBindings = 32;
  struct Bound {
    std::shared_ptr<const Buffer> buffer;
    BindingKind kind = BindingKind::UniformBuffer;
    std::shared_ptr<const Texture> texture;
    std::shared_ptr<const Sampler> sampler;
  };
  std::array<Bound, kTrackedBindings> bound_{};

  // The whole pass counts as the driver's for a running `DriverClock`:
  // timing each of its binds and draws would cost more than they do.
  detail::DriverScope driver_time_;
  const Pipeline* pipeline_ = nullptr;
  PassObserver* observer_ = nullptr;
  std::uint32_t framebuffer_ = 0;  // owned when not the window's (0)
  std::uint32_t width_ = 0;
  std::uint32_t height_ = 0;
  bool has_depth_ = false;
};

// The passes of one submission, grouped under one debug label. GL runs each
// command as it is given, so finishing and submitting need no call.
class CommandEncoder {
 public:
  CommandEncoder(RenderDevice& device, std::string_view label);
  ~CommandEncoder();
  CommandEncoder(const CommandEncoder&) = delete;
  CommandEncoder& operator=(const CommandEncoder&) = delete;

  [[nodiscard]] RenderPass begin_render_pass(const RenderPassDesc& desc) const {
    return RenderPass(device_, desc);
  }
  [[nodiscard]] RenderDevice& device() const { return device_; }

 private:
  RenderDevice& device_;
};

// The largest width and height of a 2D texture the driver takes.
[[nodiscard]] std::uint32_t max_texture_size();

// ---- What GL itself holds for an object, read back for tests and
// diagnostics (the wrappers' own copies could hide a mistake in between).
namespace debug {

// The label GL stores for the texture.
[[nodiscard]] std::string texture_label(const Texture& texture);

struct SamplerState {
  FilterMode mag_filter = FilterMode::Nearest;
  // Linear when GL's minification filter samples linearly within a level.
  FilterMode min_filter = FilterMode::Nearest;
  AddressMode address_u = AddressMode::ClampToEdge;
  AddressMode address_v = AddressMode::ClampToEdge;

  friend bool operator==(const SamplerState&, const SamplerState&) = default;
};
[[nodiscard]] SamplerState sampler_state(const Sampler& sampler);

}  // namespace debug

}  // namespace kelvanor::renderer::gpu
