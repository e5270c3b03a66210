// What the generated message and record headers include: the interface, the
// layout tables, the bases that implement the `Packet` operations once for
// every generated type through the generic codec, and the macros that add the
// few per-type members. Each type thus adds only its fields and one constant
// table, which keeps 777 types quick to build.
//
// Not meant to be used by hand; see tools/packets_gen.py. Thread rules and
// failures are those of packet.hpp and codec.hpp.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <tl/expected.hpp>

#include <kelvanor/packets/codec.hpp>
#include <kelvanor/packets/inline_bytes.hpp>
#include <kelvanor/packets/layout.hpp>
#include <kelvanor/packets/packet.hpp>

namespace kelvanor::packets {

// The operations every generated message shares; a type supplies only
// `as_any` and `as_any_mut`, from which the others find its layout table.
class GeneratedMessage : public Packet {
 public:
  std::string_view id(PacketVer packetver) const override;
  std::string_view name() const override;
  std::size_t base_len(PacketVer packetver) const override;
  void display() const override;
  void debug() const override;
  void pretty_debug() const override;
  void fill_raw() override;
  void fill_raw_with_packetver(std::optional<PacketVer> packetver) override;
  const std::vector<std::uint8_t>& raw() const override { return raw_; }
  std::vector<std::uint8_t>& raw_mut() override { return raw_; }
  std::string to_json(PacketVer packetver) const override;

  // The whole message as last read or written.
  std::vector<std::uint8_t> raw_;

 protected:
  GeneratedMessage() = default;
  GeneratedMessage(const GeneratedMessage&) = default;
  GeneratedMessage(GeneratedMessage&&) = default;
  GeneratedMessage& operator=(const GeneratedMessage&) = default;
  GeneratedMessage& operator=(GeneratedMessage&&) = default;
  ~GeneratedMessage() override = default;
};

// The storage every generated record shares. `Raw` is InlineBytes<N> for a
// record of N bytes at every packet version, a std::vector otherwise.
template <class Raw>
class GeneratedRecord {
 public:
  const Raw& raw() const { return raw_; }
  Raw& raw_mut() { return raw_; }

  // The whole record as last read or written.
  Raw raw_;
};

}  // namespace kelvanor::packets

// Inside a generated message class: the per-type statics, the creation
// defaults and the type-identity operations (defined by KELVANOR_PACKET_DEFINE
// in the family's source, which also holds the vtable).
#define KELVANOR_PACKET_DECLARE(T)                                           \
  T();                                                                       \
  explicit T(::kelvanor::packets::PacketVer packetver);                      \
  static const ::kelvanor::packets::TypeDesc& type_desc();                   \
  static std::string_view type_name();                                       \
  static std::string_view id_for(::kelvanor::packets::PacketVer packetver);  \
  static std::size_t base_len_for(::kelvanor::packets::PacketVer packetver); \
  ::kelvanor::packets::AnyRef as_any() const override;                       \
  ::kelvanor::packets::AnyMut as_any_mut() override;

#define KELVANOR_PACKET_DEFINE(T, DESC)                                   \
  const ::kelvanor::packets::TypeDesc& T::type_desc() { return DESC; }    \
  T::T() : T(::kelvanor::packets::PacketVer{0}) {}                        \
  T::T(::kelvanor::packets::PacketVer packetver) {                        \
    ::kelvanor::packets::codec::init_id(DESC, this, packetver);           \
  }                                                                       \
  std::string_view T::type_name() { return DESC.name; }                   \
  std::string_view T::id_for(::kelvanor::packets::PacketVer packetver) {  \
    return ::kelvanor::packets::codec::id_text(DESC, packetver);          \
  }                                                                       \
  std::size_t T::base_len_for(::kelvanor::packets::PacketVer packetver) { \
    return ::kelvanor::packets::codec::base_len(DESC, packetver);         \
  }                                                                       \
  ::kelvanor::packets::AnyRef T::as_any() const { return {this, &DESC}; } \
  ::kelvanor::packets::AnyMut T::as_any_mut() { return {this, &DESC}; }

// Inside a generated record class.
#define KELVANOR_RECORD_DECLARE()                          \
  static const ::kelvanor::packets::TypeDesc& type_desc(); \
  void fill_raw();                                         \
  void fill_raw_with_packetver(std::optional<::kelvanor::packets::PacketVer> packetver);

#define KELVANOR_RECORD_DEFINE(T, DESC)                                                      \
  const ::kelvanor::packets::TypeDesc& T::type_desc() { return DESC; }                       \
  void T::fill_raw() { ::kelvanor::packets::codec::encode(DESC, this, std::nullopt); }       \
  void T::fill_raw_with_packetver(std::optional<::kelvanor::packets::PacketVer> packetver) { \
    ::kelvanor::packets::codec::encode(DESC, this, packetver);                               \
  }
