#include <merovance/manifest.hpp>

#include <gtest/gtest.h>

#include <string>

namespace manifest_test {
namespace {

using merovance::Connection;
using merovance::ManagedFile;
using merovance::Manifest;
using merovance::read_manifest;

constexpr const char* kDigest = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

// A valid manifest; each case swaps one piece of it.
struct Pieces {
  std::string schema = "1";
  std::string version = R"("1.2")";
  std::string file =
      std::string(R"({"path": "data/data.grf", "url": "https://h/d", "size": 3, "sha256": ")") +
      kDigest + R"("})";
  std::string files;  // overrides the list holding `file`
  std::string port = "6900";
  std::string connection;  // overrides the whole record
  std::string extra;       // added after the "schema" key
  std::string tail;

  [[nodiscard]] std::string text() const {
    const std::string list = files.empty() ? "[" + file + "]" : files;
    const std::string conn =
        connection.empty()
            ? R"({"name": "Local", "host": "127.0.0.1", "port": )" + port +
                  R"(, "packetver": 20111102, "data_dir": "data", "account_backgrounds": ["bg.jpg"]})"
            : connection;
    return R"({"schema": )" + schema + extra + R"(, "version": )" + version +
           R"(, "launch": "kelvanor-client", "files": )" + list + R"(, "connection": )" + conn +
           "}" + tail;
  }
};

Manifest expected_manifest() {
  Manifest m;
  m.schema = 1;
  m.version = "1.2";
  m.launch = "kelvanor-client";
  m.files.push_back(ManagedFile{"data/data.grf", "https://h/d", 3, kDigest});
  m.connection = Connection{"Local", "127.0.0.1", 6900, 20111102, "data", {"bg.jpg"}};
  return m;
}

merovance::Result<Manifest> read(const std::string& text) {
  return read_manifest(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

TEST(ReadManifest, AcceptedForms) {
  struct Case {
    const char* name;
    Pieces pieces;
    void (*adjust)(Manifest&);
  };
  const auto same = [](Manifest&) {};
  std::vector<Case> cases;
  cases.push_back({"plain", {}, same});
  {
    Pieces p;
    p.extra = R"(, "comment": {"a": [1, {"b": null}], "files": 7})";
    p.file =
        R"({"comment": [[]], "path": "data/data.grf", "url": "https://h/d", "size": 3, "sha256": ")" +
        std::string(kDigest) + R"(", "x": -1.5e9})";
    cases.push_back({"unknown keys skipped at any depth", p, same});
  }
  {
    Pieces p;
    p.file = std::string(R"(["data/data.grf", "https://h/d", 3, ")") + kDigest + R"("])";
    cases.push_back({"file as an array", p, same});
  }
  {
    Pieces p;
    p.connection = R"(["Local", "127.0.0.1", 6900, 20111102, "data", ["bg.jpg"]])";
    cases.push_back({"connection as an array", p, same});
  }
  {
    Pieces p;
    p.file = R"({"path": "a", "url": "u", "size": 1, "sha256": "BA7816BF"})";
    cases.push_back({"upper-case digest kept", p, [](Manifest& m) {
                       m.files[0] = ManagedFile{"a", "u", 1, "BA7816BF"};
                     }});
  }
  {
    Pieces p;
    p.schema = "2";
    cases.push_back({"other schema read", p, [](Manifest& m) { m.schema = 2; }});
  }
  {
    Pieces p;
    p.files = "[]";
    cases.push_back({"no files", p, [](Manifest& m) { m.files.clear(); }});
  }
  {
    Pieces p;
    p.tail = " \t\r\n";
    cases.push_back({"trailing white space", p, same});
  }
  {
    Pieces p;
    p.file = R"({"path": "p", "url": "u", "size": 18446744073709551615, "sha256": "s"})";
    cases.push_back({"largest size", p, [](Manifest& m) {
                       m.files[0] = ManagedFile{"p", "u", 18446744073709551615ULL, "s"};
                     }});
  }
  {
    Pieces p;
    p.version = R"("\u00e9\n\"")";
    cases.push_back({"escapes decoded", p, [](Manifest& m) { m.version = "\xc3\xa9\n\""; }});
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto expected = expected_manifest();
    c.adjust(expected);
    const auto got = read(c.pieces.text());
    ASSERT_TRUE(got.has_value()) << to_string(got.error());
    EXPECT_EQ(*got, expected);
  }
}

TEST(ReadManifest, RefusedForms) {
  struct Case {
    const char* name;
    std::string text;
    std::string error;  // the whole message, or a part of the parser's own
  };
  const auto with = [](auto change) {
    Pieces p;
    change(p);
    return p.text();
  };
  const std::string file_with_size = R"({"path": "p", "url": "u", "sha256": "s", "size": )";
  const std::vector<Case> cases = {
      {"schema as a string", with([](Pieces& p) { p.schema = R"("1")"; }),
       "invalid type: string, expected u32"},
      {"port too large", with([](Pieces& p) { p.port = "65536"; }),
       "invalid value: integer `65536`, expected u16"},
      {"negative port", with([](Pieces& p) { p.port = "-1"; }),
       "invalid value: integer `-1`, expected u16"},
      {"negative zero", with([](Pieces& p) { p.port = "-0"; }),
       "invalid value: integer `0`, expected u16"},
      {"size with a fraction", with([&](Pieces& p) { p.file = file_with_size + "1024.0}"; }),
       "invalid type: floating point `1024.0`, expected u64"},
      {"size with an exponent", with([&](Pieces& p) { p.file = file_with_size + "1e3}"; }),
       "invalid type: floating point `1e3`, expected u64"},
      {"size beyond 64 bits",
       with([&](Pieces& p) { p.file = file_with_size + "18446744073709551616}"; }),
       "invalid type: floating point `18446744073709551616`, expected u64"},
      {"text after the value", with([](Pieces& p) { p.tail = " x"; }), "syntax error"},
      {"second value", with([](Pieces& p) { p.tail = "{}"; }), "syntax error"},
      {"empty body", "", "syntax error"},
      {"repeated key", with([](Pieces& p) { p.extra = R"(, "schema": 1)"; }),
       "duplicate field `schema`"},
      {"null text", with([](Pieces& p) { p.version = "null"; }),
       "invalid type: null, expected a string"},
      {"null list", with([](Pieces& p) { p.files = "null"; }),
       "invalid type: null, expected a sequence"},
      {"null record", with([](Pieces& p) { p.connection = "null"; }),
       "invalid type: null, expected struct Connection"},
      {"null file", with([](Pieces& p) { p.file = "null"; }),
       "invalid type: null, expected struct ManagedFile"},
      {"null port", with([](Pieces& p) { p.port = "null"; }), "invalid type: null, expected u16"},
      {"top level not a record", "5", "invalid type: integer `5`, expected struct Manifest"},
      {"list as a map", with([](Pieces& p) { p.files = "{}"; }),
       "invalid type: map, expected a sequence"},
      {"number in the texts list",
       with([](Pieces& p) { p.connection = R"(["n", "h", 1, 2, "d", [true]])"; }),
       "invalid type: boolean `true`, expected a string"},
      {"missing key",
       R"({"schema": 1, "version": "1", "files": [], "connection": ["n", "h", 1, 2, "d", []]})",
       "missing field `launch`"},
      {"short record array", with([](Pieces& p) { p.connection = R"(["n", "h", 1, 2, "d"])"; }),
       "invalid length 5, expected struct Connection with 6 elements"},
      {"long record array",
       with([](Pieces& p) { p.connection = R"(["n", "h", 1, 2, "d", [], 0])"; }),
       "invalid length 7, expected struct Connection with 6 elements"},
      {"a long number quoted shortened",
       with([&](Pieces& p) { p.file = file_with_size + "1." + std::string(300, '0') + "}"; }),
       "invalid type: floating point `1." + std::string(97, '0') + "…" + std::string(100, '0') +
           "`, expected u64"},
      {"cut inside a long string, quoted shortened",
       R"({"schema": 1, "version": ")" + std::string(20000, 'v'),
       "last read: '\"" + std::string(98, 'v') + "…" + std::string(100, 'v') + "'"},
      {"key case matters",
       R"({"schema": 1, "Version": "1", "launch": "l", "files": [], "connection": ["n", "h", 1, 2, "d", []]})",
       "missing field `version`"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto got = read(c.text);
    ASSERT_FALSE(got.has_value());
    if (c.error.starts_with("invalid") || c.error.starts_with("missing") ||
        c.error.starts_with("duplicate field `")) {
      EXPECT_EQ(to_string(got.error()), c.error);
    } else {
      EXPECT_NE(to_string(got.error()).find(c.error), std::string::npos) << to_string(got.error());
    }
  }
}

}  // namespace
}  // namespace manifest_test
