#include <kelvanor/formats/error.hpp>
#include <kelvanor/formats/quoted.hpp>

#include <fmt/format.h>

#include <cerrno>
#include <cstring>

namespace kelvanor::formats {

const char* to_string(IoErrorKind kind) {
  switch (kind) {
    case IoErrorKind::NotFound:
      return "NotFound";
    case IoErrorKind::PermissionDenied:
      return "PermissionDenied";
    case IoErrorKind::AlreadyExists:
      return "AlreadyExists";
    case IoErrorKind::InvalidInput:
      return "InvalidInput";
    case IoErrorKind::InvalidData:
      return "InvalidData";
    case IoErrorKind::UnexpectedEof:
      return "UnexpectedEof";
    case IoErrorKind::WriteZero:
      return "WriteZero";
    case IoErrorKind::Other:
      return "Other";
  }
  return "Other";
}

IoError IoError::from_errno(int error_number) {
  IoErrorKind kind = IoErrorKind::Other;
  switch (error_number) {
    case ENOENT:
      kind = IoErrorKind::NotFound;
      break;
    case EACCES:
    case EPERM:
      kind = IoErrorKind::PermissionDenied;
      break;
    case EEXIST:
      kind = IoErrorKind::AlreadyExists;
      break;
    case EINVAL:
      kind = IoErrorKind::InvalidInput;
      break;
    default:
      break;
  }
  return IoError{kind, std::strerror(error_number)};
}

std::string to_string(const IoError& error) { return error.message; }

std::string debug_string(const IoError& error) {
  return fmt::format("IoError {{ kind: {}, message: {} }}", to_string(error.kind),
                     formats::quoted(error.message));
}

std::string FormatError::to_string() const {
  switch (kind_) {
    case Kind::InvalidMagic:
      return "invalid magic signature";
    case Kind::UnsupportedVersion:
      return fmt::format("unsupported version {}.{}", first_, second_);
    case Kind::UnexpectedEof:
      return "unexpected end of file";
    case Kind::DecompressionFailed:
      return "decompression failed: " + io_.message;
    case Kind::InvalidString:
      return "invalid string encoding";
    case Kind::ReadOnly:
      return "archive opened as read-only";
    case Kind::Io:
      return "io error: " + formats::to_string(io_);
  }
  return {};
}

std::string FormatError::debug() const {
  switch (kind_) {
    case Kind::InvalidMagic:
      return "InvalidMagic";
    case Kind::UnsupportedVersion:
      return fmt::format("UnsupportedVersion({}, {})", first_, second_);
    case Kind::UnexpectedEof:
      return "UnexpectedEof";
    case Kind::DecompressionFailed:
      return "DecompressionFailed(" + formats::quoted(io_.message) + ")";
    case Kind::InvalidString:
      return "InvalidString";
    case Kind::ReadOnly:
      return "ReadOnly";
    case Kind::Io:
      return "Io(" + debug_string(io_) + ")";
  }
  return {};
}

}  // namespace kelvanor::formats
