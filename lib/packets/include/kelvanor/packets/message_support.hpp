// What the generated message and record headers include: the interface, the
// layout tables and the macros that declare and define the `Packet`
// operations of a generated type through the generic codec, so that each type
// adds only its members and one constant table.
//
// Not meant to be used by hand; see tools/packets_gen.py.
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
#include <kelvanor/packets/layout.hpp>
#include <kelvanor/packets/packet.hpp>

// Inside a generated message class: the per-type statics and the thirteen
// operations (defined by KELVANOR_PACKET_DEFINE in the family's source).
#define KELVANOR_PACKET_DECLARE()                                                                 \
  static const ::kelvanor::packets::TypeDesc& type_desc();                                        \
  static std::string_view type_name();                                                            \
  static std::string_view id_for(::kelvanor::packets::PacketVer packetver);                       \
  static std::size_t base_len_for(::kelvanor::packets::PacketVer packetver);                      \
  std::string_view id(::kelvanor::packets::PacketVer packetver) const override;                   \
  std::string_view name() const override;                                                         \
  std::size_t base_len(::kelvanor::packets::PacketVer packetver) const override;                  \
  void display() const override;                                                                  \
  void debug() const override;                                                                    \
  void pretty_debug() const override;                                                             \
  void fill_raw() override;                                                                       \
  void fill_raw_with_packetver(std::optional<::kelvanor::packets::PacketVer> packetver) override; \
  const std::vector<std::uint8_t>& raw() const override { return raw_; }                          \
  std::vector<std::uint8_t>& raw_mut() override { return raw_; }                                  \
  ::kelvanor::packets::AnyRef as_any() const override { return {this, &type_desc()}; }            \
  ::kelvanor::packets::AnyMut as_any_mut() override { return {this, &type_desc()}; }              \
  std::string to_json(::kelvanor::packets::PacketVer packetver) const override;

#define KELVANOR_PACKET_DEFINE(T, DESC)                                                           \
  const ::kelvanor::packets::TypeDesc& T::type_desc() { return DESC; }                            \
  T::T() : T(::kelvanor::packets::PacketVer{0}) {}                                                \
  T::T(::kelvanor::packets::PacketVer packetver) {                                                \
    ::kelvanor::packets::codec::init_id(DESC, this, packetver);                                   \
  }                                                                                               \
  std::string_view T::type_name() { return DESC.name; }                                           \
  std::string_view T::id_for(::kelvanor::packets::PacketVer packetver) {                          \
    return ::kelvanor::packets::codec::id_text(DESC, packetver);                                  \
  }                                                                                               \
  std::size_t T::base_len_for(::kelvanor::packets::PacketVer packetver) {                         \
    return ::kelvanor::packets::codec::base_len(DESC, packetver);                                 \
  }                                                                                               \
  std::string_view T::id(::kelvanor::packets::PacketVer packetver) const {                        \
    return id_for(packetver);                                                                     \
  }                                                                                               \
  std::string_view T::name() const { return DESC.name; }                                          \
  std::size_t T::base_len(::kelvanor::packets::PacketVer packetver) const {                       \
    return base_len_for(packetver);                                                               \
  }                                                                                               \
  void T::display() const {                                                                       \
    ::kelvanor::packets::codec::print_line(::kelvanor::packets::codec::display_text(DESC, this)); \
  }                                                                                               \
  void T::debug() const {                                                                         \
    ::kelvanor::packets::codec::print_line(::kelvanor::packets::codec::debug_text(DESC, this));   \
  }                                                                                               \
  void T::pretty_debug() const {                                                                  \
    ::kelvanor::packets::codec::print_line(                                                       \
        ::kelvanor::packets::codec::pretty_debug_text(DESC, this));                               \
  }                                                                                               \
  void T::fill_raw() { ::kelvanor::packets::codec::encode(DESC, this, std::nullopt); }            \
  void T::fill_raw_with_packetver(std::optional<::kelvanor::packets::PacketVer> packetver) {      \
    ::kelvanor::packets::codec::encode(DESC, this, packetver);                                    \
  }                                                                                               \
  std::string T::to_json(::kelvanor::packets::PacketVer packetver) const {                        \
    return ::kelvanor::packets::codec::to_json(DESC, this, packetver);                            \
  }

// Inside a generated record class.
#define KELVANOR_RECORD_DECLARE()                                                        \
  static const ::kelvanor::packets::TypeDesc& type_desc();                               \
  void fill_raw();                                                                       \
  void fill_raw_with_packetver(std::optional<::kelvanor::packets::PacketVer> packetver); \
  const std::vector<std::uint8_t>& raw() const { return raw_; }                          \
  std::vector<std::uint8_t>& raw_mut() { return raw_; }

#define KELVANOR_RECORD_DEFINE(T, DESC)                                                      \
  const ::kelvanor::packets::TypeDesc& T::type_desc() { return DESC; }                       \
  void T::fill_raw() { ::kelvanor::packets::codec::encode(DESC, this, std::nullopt); }       \
  void T::fill_raw_with_packetver(std::optional<::kelvanor::packets::PacketVer> packetver) { \
    ::kelvanor::packets::codec::encode(DESC, this, packetver);                               \
  }
