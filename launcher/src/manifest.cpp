#include <merovance/manifest.hpp>

#include "json_text.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <array>
#include <limits>
#include <optional>
#include <string_view>
#include <variant>

namespace merovance {
namespace {

// Where the next value goes; the alternative also says what it must be.
using Target = std::variant<Manifest*, ManagedFile*, Connection*, std::vector<ManagedFile>*,
                            std::vector<std::string>*, std::uint16_t*, std::uint32_t*,
                            std::uint64_t*, std::string*>;

template <typename T>
constexpr bool kIsRecord = std::is_same_v<T, Manifest*> || std::is_same_v<T, ManagedFile*> ||
                           std::is_same_v<T, Connection*>;
template <typename T>
constexpr bool kIsSequence =
    std::is_same_v<T, std::vector<ManagedFile>*> || std::is_same_v<T, std::vector<std::string>*>;

// The keys of each record, in the order of its array form.
constexpr std::array<std::string_view, 5> kManifestKeys{"schema", "version", "launch", "files",
                                                        "connection"};
constexpr std::array<std::string_view, 4> kFileKeys{"path", "url", "size", "sha256"};
constexpr std::array<std::string_view, 6> kConnectionKeys{
    "name", "host", "port", "packetver", "data_dir", "account_backgrounds"};

std::span<const std::string_view> keys_of(const Target& record) {
  switch (record.index()) {
    case 0:
      return kManifestKeys;
    case 1:
      return kFileKeys;
    default:
      return kConnectionKeys;
  }
}

Target field(Manifest* m, std::size_t i) {
  switch (i) {
    case 0:
      return &m->schema;
    case 1:
      return &m->version;
    case 2:
      return &m->launch;
    case 3:
      return &m->files;
    default:
      return &m->connection;
  }
}
Target field(ManagedFile* f, std::size_t i) {
  switch (i) {
    case 0:
      return &f->path;
    case 1:
      return &f->url;
    case 2:
      return &f->size;
    default:
      return &f->sha256;
  }
}
Target field(Connection* c, std::size_t i) {
  switch (i) {
    case 0:
      return &c->name;
    case 1:
      return &c->host;
    case 2:
      return &c->port;
    case 3:
      return &c->packetver;
    case 4:
      return &c->data_dir;
    default:
      return &c->account_backgrounds;
  }
}

std::string_view expected_name(const Target& target) {
  static constexpr std::array<std::string_view, 9> kNames{"struct Manifest",
                                                          "struct ManagedFile",
                                                          "struct Connection",
                                                          "a sequence",
                                                          "a sequence",
                                                          "u16",
                                                          "u32",
                                                          "u64",
                                                          "a string"};
  return kNames[target.index()];
}

// A record or a sequence being read.
struct Frame {
  Target target;
  bool array_form = false;             // a record written as an array of its values
  std::size_t next = 0;                // array form: index of the next value
  std::uint32_t given = 0;             // object form: one bit per key read
  std::optional<std::size_t> pending;  // object form: the field of the last key; none skips it
};

// Reads the events of nlohmann-json's SAX parser straight into the structs:
// its tree would keep the last of a repeated key and cannot tell 1e3 from 1000.
class ManifestReader {
 public:
  using json = nlohmann::json;

  bool null() {
    return scalar("null", [](auto*) { return false; });
  }
  bool boolean(bool value) {
    return scalar(fmt::format("boolean `{}`", value), [](auto*) { return false; });
  }
  bool number_integer(json::number_integer_t value) {
    // The parser hands over only negative numbers this way; none fits a field.
    const auto found = fmt::format("integer `{}`", value);
    return scalar(found, [&](auto* out) {
      using T = std::remove_pointer_t<decltype(out)>;
      if constexpr (std::is_integral_v<T>) {
        return invalid_value(found, out);
      } else {
        return false;
      }
    });
  }
  bool number_unsigned(json::number_unsigned_t value) {
    const auto found = fmt::format("integer `{}`", value);
    return scalar(found, [&](auto* out) {
      using T = std::remove_pointer_t<decltype(out)>;
      if constexpr (std::is_integral_v<T>) {
        if (value > std::numeric_limits<T>::max()) return invalid_value(found, out);
        *out = static_cast<T>(value);
        return true;
      } else {
        return false;
      }
    });
  }
  bool number_float(json::number_float_t /*value*/, const json::string_t& text) {
    return scalar(fmt::format("floating point `{}`", shorten_middle(text)),
                  [](auto*) { return false; });
  }
  bool string(json::string_t& value) {
    return scalar("string", [&](auto* out) {
      if constexpr (std::is_same_v<decltype(out), std::string*>) {
        *out = std::move(value);
        return true;
      } else {
        return false;
      }
    });
  }
  bool binary(json::binary_t& /*value*/) {
    return scalar("bytes", [](auto*) { return false; });
  }

  bool start_object(std::size_t /*elements*/) { return open(false, "map"); }
  bool start_array(std::size_t /*elements*/) { return open(true, "sequence"); }

