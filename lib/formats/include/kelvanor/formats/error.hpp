// The error of every binary reader of the game's data formats.
//
// Owns: `FormatError` (seven variants, in a fixed order), the I/O error it
// can carry, and `FormatResult<T>`. Plain values: any thread.
#pragma once

#include <tl/expected.hpp>

#include <cstdint>
#include <string>

namespace kelvanor::formats {

// The kinds of I/O failure the archive distinguishes.
enum class IoErrorKind : std::uint8_t {
  NotFound,
  PermissionDenied,
  AlreadyExists,
  InvalidInput,
  InvalidData,
  UnexpectedEof,
  WriteZero,
  Other,
};

[[nodiscard]] const char* to_string(IoErrorKind kind);

// An I/O error: its kind and its own text.
struct IoError {
  IoErrorKind kind = IoErrorKind::Other;
  std::string message;

  // The kind a system error code maps to.
  [[nodiscard]] static IoError from_errno(int error_number);

  friend bool operator==(const IoError&, const IoError&) = default;
};

// Display form: the text. Debug form: "IoError { kind: NotFound, message: \"...\" }".
[[nodiscard]] std::string to_string(const IoError& error);
[[nodiscard]] std::string debug_string(const IoError& error);

class FormatError {
 public:
  enum class Kind : std::uint8_t {
    InvalidMagic,
    UnsupportedVersion,
    UnexpectedEof,
    DecompressionFailed,
    InvalidString,
    ReadOnly,
    Io,
  };

  [[nodiscard]] static FormatError invalid_magic() { return FormatError(Kind::InvalidMagic); }
  [[nodiscard]] static FormatError unsupported_version(std::uint8_t first, std::uint8_t second) {
    FormatError e(Kind::UnsupportedVersion);
    e.first_ = first;
    e.second_ = second;
    return e;
  }
  [[nodiscard]] static FormatError unexpected_eof() { return FormatError(Kind::UnexpectedEof); }
  [[nodiscard]] static FormatError decompression_failed(std::string text) {
    FormatError e(Kind::DecompressionFailed);
    e.io_.message = std::move(text);
    return e;
  }
  [[nodiscard]] static FormatError invalid_string() { return FormatError(Kind::InvalidString); }
  [[nodiscard]] static FormatError read_only() { return FormatError(Kind::ReadOnly); }
  // An I/O error of kind UnexpectedEof becomes `UnexpectedEof` (the I/O error
  // itself is dropped); every other one becomes `Io` carrying it.
  [[nodiscard]] static FormatError from_io(IoError error) {
    if (error.kind == IoErrorKind::UnexpectedEof) return unexpected_eof();
    FormatError e(Kind::Io);
    e.io_ = std::move(error);
    return e;
  }

  [[nodiscard]] Kind kind() const { return kind_; }
  // `UnsupportedVersion`'s two values (0 for other variants).
  [[nodiscard]] std::uint8_t first() const { return first_; }
  [[nodiscard]] std::uint8_t second() const { return second_; }
  // `DecompressionFailed`'s text (empty for other variants).
  [[nodiscard]] const std::string& text() const { return io_.message; }
  // `Io`'s error (meaningless for other variants).
  [[nodiscard]] const IoError& io() const { return io_; }

  // Display form: "unsupported version 3.0", "io error: ...".
  [[nodiscard]] std::string to_string() const;
  [[nodiscard]] std::string message() const { return to_string(); }
  // Debug form: "UnsupportedVersion(3, 0)", "DecompressionFailed(\"...\")",
  // "Io(IoError { kind: NotFound, message: \"...\" })".
  [[nodiscard]] std::string debug() const;

  friend bool operator==(const FormatError&, const FormatError&) = default;

 private:
  explicit FormatError(Kind kind) : kind_(kind) {}

  Kind kind_;
  std::uint8_t first_ = 0;
  std::uint8_t second_ = 0;
  IoError io_;
};

[[nodiscard]] inline std::string to_string(const FormatError& error) { return error.to_string(); }

template <typename T>
using FormatResult = tl::expected<T, FormatError>;

}  // namespace kelvanor::formats
