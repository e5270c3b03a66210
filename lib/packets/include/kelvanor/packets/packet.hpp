// The `Packet` interface that every protocol message implements, the decode
// error of message readers and the checked type-erased reference behind
// `as_any`.
//
// Message values are plain data: any thread may use one it owns. No operation
// of the interface fails; readers (`T::from`) return a `DecodeError` value for
// short input and never throw on outside bytes. Running out of memory is not a
// decode error (std::bad_alloc propagates).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvanor::packets {

// The protocol date of a server (YYYYMMDD), compared as an unsigned number.
using PacketVer = std::uint32_t;

struct TypeDesc;

// Too few bytes for a field: names the first missing byte, or the byte range
// of the character or byte array that does not fit, and the number of bytes
// given.
struct DecodeError {
  std::size_t index = 0;
  // Set when the missing bytes belong to a character or byte array, or to
  // the first record of a list read before the rest: [index, range_end).
  std::optional<std::size_t> range_end;
  std::size_t length = 0;

  [[nodiscard]] std::string message() const;
  friend bool operator==(const DecodeError&, const DecodeError&) = default;
};

// A read-only type-erased reference to a message or record; `get<T>()` gives
// the concrete value when the referenced object is a T, else nullptr.
class AnyRef {
 public:
  AnyRef(const void* object, const TypeDesc* type) : object_(object), type_(type) {}
  template <class T>
  [[nodiscard]] const T* get() const {
    return type_ == &T::type_desc() ? static_cast<const T*>(object_) : nullptr;
  }
  template <class T>
  [[nodiscard]] bool is() const {
    return type_ == &T::type_desc();
  }
  [[nodiscard]] const TypeDesc& type() const { return *type_; }
  [[nodiscard]] const void* object() const { return object_; }

 private:
  const void* object_;
  const TypeDesc* type_;
};

// The writable form of AnyRef.
class AnyMut {
 public:
  AnyMut(void* object, const TypeDesc* type) : object_(object), type_(type) {}
  template <class T>
  [[nodiscard]] T* get() const {
    return type_ == &T::type_desc() ? static_cast<T*>(object_) : nullptr;
  }
  template <class T>
  [[nodiscard]] bool is() const {
    return type_ == &T::type_desc();
  }
  [[nodiscard]] const TypeDesc& type() const { return *type_; }
  [[nodiscard]] void* object() const { return object_; }

 private:
  void* object_;
  const TypeDesc* type_;
};

// Every protocol message, owned and destroyed through this interface. The
// operations are in the protocol framework's fixed order.
class Packet {
 public:
  virtual ~Packet() = default;

  // The message id text for `packetver` ("0x6400"); not the stored id.
  [[nodiscard]] virtual std::string_view id(PacketVer packetver) const = 0;
  // The type name ("PacketCaLogin"); "Unknown" for an unknown message.
  [[nodiscard]] virtual std::string_view name() const = 0;
  // Wire length of the fixed part at `packetver`.
  [[nodiscard]] virtual std::size_t base_len(PacketVer packetver) const = 0;
  // Print the readable / one-line debug / multi-line debug form and a line
  // break to standard output, in one write.
  virtual void display() const = 0;
  virtual void debug() const = 0;
  virtual void pretty_debug() const = 0;
  // Rebuild every field's raw bytes and `raw` from the values; with a packet
  // version only the fields that exist at it are written.
  virtual void fill_raw() = 0;
  virtual void fill_raw_with_packetver(std::optional<PacketVer> packetver) = 0;
  [[nodiscard]] virtual const std::vector<std::uint8_t>& raw() const = 0;
  [[nodiscard]] virtual std::vector<std::uint8_t>& raw_mut() = 0;
  [[nodiscard]] virtual AnyRef as_any() const = 0;
  [[nodiscard]] virtual AnyMut as_any_mut() = 0;
  // The JSON form for `packetver`; empty for an unknown message.
  [[nodiscard]] virtual std::string to_json(PacketVer packetver) const = 0;

 protected:
  Packet() = default;
  Packet(const Packet&) = default;
  Packet(Packet&&) = default;
  Packet& operator=(const Packet&) = default;
  Packet& operator=(Packet&&) = default;
};

}  // namespace kelvanor::packets