  bool key(json::string_t& name) {
    if (skip_depth_ > 0) return true;
    auto& frame = stack_.back();
    const auto keys = keys_of(frame.target);
    frame.pending.reset();
    for (std::size_t i = 0; i < keys.size(); ++i) {
      if (keys[i] != name) continue;
      if ((frame.given & (1U << i)) != 0) return fail(fmt::format("duplicate field `{}`", name));
      frame.given |= 1U << i;
      frame.pending = i;
    }
    return true;
  }

  bool end_object() {
    if (skip_depth_ > 0) {
      --skip_depth_;
      return true;
    }
    const auto& frame = stack_.back();
    const auto keys = keys_of(frame.target);
    for (std::size_t i = 0; i < keys.size(); ++i) {
      if ((frame.given & (1U << i)) == 0) return fail(fmt::format("missing field `{}`", keys[i]));
    }
    stack_.pop_back();
    return true;
  }

  bool end_array() {
    if (skip_depth_ > 0) {
      --skip_depth_;
      return true;
    }
    const auto& frame = stack_.back();
    if (frame.array_form) {
      const auto count = keys_of(frame.target).size();
      if (frame.next < count) {
        return fail(fmt::format("invalid length {}, expected {} with {} elements", frame.next,
                                expected_name(frame.target), count));
      }
    }
    stack_.pop_back();
    return true;
  }

  bool parse_error(std::size_t /*position*/, const std::string& /*last_token*/,
                   const nlohmann::detail::exception& ex) {
    return fail(json_error_text(ex.what()));
  }

  Manifest manifest;
  std::string error;

 private:
  // The target of the next value; nullopt when it belongs to a skipped key.
  // A failure is recorded in `error` and also gives nullopt.
  std::optional<Target> next_target() {
    if (stack_.empty()) return Target(&manifest);
    auto& frame = stack_.back();
    return std::visit(
        [&](auto* container) -> std::optional<Target> {
          using T = decltype(container);
          if constexpr (kIsSequence<T>) {
            return Target(&container->emplace_back());
          } else if constexpr (kIsRecord<T>) {
            if (!frame.array_form) {
              if (!frame.pending) return std::nullopt;
              return field(container, *frame.pending);
            }
            const auto count = keys_of(frame.target).size();
            if (frame.next >= count) {
              fail(fmt::format("invalid length {}, expected {} with {} elements", count + 1,
                               expected_name(frame.target), count));
              return std::nullopt;
            }
            return field(container, frame.next++);
          } else {
            return std::nullopt;  // scalars hold no values
          }
        },
        frame.target);
  }

  // One value that opens no container. `store` writes it and returns true,
  // or returns false when the target takes no value of this kind.
  template <typename Store>
  bool scalar(const std::string& found, Store store) {
    if (skip_depth_ > 0) return true;
    const auto target = next_target();
    if (!error.empty()) return false;
    if (!target) return true;
    const bool stored = std::visit(
        [&](auto* out) {
          using T = decltype(out);
          if constexpr (kIsRecord<T> || kIsSequence<T>) {
            return false;
          } else {
            return store(out);
          }
        },
        *target);
    if (stored) return true;
    if (!error.empty()) return false;
    return fail(fmt::format("invalid type: {}, expected {}", found, expected_name(*target)));
  }

  bool open(bool array, std::string_view found) {
    if (skip_depth_ > 0) {
      ++skip_depth_;
      return true;
    }
    const auto target = next_target();
    if (!error.empty()) return false;
    if (!target) {
      skip_depth_ = 1;
      return true;
    }
    const bool record = target->index() <= 2;
    const bool sequence = target->index() == 3 || target->index() == 4;
    if (!(record || (array && sequence))) {
      return fail(fmt::format("invalid type: {}, expected {}", found, expected_name(*target)));
    }
    stack_.push_back(Frame{*target, array && record, 0, 0, std::nullopt});
    return true;
  }

  template <typename T>
  bool invalid_value(const std::string& found, T* /*out*/) {
    static constexpr std::string_view kWidth = sizeof(T) == 2   ? "u16"
                                               : sizeof(T) == 4 ? "u32"
                                                                : "u64";
    return fail(fmt::format("invalid value: {}, expected {}", found, kWidth));
  }

  bool fail(std::string text) {
    if (error.empty()) error = std::move(text);
    return false;
  }

  std::vector<Frame> stack_;
  std::size_t skip_depth_ = 0;
};

}  // namespace

Result<Manifest> read_manifest(std::span<const std::uint8_t> body) {
  ManifestReader reader;
  bool ok = false;
  try {
    ok = nlohmann::json::sax_parse(body.begin(), body.end(), &reader);
  } catch (const std::exception& e) {
    // The parser reports through the handler; only allocation can throw.
    return fail(e.what());
  }
  if (!ok) return fail(reader.error.empty() ? "invalid JSON" : reader.error);
  return std::move(reader.manifest);
}

}  // namespace merovance
