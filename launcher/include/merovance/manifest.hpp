// The update manifest: what a complete, current installation holds, and the
// connection settings the client must use.
//
// Owns: `Manifest`, `ManagedFile`, `Connection` and the reader of the
// manifest's JSON text. Plain values and a pure function: any thread.
// Failure: `read_manifest` returns the JSON reader's description of the
// first rule the text breaks; it never throws on any input.
#pragma once

#include <merovance/error.hpp>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace merovance {

struct ManagedFile {
  std::string path;  // relative to the installation folder, as the manifest gives it
  std::string url;   // absolute address fetched with GET
  std::uint64_t size = 0;
  std::string sha256;  // 64 hexadecimal digits, either letter case

  friend bool operator==(const ManagedFile&, const ManagedFile&) = default;
};

struct Connection {
  std::string name;
  std::string host;
  std::uint16_t port = 0;
  std::uint32_t packetver = 0;
  std::string data_dir;
  std::vector<std::string> account_backgrounds;

  friend bool operator==(const Connection&, const Connection&) = default;
};

struct Manifest {
  std::uint32_t schema = 0;
  std::string version;
  std::string launch;
  std::vector<ManagedFile> files;
  Connection connection;

  friend bool operator==(const Manifest&, const Manifest&) = default;
};

// Reads a manifest body. Records are JSON objects (exact keys, all required,
// none twice, other keys skipped at any depth) or arrays of their values in
// field order; integers are plain JSON integers within their field's width;
// texts are JSON strings; nothing but white space may follow the value.
// `schema` is not checked here.
[[nodiscard]] Result<Manifest> read_manifest(std::span<const std::uint8_t> body);

}  // namespace merovance
