#include <merovance/update.hpp>

#include "failing_file_ops.hpp"
#include "other_user.hpp"
#include "private_mounts.hpp"
#include "update_fixture.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <stop_token>
#include <system_error>
#include <thread>
#include <vector>

namespace update_test {
namespace {

using merovance::Manifest;
using merovance::UiMessage;
using merovance::update_files;
using merovance::testing::drain;
using merovance::testing::FailingFrom;
using merovance::testing::manifest_json;
using merovance::testing::pattern;
using merovance::testing::progress_of;
using merovance::testing::read_text;
using merovance::testing::sample_manifest;
using merovance::testing::sha256_hex;
using merovance::testing::statuses;
using merovance::testing::StopAfter;
using merovance::testing::TempDir;
using merovance::testing::UpdateFixture;
using merovance::testing::with_mounts;
using merovance::testing::write_text;
namespace fs = std::filesystem;

// The files of the installation, relative, without the run's own state.
std::vector<std::string> files_under(const fs::path& folder) {
  std::vector<std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file())
      found.push_back(fs::relative(entry.path(), folder).generic_string());
  }
  std::sort(found.begin(), found.end());
  return found;
}

class UpdateRun : public ::testing::Test, public UpdateFixture {
 protected:
  // One run; its messages.
  std::vector<UiMessage> run(merovance::Result<void>* result = nullptr,
                             merovance::FileOps* ops = nullptr) {
    auto [sender, receiver] = merovance::ui_channel();
    auto opts = options();
    opts.file_ops = ops;
    auto done = update_files(sender, opts);
    if (result != nullptr) *result = done;
    return drain(receiver);
  }
};

TEST_F(UpdateRun, FreshFolderGetsEveryFileTheSettingsAndTheMarker) {
  const auto archive = pattern(600000, 1);
  const auto program = std::string("#!/bin/sh\necho client\n");
  auto manifest = sample_manifest();
  manifest.launch = "bin/tools/kelvanor-client";
  manifest.files = {serve("data/data.grf", archive), serve("bin/tools/kelvanor-client", program),
                    serve("empty.dat", "")};
  publish(manifest);

  merovance::Result<void> result;
  const auto messages = run(&result);
  ASSERT_TRUE(result.has_value()) << to_string(result.error());

  EXPECT_EQ(read_text(game() / "data/data.grf"), archive);
  EXPECT_EQ(read_text(game() / "bin/tools/kelvanor-client"), program);
  EXPECT_TRUE(fs::is_regular_file(game() / "empty.dat"));
  EXPECT_EQ(fs::file_size(game() / "empty.dat"), 0U);
  EXPECT_EQ(read_text(game() / ".merovance-version"), "1.2\n");
  EXPECT_TRUE(read_text(game() / "config.json").starts_with("{\n  \"account_backgrounds\": []"));
  EXPECT_EQ(files_under(game()),
            (std::vector<std::string>{".merovance-lock", ".merovance-version",
                                      "bin/tools/kelvanor-client", "config.json", "data/data.grf",
                                      "empty.dat"}))
      << "no part file or backup stays";

  EXPECT_EQ(statuses(messages),
            (std::vector<std::string>{
                "Verificando atualizações…", "Versão disponível: 1.2", "Baixando data/data.grf…",
                "Verificando integridade de data/data.grf…", "Baixando bin/tools/kelvanor-client…",
                "Verificando integridade de bin/tools/kelvanor-client…", "Baixando empty.dat…",
                "Verificando integridade de empty.dat…"}));
  std::uint64_t last = 0;
  std::vector<std::string> progressed;
  for (const auto& p : progress_of(messages)) {
    if (p.file != "data/data.grf") {
      progressed.push_back(p.file);
      continue;
    }
    EXPECT_EQ(p.total, archive.size());
    EXPECT_GT(p.downloaded, last);
    EXPECT_LE(p.downloaded - last, 262144U);
    last = p.downloaded;
  }
  EXPECT_EQ(last, archive.size());
  EXPECT_EQ(progressed, std::vector<std::string>{"bin/tools/kelvanor-client"})
      << "no progress for zero bytes";
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(
      messages.back(),
      (UiMessage{UiMessage::Finished{"1.2",
                                     game() / "bin/tools/kelvanor-client",
                                     game(),
                                     sha256_hex(program),
                                     {"data/data.grf", "bin/tools/kelvanor-client", "empty.dat"},
                                     "data",
                                     {}}}));
}

// Also where the file mode creation mask would let the group write new
// files: the launcher's downloads are written by their owner alone, so the
// next run trusts them.
TEST_F(UpdateRun, SecondRunVerifiesAndFetchesNothing) {
  struct MaskForTheTest {
    mode_t before = ::umask(0002);
    ~MaskForTheTest() { ::umask(before); }
  } const mask;
  auto manifest = sample_manifest();
  manifest.launch = "client";
  manifest.files = {serve("client", "program"), serve("data/data.grf", pattern(1000, 2))};
  manifest.files[1].sha256 = merovance::testing::sha256_hex(pattern(1000, 2));
  for (auto& c : manifest.files[1].sha256) c = static_cast<char>(std::toupper(c));
  publish(manifest);
  merovance::Result<void> result;
  run(&result);
  ASSERT_TRUE(result.has_value()) << to_string(result.error());
  const int fetched = server.total_requests();
  write_text(game() / ".merovance-version", "old");
  fs::remove(game() / "config.json");

  const auto messages = run(&result);
  ASSERT_TRUE(result.has_value()) << to_string(result.error());
  EXPECT_EQ(statuses(messages),
            (std::vector<std::string>{"Verificando atualizações…", "Versão disponível: 1.2",
                                      "Verificado: client", "Verificado: data/data.grf"}));
  EXPECT_TRUE(progress_of(messages).empty());
  EXPECT_EQ(server.total_requests(), fetched + 1) << "only the manifest";
  EXPECT_EQ(read_text(game() / ".merovance-version"), "1.2\n");
  EXPECT_TRUE(fs::exists(game() / "config.json"));
}

// A run that finds every file current asks each name's status once: a
// file below the data folder is judged by the status its walk took, which
// the file's own check uses again.
TEST_F(UpdateRun, AnAllCurrentRunAsksEachNameItsStatusOnce) {
  class CountsStatuses : public merovance::FileOps {
   public:
    std::error_code link_status(const fs::path& path, struct stat& info) override {
      ++asked[path.native()];
      return FileOps::link_status(path, info);
    }
    std::map<std::string, int> asked;
  } counted;
  auto manifest = sample_manifest();
  manifest.launch = "client";
  manifest.files = {serve("client", "program"), serve("data/data.grf", "archive"),
                    serve("data/texture/a.bmp", "texture"), serve("BGM/01.mp3", "music")};
  publish(manifest);
  merovance::Result<void> result;
  run(&result);
  ASSERT_TRUE(result.has_value()) << to_string(result.error());

  run(&result, &counted);
  ASSERT_TRUE(result.has_value()) << to_string(result.error());
  for (const auto& [path, times] : counted.asked) EXPECT_EQ(times, 1) << path;
  for (const auto* file : {"client", "data/data.grf", "data/texture/a.bmp", "BGM/01.mp3"}) {
    EXPECT_TRUE(counted.asked.contains((game() / file).native())) << file;
  }
}

TEST_F(UpdateRun, AnEntryListedTwiceWithOneDigestIsFetchedOnce) {
  struct Case {
    const char* name;
    const char* second_path;
  };
  const Case cases[] = {{"the same text", "bin/client"}, {"the other separator", "bin\\client"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UpdateFixture f;
    auto manifest = sample_manifest();
    manifest.launch = "bin/client";
    const auto entry = f.serve("bin/client", "program");
    auto again = entry;
    again.path = c.second_path;
    manifest.files = {entry, again};
    f.publish(manifest);
    auto [sender, receiver] = merovance::ui_channel();
    const auto done = update_files(sender, f.options());
    ASSERT_TRUE(done.has_value()) << to_string(done.error());
    EXPECT_EQ(f.server.requests("/files/0"), 1);
    EXPECT_EQ(statuses(drain(receiver)).back(), std::string("Verificado: ") + c.second_path);
  }
}

// The launcher's own files, and one file listed with two digests, end the
// run before anything is fetched, whatever else the manifest lists first:
// the player's settings and the version marker stay as they were.
TEST(UpdateChecks, AManifestThatCannotConvergeIsRefusedBeforeAnyDownload) {
  const std::string reserved = "caminho reservado ao atualizador: ";
  const std::string twice = "arquivo listado duas vezes com SHA-256 diferentes: ";
  struct Case {
    std::vector<std::pair<std::string, std::string>> files;  // path and content
    std::string error;
  };
  const std::vector<Case> cases = {
      {{{"readme", "text"}, {"config.json", "{}"}}, reserved + "config.json"},
      {{{"Config.JSON", "{}"}}, reserved + "Config.JSON"},
      {{{".merovance-version", "9.9\n"}}, reserved + ".merovance-version"},
      {{{".update/x", "x"}}, reserved + ".update/x"},
      {{{".UPDATE\\data\\x.part", "x"}}, reserved + ".UPDATE\\data\\x.part"},
      {{{".update", "x"}}, reserved + ".update"},
      {{{".Merovance-Lock", "x"}}, reserved + ".Merovance-Lock"},
      {{{".merovance-aside-0123456789abcdef", "x"}},
       reserved + ".merovance-aside-0123456789abcdef"},
      {{{"config.json.part", "{}"}}, reserved + "config.json.part"},
      {{{"config.json.merovance-backup", "{}"}}, reserved + "config.json.merovance-backup"},
      {{{"Config.json.Merovance-Kept-0123456789abcdef", "{}"}},
       reserved + "Config.json.Merovance-Kept-0123456789abcdef"},
      {{{"data/data.merovance-backup", "x"}}, reserved + "data/data.merovance-backup"},
      {{{"data/data.merovance-part", "x"}}, reserved + "data/data.merovance-part"},
      {{{"readme", "one"}, {"readme", "two"}}, twice + "readme"},
      {{{"Data/Map.txt", "one"}, {"data\\map.TXT", "two"}}, twice + "Data/Map.txt e data\\map.TXT"},
      {{{"Ação.txt", "one"}, {"AÇÃO.txt", "two"}}, twice + "Ação.txt e AÇÃO.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    UpdateFixture f;
    write_text(f.game() / "config.json", R"({"player": "settings"})");
    write_text(f.game() / ".merovance-version", "1.1\n");
    auto manifest = sample_manifest();
    for (const auto& [path, content] : c.files) manifest.files.push_back(f.serve(path, content));
    f.publish(manifest);
    auto [sender, receiver] = merovance::ui_channel();
    const auto done = update_files(sender, f.options());
    ASSERT_FALSE(done.has_value());
    EXPECT_EQ(to_string(done.error()), c.error);
    EXPECT_EQ(f.server.total_requests(), 1) << "only the manifest";
    EXPECT_EQ(read_text(f.game() / "config.json"), R"({"player": "settings"})");
    EXPECT_EQ(read_text(f.game() / ".merovance-version"), "1.1\n");
    EXPECT_FALSE(fs::exists(f.game() / "readme"));
  }
}

TEST_F(UpdateRun, NoFilesGoesStraightToSettingsMarkerAndClient) {
  publish(sample_manifest());
  write_text(game() / "kelvanor-client", "installed earlier");
  merovance::Result<void> result;
  const auto messages = run(&result);
  ASSERT_TRUE(result.has_value()) << to_string(result.error());
  EXPECT_EQ(statuses(messages),
            (std::vector<std::string>{"Verificando atualizações…", "Versão disponível: 1.2"}));
  EXPECT_EQ(read_text(game() / ".merovance-version"), "1.2\n");
  EXPECT_TRUE(fs::exists(game() / "config.json"));
  EXPECT_EQ(messages.back(), (UiMessage{UiMessage::Finished{"1.2",
                                                            game() / "kelvanor-client",
                                                            game(),
                                                            sha256_hex("installed earlier"),
                                                            {},
                                                            "data",
                                                            {}}}));
}

TEST_F(UpdateRun, FaultsEndTheRunAndLeaveTheDiskAsDocumented) {
  const std::string old_content = "old content";
  const std::string fresh = "fresh content";  // 13 bytes
  const auto os_text = FailingFrom::error().message();
  struct Case {
    const char* name;
    // Sets up the server; returns the entry of "x".
    std::function<merovance::ManagedFile(UpdateFixture&)> entry;
    // Renames from this file fail, relative to the installation folder, or
    // null.
    const char* failing_rename;
    // The whole chain, files named from the installation folder, or its start
    // when it ends with ": ".
    std::string error;
    bool part_file_stays;
  };
  const auto served = [&](std::function<void(merovance::testing::ScriptedResponse&)> change) {
    return [=](UpdateFixture& f) {
      auto entry = f.serve("x", fresh);
      auto response = merovance::testing::respond(fresh);
      change(response);
      f.server.set(entry.url.substr(entry.url.find("/files/")), response);
      return entry;
    };
  };
  const std::vector<Case> cases = {
      {"wrong digest",
       [&](UpdateFixture& f) {
         auto entry = f.serve("x", fresh);
         entry.sha256 = sha256_hex("something else");
         return entry;
       },
       nullptr, "falha atualizando x: SHA-256 não confere; arquivo descartado", false},
      {"wrong announced length", served([](auto& r) { r.announced_length = 5; }), nullptr,
       "falha atualizando x: tamanho anunciado não confere", false},
      {"file missing on the server",
       [&](UpdateFixture& f) {
         auto entry = f.serve("x", fresh);
         entry.url = f.server.url("/nowhere");
         return entry;
       },
       nullptr,
       "falha atualizando x: arquivo de atualização indisponível: HTTP status 404 Not Found",
       false},
      {"server unreachable",
       [&](UpdateFixture& f) {
         auto entry = f.serve("x", fresh);
         entry.url = fmt::format("https://127.0.0.1:{}/x", merovance::testing::closed_port());
         return entry;
       },
       nullptr, "falha atualizando x: download interrompido: ", false},
      {"connection closed mid-body", served([](auto& r) { r.drop_after = 4; }), nullptr,
       "falha atualizando x: ", true},
      {"no length and a short body", served([](auto& r) {
         r.announced_length = std::optional<std::uint64_t>();
         r.body = "short";
       }),
       nullptr, "falha atualizando x: download incompleto: esperado 13, recebido 5", true},
      {"new file not moved in", [&](UpdateFixture& f) { return f.serve("x", fresh); },
       ".update/x.part",
       "falha atualizando x: não foi possível ativar o arquivo novo: x: " + os_text, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UpdateFixture f;
    write_text(f.game() / "x", old_content);
    auto manifest = sample_manifest();
    manifest.files = {c.entry(f)};
    f.publish(manifest);
    auto [sender, receiver] = merovance::ui_channel();
    auto options = f.options();
    std::optional<FailingFrom> ops;
    if (c.failing_rename != nullptr) {
      ops.emplace(f.game() / c.failing_rename);
      options.file_ops = &*ops;
    }
    const auto done = update_files(sender, options);
    ASSERT_FALSE(done.has_value());
    const auto text = to_string(done.error());
    const auto& expected = c.error;
    if (expected.ends_with(": ")) {
      EXPECT_TRUE(text.starts_with(expected)) << text;
      EXPECT_GT(text.size(), expected.size()) << text;
    } else {
      EXPECT_EQ(text, expected);
    }
    EXPECT_EQ(read_text(f.game() / "x"), old_content);
    EXPECT_EQ(fs::exists(f.game() / ".update/x.part"), c.part_file_stays);
    EXPECT_FALSE(fs::exists(f.game() / "x.merovance-backup"));
    EXPECT_FALSE(fs::exists(f.game() / ".merovance-version"));
    EXPECT_FALSE(fs::exists(f.game() / "config.json"));
  }
}

// A link planted at one of the launcher's working names is never followed:
// nothing outside the game folder is written or created, the run puts a
// file or folder of its own in the link's place, and the next run verifies
// what the first one wrote.
TEST(UpdateLinks, ALinkAtAWorkingNameIsNotFollowed) {
  struct Case {
    const char* link;     // in the game folder
    const char* pointee;  // in the outside folder; empty: the folder itself
    const char* entry;    // the one managed file, also the client
  };
  const Case cases[] = {
      {".update/x.part", "victim", "x"},
      {".update/x.part", "created", "x"},
      {"config.json.part", "victim", "x"},
      {"config.json.part", "created", "x"},
      {".merovance-version", "victim", "x"},
      {".merovance-version", "created", "x"},
      {".update", "", "x"},
      {".update/sub", "", "sub/x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(fmt::format("{} -> {}", c.link, c.pointee));
    UpdateFixture f;
    const TempDir outside;
    write_text(outside / "victim", "outside content");
    fs::create_directories(f.game() / fs::path(c.link).parent_path());
    fs::create_symlink(outside / c.pointee, f.game() / c.link);
    auto manifest = sample_manifest();
    manifest.launch = c.entry;
    manifest.files = {f.serve(c.entry, "fresh content")};
    f.publish(manifest);

    auto [sender, receiver] = merovance::ui_channel();
    const auto done = update_files(sender, f.options());
    ASSERT_TRUE(done.has_value()) << to_string(done.error());
    EXPECT_EQ(files_under(outside.path()), std::vector<std::string>{"victim"});
    EXPECT_EQ(read_text(outside / "victim"), "outside content");
    EXPECT_FALSE(fs::is_symlink(f.game() / c.link));
    for (const auto* own : {c.entry, ".merovance-version", "config.json"}) {
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(f.game() / own))) << own;
    }
    EXPECT_EQ(read_text(f.game() / c.entry), "fresh content");
    EXPECT_EQ(read_text(f.game() / ".merovance-version"), "1.2\n");

    drain(receiver);
    const auto again = update_files(sender, f.options());
    ASSERT_TRUE(again.has_value()) << to_string(again.error());
    EXPECT_EQ(statuses(drain(receiver)).back(), std::string("Verificado: ") + c.entry);
  }
}

// A run ended at any file operation, as by a kill or a power cut, leaves
// every managed file in place, old or new, the client program among them,
// and the next run completes the update. The backups an earlier version
// left beside the files are gone after it, whether a file was verified or
// replaced; none is made.
TEST(UpdateActivation, EveryFileIsPresentWhereverTheRunStops) {
  const std::vector<std::string> names = {"a", "b", "bin/client", "d"};
  bool completed = false;
  for (int allowed = 0; !completed && allowed < 100; ++allowed) {
    SCOPED_TRACE(fmt::format("stopped after {} operations", allowed));
    UpdateFixture f;
    auto manifest = sample_manifest();
    manifest.launch = "bin/client";
    for (const auto& name : names) {
      write_text(f.game() / name, "old " + name);
      write_text(merovance::backup_path(f.game() / name), "older " + name);
      manifest.files.push_back(f.serve(name, "new " + name));
    }
    f.publish(manifest);
    StopAfter ops(allowed);
    auto options = f.options();
    options.file_ops = &ops;
    auto [sender, receiver] = merovance::ui_channel();
    completed = update_files(sender, options).has_value();
    for (const auto& name : names) {
      const auto path = f.game() / name;
      ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(path))) << name << " is missing";
      const auto text = read_text(path);
      EXPECT_TRUE(text == "old " + name || text == "new " + name) << text;
    }
    const auto again = update_files(sender, f.options());
    ASSERT_TRUE(again.has_value()) << to_string(again.error());
    for (const auto& name : names) EXPECT_EQ(read_text(f.game() / name), "new " + name);
    EXPECT_EQ(files_under(f.game()),
              (std::vector<std::string>{".merovance-lock", ".merovance-version", "a", "b",
                                        "bin/client", "config.json", "d"}))
        << "no backup or part file stays";
  }
  EXPECT_TRUE(completed);
}

// An error of the operating system names the file it concerns, from the
// game folder.
TEST(UpdateErrors, SystemErrorsNameTheirFile) {
  struct Case {
    const char* name;
    std::function<void(const fs::path& game)> setup;
    const char* file;
    int error;
  };
  const Case cases[] = {
      {"the staging folder is a file", [](const fs::path& g) { write_text(g / ".update", "x"); },
       ".update", ENOTDIR},
      // A file of the process's own memory reads as a regular file, but its
      // first page is never mapped: reading it fails even for root.
      {"the settings cannot be read",
       [](const fs::path& g) { fs::create_symlink("/proc/self/mem", g / "config.json"); },
       "config.json", EIO},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UpdateFixture f;
    c.setup(f.game());
    write_text(f.game() / "client", "program");
    auto manifest = sample_manifest();
    manifest.launch = "client";
    f.publish(manifest);
    auto [sender, receiver] = merovance::ui_channel();
    const auto done = update_files(sender, f.options());
    ASSERT_FALSE(done.has_value());
    EXPECT_EQ(
        to_string(done.error()),
        fmt::format("{}: {}", c.file, std::error_code(c.error, std::system_category()).message()));
  }
}

// A slow transfer shows that it moves: the progress counts the bytes
// received, reported every tenth of a second or so, for the manifest and
// for each file. Once the manifest is read its count is cleared.
TEST(UpdateProgress, ASlowTransferReportsWhatHasArrived) {
  const auto file = pattern(3000, 8);
  for (const bool slow_manifest : {true, false}) {
    SCOPED_TRACE(slow_manifest ? "manifest" : "file");
    UpdateFixture f;
    auto manifest = sample_manifest();
    manifest.launch = "x";
    manifest.files = {f.serve("x", file)};
    const auto listing = manifest_json(manifest);
    auto response =
        slow_manifest ? merovance::testing::respond(listing) : merovance::testing::respond(file);
    // About 0.6 s in pieces of a twentieth of the whole.
    response.trickle = {response.body.size() / 20 + 1, std::chrono::milliseconds(30)};
    f.publish(manifest);
    f.server.set(slow_manifest ? "/client-manifest.json" : "/files/0", response);
    auto options = f.options();
    options.minimum_rate = {10, std::chrono::milliseconds(60000)};
    auto [sender, receiver] = merovance::ui_channel();
    const auto done = update_files(sender, options);
    ASSERT_TRUE(done.has_value()) << to_string(done.error());

    const std::string name = slow_manifest ? "client-manifest.json" : "x";
    const std::uint64_t size = slow_manifest ? listing.size() : file.size();
    std::vector<std::uint64_t> counts;
    std::vector<merovance::UiMessage::Progress> after;
    for (const auto& p : progress_of(drain(receiver))) {
      if (p.file == name && after.empty()) {
        EXPECT_EQ(p.total, size);
        counts.push_back(p.downloaded);
      } else {
        after.push_back(p);
      }
    }
    ASSERT_GE(counts.size(), 3U) << "the count moves while the bytes arrive";
    EXPECT_TRUE(std::is_sorted(counts.begin(), counts.end()));
    EXPECT_GT(counts.front(), 0U);
    EXPECT_LT(counts[counts.size() - 2], size);
    if (slow_manifest) {
      ASSERT_FALSE(after.empty());
      EXPECT_EQ(after.front(), (merovance::UiMessage::Progress{"", 0, 0}));
    } else {
      EXPECT_EQ(counts.back(), size);
      EXPECT_TRUE(after.empty());
    }
  }
}

TEST_F(UpdateRun, ABodyLongerThanTheSizeStopsAtTheSize) {
  auto manifest = sample_manifest();
  auto entry = serve("x", "0123456789");
  auto response = merovance::testing::respond(pattern(3000000, 3));
  response.announced_length = std::optional<std::uint64_t>();
  server.set("/files/0", response);
  manifest.files = {entry};
  publish(manifest);
  merovance::Result<void> result;
  const auto messages = run(&result);
  ASSERT_FALSE(result.has_value());
  const std::string expected = "falha atualizando x: download incompleto: esperado 10, recebido ";
  const auto text = to_string(result.error());
  ASSERT_TRUE(text.starts_with(expected)) << text;
  EXPECT_GT(std::stoull(text.substr(expected.size())), 10U);
  EXPECT_LE(fs::file_size(game() / ".update/x.part"), 10U) << "nothing past the size is written";
  EXPECT_TRUE(progress_of(messages).empty());
}

TEST_F(UpdateRun, ABodyLongerThanTheSizeIsCountedToTheEndOfItsBlock) {
  struct Case {
    std::size_t body;
    std::uint64_t counted;
  };
  // Blocks are 262144 bytes.
  const Case cases[] = {{12, 12}, {100000, 100000}, {3000000, 262144}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    UpdateFixture f;
    auto manifest = sample_manifest();
    auto entry = f.serve("x", "0123456789");
    auto response = merovance::testing::respond(pattern(c.body, 3));
    response.announced_length = std::optional<std::uint64_t>();
    f.server.set("/files/0", response);
    manifest.files = {entry};
    f.publish(manifest);
    auto [sender, receiver] = merovance::ui_channel();
    const auto done = update_files(sender, f.options());
    ASSERT_FALSE(done.has_value());
    EXPECT_EQ(to_string(done.error()),
              fmt::format("falha atualizando x: download incompleto: esperado 10, recebido {}",
                          c.counted));
    EXPECT_LE(fs::file_size(f.game() / ".update/x.part"), 10U);
    EXPECT_TRUE(progress_of(drain(receiver)).empty());
  }
}

// What stands at a managed file's name or at its backup's: only a regular
// file is swapped, and counts as current only when no one but its owner, the
// launcher's user or root, may write it; at a backup's name only what an
// older run could have left (a regular file with one name) is removed.
TEST_F(UpdateRun, OnlyARegularFileIsSwapped) {
  const TempDir elsewhere;
  write_text(elsewhere / "file", "not ours");
  struct Case {
    const char* name;
    std::function<void(const fs::path& game)> setup;
    const char* path;
    std::string error;  // empty: the run succeeds
    std::function<void(const fs::path& game)> check;
    bool needs_root = false;
  };
  const auto unchanged = [](const char* file, const char* text) {
    return [=](const fs::path& game) { EXPECT_EQ(read_text(game / file), text); };
  };
  const std::vector<Case> cases = {
      {"a folder", [](const fs::path& g) { write_text(g / "data/save.dat", "player's"); }, "data",
       "o destino não é um arquivo comum: data", unchanged("data/save.dat", "player's")},
      {"a folder named with a dot", [](const fs::path& g) { write_text(g / "bin/a", "player's"); },
       "bin/.", "o destino não é um arquivo comum: bin", unchanged("bin/a", "player's")},
      {"a link", [&](const fs::path& g) { fs::create_symlink(elsewhere / "file", g / "linked"); },
       "linked", "o destino não é um arquivo comum: linked",
       [&](const fs::path& g) {
         EXPECT_TRUE(fs::is_symlink(g / "linked"));
         EXPECT_EQ(read_text(elsewhere / "file"), "not ours");
       }},
      {"a folder at the name of a backup",
       [](const fs::path& g) {
         write_text(g / "x", "old");
         write_text(g / "x.merovance-backup/save.dat", "player's");
       },
       "x", "",
       [](const fs::path& g) {
         EXPECT_EQ(read_text(g / "x"), "fresh");
         EXPECT_EQ(read_text(g / "x.merovance-backup/save.dat"), "player's");
       }},
      {"a backup file of an older run",
       [](const fs::path& g) {
         write_text(g / "x", "old");
         write_text(g / "x.merovance-backup", "stale");
       },
       "x", "",
       [](const fs::path& g) {
         EXPECT_EQ(read_text(g / "x"), "fresh");
         EXPECT_FALSE(fs::exists(g / "x.merovance-backup"));
       }},
      {"a link at the name of a backup",
       [&](const fs::path& g) {
         write_text(g / "x", "old");
         fs::create_symlink(elsewhere / "file", g / "x.merovance-backup");
       },
       "x", "",
       [&](const fs::path& g) {
         EXPECT_EQ(read_text(g / "x"), "fresh");
         EXPECT_TRUE(fs::is_symlink(g / "x.merovance-backup"));
         EXPECT_EQ(read_text(elsewhere / "file"), "not ours");
       }},
      {"a second name of a player's file at the name of a backup, beside a current file",
       [](const fs::path& g) {
         write_text(g / "x", "fresh");
         write_text(g / "x.txt", "player's");
         fs::create_hard_link(g / "x.txt", g / "x.merovance-backup");
       },
       "x", "",
       [](const fs::path& g) {
         EXPECT_EQ(fs::hard_link_count(g / "x.txt"), 2U);
         EXPECT_EQ(read_text(g / "x.merovance-backup"), "player's");
       }},
      {"the right bytes that others may write",
       [](const fs::path& g) {
         write_text(g / "x", "fresh");
         ASSERT_EQ(::chmod((g / "x").c_str(), 0666), 0);
       },
       "x", "",
       [](const fs::path& g) {
         EXPECT_EQ(read_text(g / "x"), "fresh");
         EXPECT_EQ(
             fs::status(g / "x").permissions() & (fs::perms::group_write | fs::perms::others_write),
             fs::perms::none)
             << "downloaded again";
       }},
      {"the right bytes that another user owns",
       [](const fs::path& g) {
         write_text(g / "x", "fresh");
         ASSERT_EQ(::chown((g / "x").c_str(), 65534, 65534), 0);
       },
       "x", "",
       [](const fs::path& g) {
         EXPECT_EQ(read_text(g / "x"), "fresh");
         struct stat info {};
         ASSERT_EQ(::stat((g / "x").c_str(), &info), 0);
         EXPECT_EQ(info.st_uid, ::geteuid()) << "downloaded again";
       },
       true},
  };
  bool skipped = false;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needs_root && ::geteuid() != 0) {
      skipped = true;
      continue;
    }
    UpdateFixture f;
    c.setup(f.game());
    auto manifest = sample_manifest();
    manifest.launch = "client";
    write_text(f.game() / "client", "program");
    manifest.files = {f.serve(c.path, "fresh")};
    f.publish(manifest);
    auto [sender, receiver] = merovance::ui_channel();
    const auto done = update_files(sender, f.options());
    if (c.error.empty()) {
      EXPECT_TRUE(done.has_value()) << to_string(done.error());
    } else {
      ASSERT_FALSE(done.has_value());
      EXPECT_EQ(to_string(done.error()), fmt::format("falha atualizando {}: {}", c.path, c.error));
      EXPECT_FALSE(fs::exists(f.game() / ".merovance-version"));
    }
    c.check(f.game());
    EXPECT_FALSE(fs::exists(f.game() / "data.merovance-backup"));
    EXPECT_FALSE(fs::exists(f.game() / "bin.merovance-backup"));
    EXPECT_FALSE(fs::exists(f.game() / "linked.merovance-backup"));
  }
  if (skipped) GTEST_SKIP() << "a file another user owns needs root";
}

TEST_F(UpdateRun, AStalledTransferFailsInsteadOfWaiting) {
  const std::string stalled = "transferência parada: menos de 1024 bytes em 0.3 s";
  struct Case {
    const char* name;
    bool manifest;  // the manifest stalls, else the one file
    bool before_head;
    std::string error;
  };
  const Case cases[] = {
      {"manifest never answered", true, true, "servidor de atualização indisponível: " + stalled},
      {"manifest cut short", true, false, "manifesto de atualização inválido: " + stalled},
      {"file cut short", false, false, "falha atualizando x: " + stalled},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UpdateFixture f;
    auto manifest = sample_manifest();
    manifest.files = {f.serve("x", pattern(100000, 4))};
    f.publish(manifest);
    const std::string path = c.manifest ? "/client-manifest.json" : "/files/0";
    auto response = c.manifest ? merovance::testing::respond(manifest_json(manifest))
                               : merovance::testing::respond(pattern(100000, 4));
    if (c.before_head) {
      response.hold = true;
    } else {
      response.stall_after = 10;
    }
    f.server.set(path, response);
    auto options = f.options();
    options.stall = {1024, std::chrono::milliseconds(300)};
    auto [sender, receiver] = merovance::ui_channel();
    const auto done = update_files(sender, options);
    ASSERT_FALSE(done.has_value());
    EXPECT_EQ(to_string(done.error()), c.error);
  }
}

// The window closing asks the run to stop: a transfer under way ends within
// about a second rather than at the stall limit, and a run asked before it
// starts fetches nothing.
TEST(UpdateStop, AStopEndsTheRunInsteadOfWaitingForTheServer) {
  struct Case {
    const char* name;
    bool stop_first;                  // else stopped while the one file hangs
    std::vector<std::string> errors;  // the stop may land before or after the answer's head
  };
  const Case cases[] = {
      {"stopped before the run",
       true,
       {"servidor de atualização indisponível: atualização cancelada"}},
      {"stopped in a hanging transfer",
       false,
       {"falha atualizando x: atualização cancelada",
        "falha atualizando x: download interrompido: atualização cancelada"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UpdateFixture f;
    auto manifest = sample_manifest();
    manifest.files = {f.serve("x", pattern(100000, 4))};
    f.publish(manifest);
    auto response = merovance::testing::respond(pattern(100000, 4));
    response.stall_after = 10;
    f.server.set("/files/0", response);
    auto options = f.options();
    options.stall = {1024, std::chrono::milliseconds(60000)};
    std::stop_source stop;
    if (c.stop_first) stop.request_stop();
    std::jthread stopper([&stop, &f] {
      while (f.server.requests("/files/0") == 0 && !stop.stop_requested()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      stop.request_stop();
    });
    auto [sender, receiver] = merovance::ui_channel();
    const auto done = update_files(sender, options, stop.get_token());
    ASSERT_FALSE(done.has_value());
    EXPECT_NE(std::find(c.errors.begin(), c.errors.end(), to_string(done.error())), c.errors.end())
        << to_string(done.error());
    EXPECT_FALSE(fs::exists(f.game() / ".merovance-version"));
  }
}

// A server that trickles its answer just fast enough to pass the stall
// limit fails the run once the average over the rate's period is below
// the bar; a fast one is left alone.
TEST(UpdateRate, ATransferBelowTheMinimumRateFails) {
  const std::string slow =
      "transferência lenta demais: menos de 2000 bytes/s em média durante 0.5 s";
  const auto file = pattern(20000, 6);
  struct Case {
    const char* name;
    bool manifest;  // the manifest trickles, else the one file
    merovance::testing::ScriptedResponse::Trickle trickle;
    std::string error;  // empty: the run succeeds
  };
  // 400 and 100,000 bytes a second against a bar of 2,000.
  const Case cases[] = {
      {"manifest",
       true,
       {20, std::chrono::milliseconds(50)},
       "manifesto de atualização inválido: " + slow},
      {"file", false, {20, std::chrono::milliseconds(50)}, "falha atualizando x: " + slow},
      {"fast file", false, {2000, std::chrono::milliseconds(20)}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UpdateFixture f;
    auto manifest = sample_manifest();
    manifest.launch = "x";
    manifest.files = {f.serve("x", file)};
    f.publish(manifest);
    auto response = c.manifest ? merovance::testing::respond(manifest_json(manifest))
                               : merovance::testing::respond(file);
    response.trickle = c.trickle;
    f.server.set(c.manifest ? "/client-manifest.json" : "/files/0", response);
    auto options = f.options();
    options.stall = {10, std::chrono::milliseconds(5000)};
    options.minimum_rate = {2000, std::chrono::milliseconds(500)};
    auto [sender, receiver] = merovance::ui_channel();
    const auto done = update_files(sender, options);
    if (c.error.empty()) {
      EXPECT_TRUE(done.has_value()) << to_string(done.error());
      EXPECT_EQ(read_text(f.game() / "x"), file);
    } else {
      ASSERT_FALSE(done.has_value());
      EXPECT_EQ(to_string(done.error()), c.error);
      EXPECT_FALSE(fs::exists(f.game() / "x"));
    }
  }
}

// The lock file, opened by the run, removed before its status is taken: a
// launcher that replaced it meanwhile.
class UnlinksTheLockFileOnce : public merovance::FileOps {
 public:
  std::error_code status(int fd, struct stat& info) override {
    std::error_code ec;
    const auto opened = fs::read_symlink(fmt::format("/proc/self/fd/{}", fd), ec);
    if (!unlinked_ && !ec && opened.filename() == ".merovance-lock") {
      unlinked_ = true;
      EXPECT_EQ(::unlink(opened.c_str()), 0);
    }
    return FileOps::status(fd, info);
  }

 private:
  bool unlinked_ = false;
};

// The run lock is a file only the launcher's user may open. A lock anyone
// takes on the game folder itself changes nothing, the previous version's
// included, which locked it. The player's other launcher holding it, or
// one of an earlier version holding the staging folder it made the
// player's alone, ends the run at once, saying what to do, with nothing
// asked of the server and the other's part file left as it is; the retry
// succeeds once it is free. A staging folder others could open, held
// through a descriptor opened then, is replaced. Anything but a regular
// file with one name at the lock's name is refused by what it is, and left
// there; a file of another user, root's too, or one others could open,
// held or not, is replaced by one of the player's. A run refused before it
// looks at the game folder's files makes nothing there.
TEST_F(UpdateRun, TheRunLockIsOneOnlyThePlayerCanHold) {
  using merovance::testing::as_user;
  using merovance::testing::kOtherGroup;
  using merovance::testing::kOtherUser;
  const std::string another_launcher =
      "outro launcher já está atualizando esta pasta: espere que ele termine, ou feche-o, e tente "
      "novamente";
  const std::string refused_folder = "a pasta do jogo pertence a outro usuário";
  struct Case {
    const char* name;
    // What stands at or holds the lock; a descriptor to close before the
    // retry, or -1. Run as another user where `as_other_user`.
    std::function<int(const fs::path& game)> setup;
    std::string error;  // empty: the run succeeds
    bool as_other_user = false;
    bool needs_root = false;  // to give a file to another user, or to be one
    // The launcher runs as another user, in a game folder of theirs.
    bool launcher_other_user = false;
    merovance::FileOps* ops = nullptr;
  };
  const auto locked = [](const fs::path& path, int flags, int operation) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0600);
    EXPECT_GE(fd, 0) << path;
    EXPECT_EQ(::flock(fd, operation | LOCK_NB), 0) << path;
    return fd;
  };
  const auto lock_file = [](const fs::path& game, mode_t mode, uid_t owner) {
    write_text(game / ".merovance-lock", "");
    EXPECT_EQ(::chmod((game / ".merovance-lock").c_str(), mode), 0);
    EXPECT_EQ(::chown((game / ".merovance-lock").c_str(), owner, owner), 0);
  };
  UnlinksTheLockFileOnce unlinks_the_lock_file;
  const std::vector<Case> cases = {
      {"the game folder locked through a descriptor opened read-only",
       [&](const fs::path& game) { return locked(game, O_RDONLY | O_DIRECTORY, LOCK_SH); }, ""},
      {"the game folder held by a launcher of the previous version",
       [&](const fs::path& game) { return locked(game, O_RDONLY | O_DIRECTORY, LOCK_EX); }, ""},
      {"the game folder locked by another user",
       [&](const fs::path& game) { return locked(game, O_RDONLY | O_DIRECTORY, LOCK_EX); }, "",
       true, true},
      {"the lock held by the player's other launcher",
       [&](const fs::path& game) {
         return locked(game / ".merovance-lock", O_RDWR | O_CREAT, LOCK_EX);
       },
       another_launcher},
      {"the staging folder held by a launcher of an earlier version writing its part file",
       [&](const fs::path& game) {
         fs::create_directories(game / ".update");
         fs::permissions(game / ".update", fs::perms::owner_all);
         write_text(game / ".update/client.part", "half a download");
         return locked(game / ".update", O_RDONLY | O_DIRECTORY | O_NOFOLLOW, LOCK_EX);
       },
       another_launcher},
      {"the staging folder 0755, opened and held by another user before the run",
       [&](const fs::path& game) {
         fs::create_directories(game / ".update");
         EXPECT_EQ(::chmod((game / ".update").c_str(), 0755), 0);
         int fd = -1;
         EXPECT_TRUE(as_user(kOtherUser, kOtherGroup, [&] {
           fd = locked(game / ".update", O_RDONLY | O_DIRECTORY | O_NOFOLLOW, LOCK_EX);
         }));
         return fd;
       },
       "", false, true},
      {"a link to a file of the player's",
       [](const fs::path& game) {
         write_text(game.parent_path() / "elsewhere", "the player's");
         fs::create_symlink(game.parent_path() / "elsewhere", game / ".merovance-lock");
         return -1;
       },
       "a trava do launcher é um link: .merovance-lock"},
      {"a link leading nowhere",
       [](const fs::path& game) {
         fs::create_symlink(game.parent_path() / "nowhere", game / ".merovance-lock");
         return -1;
       },
       "a trava do launcher é um link: .merovance-lock"},
      {"a pipe",
       [](const fs::path& game) {
         EXPECT_EQ(::mkfifo((game / ".merovance-lock").c_str(), 0600), 0);
         return -1;
       },
       "a trava do launcher não é um arquivo comum: .merovance-lock"},
      {"a second name of a file of the player's",
       [](const fs::path& game) {
         write_text(game.parent_path() / "elsewhere", "the player's");
         fs::create_hard_link(game.parent_path() / "elsewhere", game / ".merovance-lock");
         return -1;
       },
       "a trava do launcher tem outro nome (um link físico): .merovance-lock"},
      {"another user's file",
       [&](const fs::path& game) {
         lock_file(game, 0600, kOtherUser);
         return -1;
       },
       "", false, true},
      {"a file of root's the launcher's user cannot open",
       [&](const fs::path& game) {
         lock_file(game, 0600, 0);
         return -1;
       },
       "", false, true, true},
      {"a file of the launcher's user they may not open, 0000",
       [&](const fs::path& game) {
         lock_file(game, 0000, kOtherUser);
         return -1;
       },
       "", false, true, true},
      {"a file of the player's others could open, held by another user",
       [&](const fs::path& game) {
         lock_file(game, 0644, ::geteuid());
         int fd = -1;
         EXPECT_TRUE(as_user(kOtherUser, kOtherGroup,
                             [&] { fd = locked(game / ".merovance-lock", O_RDONLY, LOCK_EX); }));
         return fd;
       },
       "", false, true},
      {"the lock file removed between its open and its status",
       [&](const fs::path& game) {
         lock_file(game, 0600, ::geteuid());
         return -1;
       },
       "", false, false, false, &unlinks_the_lock_file},
      {"a run as root in a game folder of another user's",
       [&](const fs::path& game) {
         EXPECT_EQ(::chown(game.c_str(), kOtherUser, kOtherGroup), 0);
         return -1;
       },
       refused_folder, false, true},
  };
  const bool root = ::geteuid() == 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needs_root && !root) continue;
    UpdateFixture f;
    auto manifest = sample_manifest();
    manifest.launch = "client";
    manifest.files = {f.serve("client", "program")};
    f.publish(manifest);
    const auto lock_path = f.game() / ".merovance-lock";
    const uid_t launcher = c.launcher_other_user ? kOtherUser : ::geteuid();
    if (c.launcher_other_user) {
      ASSERT_EQ(::chown(f.game().c_str(), kOtherUser, kOtherGroup), 0);
    }
    const auto run = [&] {
      merovance::Result<void> done;
      auto options = f.options();
      options.file_ops = c.ops;
      const auto body = [&] {
        auto [sender, receiver] = merovance::ui_channel();
        done = update_files(sender, options);
      };
      if (c.launcher_other_user) {
        EXPECT_TRUE(as_user(kOtherUser, kOtherGroup, body));
      } else {
        body();
      }
      return done;
    };
    int held = -1;
    if (c.as_other_user) {
      ASSERT_TRUE(as_user(kOtherUser, kOtherGroup, [&] { held = c.setup(f.game()); }));
    } else {
      held = c.setup(f.game());
    }
    const auto at_lock = fs::symlink_status(lock_path).type();
    const auto done = run();
    if (c.error.empty()) {
      EXPECT_TRUE(done.has_value()) << to_string(done.error());
      EXPECT_EQ(read_text(f.game() / "client"), "program");
      struct stat lock {};
      ASSERT_EQ(::lstat(lock_path.c_str(), &lock), 0);
      EXPECT_EQ(lock.st_mode & 07777, 0600U);
      EXPECT_EQ(lock.st_uid, launcher);
      EXPECT_EQ(lock.st_nlink, 1U);
    } else {
      ASSERT_FALSE(done.has_value());
      EXPECT_EQ(to_string(done.error()), c.error);
      EXPECT_EQ(f.server.total_requests(), 0);
      EXPECT_FALSE(fs::exists(f.game() / "client"));
      if (at_lock != fs::file_type::not_found) {
        EXPECT_EQ(fs::symlink_status(lock_path).type(), at_lock) << "left there";
      }
      if (c.error == refused_folder) {
        EXPECT_FALSE(fs::exists(lock_path)) << "nothing made";
      }
      EXPECT_FALSE(fs::exists(f.game().parent_path() / "nowhere"));
    }
    if (fs::exists(f.game() / ".update/client.part")) {
      EXPECT_EQ(read_text(f.game() / ".update/client.part"), "half a download");
    }
    EXPECT_FALSE(merovance::testing::name_starting_with(f.game(), ".merovance-aside-"));
    if (held >= 0) {
      ::close(held);
      if (c.error == another_launcher) {
        const auto retried = run();
        EXPECT_TRUE(retried.has_value()) << to_string(retried.error());
      }
    }
  }
  if (!root) GTEST_SKIP() << "another user's file and lock need root";
}

// The names the launcher reads or makes in the game folder, as a run under
// sudo leaves them (root's) for the player, who cannot use some of them: a
// settings file they cannot read is kept aside with its bytes and a new one
// made, said in the log and beside "Jogar"; a staging folder of root's is
// replaced, and what cannot be removed of it is named beside "Jogar" with
// the command that frees the space, at every run that finds it; the
// version marker is replaced. A folder at a file's name is no one's to
// remove: the run ends before anything is fetched, naming it, its owner and
// the command. The launcher runs as another user in a game folder of
// theirs.
TEST_F(UpdateRun, WhatARunAsRootLeftIsTakenBackOrRefusedByName) {
  using merovance::testing::as_user;
  using merovance::testing::kOtherGroup;
  using merovance::testing::kOtherUser;
  if (::geteuid() != 0) GTEST_SKIP() << "root's files and another user need root";
  const std::string player_settings = R"({"keybindings": {"Sit": "Insert"}, "volume": 0.5})";
  const auto of_root = [](const fs::path& path, mode_t mode) {
    ASSERT_EQ(::chown(path.c_str(), 0, 0), 0) << path;
    ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
  };
  const auto owner_of = [](const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_uid;
  };
  // The names in the game folder that begin with `prefix`.
  const auto named = [](const fs::path& game, std::string_view prefix) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(game)) {
      if (entry.path().filename().native().starts_with(prefix)) found.push_back(entry.path());
    }
    return found;
  };
  const auto settings = [](const fs::path& game) {
    return nlohmann::json::parse(read_text(game / "config.json"));
  };
  struct Case {
    const char* name;
    std::function<void(const fs::path& game)> setup;
    std::string error;  // empty: the run succeeds; "{game}" stands for the game folder
    std::function<void(const fs::path& game, const std::string& notice, const std::string& log)>
        check;
  };
  const std::vector<Case> cases = {
      {"root's settings 0600",
       [&](const fs::path& g) {
         write_text(g / "config.json", player_settings);
         of_root(g / "config.json", 0600);
       },
       "",
       [&](const fs::path& g, const std::string& notice, const std::string& log) {
         const auto kept = named(g, "config.json.merovance-kept-");
         ASSERT_EQ(kept.size(), 1U);
         EXPECT_EQ(read_text(kept[0]), player_settings) << "its bytes kept";
         EXPECT_EQ(owner_of(kept[0]), 0U);
         EXPECT_EQ(owner_of(g / "config.json"), kOtherUser);
         const auto now = settings(g);
         EXPECT_FALSE(now.contains("volume"));
         EXPECT_EQ(now["login_servers"][0]["host"], "127.0.0.1");
         const auto name = kept[0].filename().string();
         EXPECT_EQ(notice,
                   fmt::format("config.json pertencia a root e este usuário não podia lê-lo: foi "
                               "guardado em {0}, e um novo foi feito com o servidor do manifesto; "
                               "sudo chown {1}:{2} -- '{3}' devolve o antigo a você",
                               name, kOtherUser, kOtherGroup, kept[0].string()));
         EXPECT_NE(log.find(fmt::format("config.json belonged to root and could not be read: "
                                        "moved to {}; a new one is made",
                                        name)),
                   std::string::npos)
             << log;
       }},
      {"root's settings 0644",
       [&](const fs::path& g) {
         write_text(g / "config.json", player_settings);
         of_root(g / "config.json", 0644);
       },
       "",
       [&](const fs::path& g, const std::string& notice, const std::string&) {
         EXPECT_TRUE(named(g, "config.json.merovance-kept-").empty());
         EXPECT_EQ(owner_of(g / "config.json"), kOtherUser);
         EXPECT_EQ(settings(g)["volume"], 0.5) << "its keys kept";
         EXPECT_EQ(notice, "");
       }},
      {"root's backup of the settings 0600, where an older run stopped",
       [&](const fs::path& g) {
         write_text(g / "config.json.merovance-backup", player_settings);
         of_root(g / "config.json.merovance-backup", 0600);
       },
       "",
       [&](const fs::path& g, const std::string& notice, const std::string&) {
         const auto kept = named(g, "config.json.merovance-kept-");
         ASSERT_EQ(kept.size(), 1U);
         EXPECT_EQ(read_text(kept[0]), player_settings);
         EXPECT_FALSE(fs::exists(g / "config.json.merovance-backup"));
         EXPECT_EQ(owner_of(g / "config.json"), kOtherUser);
         EXPECT_NE(notice.find(kept[0].filename().string()), std::string::npos) << notice;
       }},
      {"root's staging folder holding root's part file",
       [&](const fs::path& g) {
         write_text(g / ".update/data/data.part", "half a download");
         for (const auto* name : {".update/data/data.part", ".update/data", ".update"}) {
           of_root(g / name, fs::is_directory(g / name) ? 0755 : 0644);
         }
       },
       "",
       [&](const fs::path& g, const std::string& notice, const std::string& log) {
         EXPECT_EQ(owner_of(g / ".update"), kOtherUser);
         EXPECT_EQ(fs::status(g / ".update").permissions(), fs::perms::owner_all);
         if (log.find("which a stopped run put aside") == std::string::npos) {
           EXPECT_NE(log.find("replaced .update/, which root owned"), std::string::npos) << log;
         }
         const auto left = named(g, ".merovance-aside-");
         ASSERT_EQ(left.size(), 1U);
         EXPECT_EQ(read_text(left[0] / "data/data.part"), "half a download") << "nothing lost";
         EXPECT_EQ(notice, fmt::format("o launcher não conseguiu remover o que pôs de lado na "
                                       "pasta do jogo, que ainda ocupa espaço: {}; para liberá-lo: "
                                       "sudo rm -rf -- '{}/'.merovance-aside-*",
                                       left[0].filename().string(), g.string()));
       }},
      {"the player's own folder 0000 at an aside name, which they may not open",
       [&](const fs::path& g) {
         write_text(g / ".merovance-aside-0123456789abcdef/data.part", "a stopped run's");
         for (const auto* name : {".merovance-aside-0123456789abcdef/data.part",
                                  ".merovance-aside-0123456789abcdef"}) {
           ASSERT_EQ(::chown((g / name).c_str(), kOtherUser, kOtherGroup), 0);
         }
         ASSERT_EQ(::chmod((g / ".merovance-aside-0123456789abcdef").c_str(), 0000), 0);
       },
       "",
       [&](const fs::path& g, const std::string& notice, const std::string&) {
         EXPECT_TRUE(fs::exists(g / ".merovance-aside-0123456789abcdef/data.part"));
         const auto all = fmt::format("'{}/'.merovance-aside-*", g.string());
         EXPECT_EQ(notice, fmt::format("o launcher não conseguiu remover o que pôs de lado na "
                                       "pasta do jogo, que ainda ocupa espaço: "
                                       ".merovance-aside-0123456789abcdef; para liberá-lo: chmod "
                                       "-R u+rwx -- {0} && rm -rf -- {0}",
                                       all));
       }},
      {"root's version marker 0600",
       [&](const fs::path& g) {
         write_text(g / ".merovance-version", "0.9\n");
         of_root(g / ".merovance-version", 0600);
       },
       "",
       [&](const fs::path& g, const std::string&, const std::string&) {
         EXPECT_EQ(read_text(g / ".merovance-version"), "1.2\n");
         EXPECT_EQ(owner_of(g / ".merovance-version"), kOtherUser);
       }},
      {"root's folder at the version marker's name",
       [&](const fs::path& g) {
         write_text(g / ".merovance-version/notes", "root's");
         of_root(g / ".merovance-version", 0755);
       },
       "há uma pasta de root no lugar de um arquivo do launcher: .merovance-version: mude o nome "
       "dela (mv -- '{game}/.merovance-version' '{game}/.merovance-version.antiga') e tente "
       "novamente",
       [&](const fs::path& g, const std::string&, const std::string&) {
         EXPECT_EQ(read_text(g / ".merovance-version/notes"), "root's");
       }},
      {"root's folder at the settings' name",
       [&](const fs::path& g) {
         fs::create_directories(g / "config.json");
         of_root(g / "config.json", 0755);
       },
       "há uma pasta de root no lugar de um arquivo do launcher: config.json: mude o nome dela "
       "(mv -- '{game}/config.json' '{game}/config.json.antiga') e tente novamente",
       [&](const fs::path& g, const std::string&, const std::string&) {
         EXPECT_TRUE(fs::is_directory(g / "config.json"));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UpdateFixture f;
    auto manifest = sample_manifest();
    manifest.launch = "client";
    manifest.files = {f.serve("client", "program")};
    f.publish(manifest);
    ASSERT_EQ(::chown(f.game().c_str(), kOtherUser, kOtherGroup), 0);
    c.setup(f.game());
    // Twice: what is left is said at every run that finds it.
    for (int run = 0; run < (c.error.empty() ? 2 : 1); ++run) {
      merovance::Result<void> done;
      std::vector<UiMessage> messages;
      ::testing::internal::CaptureStdout();
      EXPECT_TRUE(as_user(kOtherUser, kOtherGroup, [&] {
        auto [sender, receiver] = merovance::ui_channel();
        done = update_files(sender, f.options());
        messages = drain(receiver);
      }));
      const auto log = ::testing::internal::GetCapturedStdout();
      if (!c.error.empty()) {
        ASSERT_FALSE(done.has_value());
        auto error = c.error;
        for (auto at = error.find("{game}"); at != std::string::npos; at = error.find("{game}")) {
          error.replace(at, 6, f.game().string());
        }
        EXPECT_EQ(to_string(done.error()), error);
        EXPECT_EQ(f.server.total_requests(), 0) << "nothing fetched";
        c.check(f.game(), "", log);
        continue;
      }
      ASSERT_TRUE(done.has_value()) << to_string(done.error());
      EXPECT_EQ(read_text(f.game() / "client"), "program");
      ASSERT_FALSE(messages.empty());
      const auto* finished = std::get_if<UiMessage::Finished>(&messages.back().value);
      ASSERT_NE(finished, nullptr);
      if (run == 0 || std::string_view(c.name).find("staging") != std::string_view::npos ||
          std::string_view(c.name).find("aside") != std::string_view::npos) {
        c.check(f.game(), finished->notice, log);
      } else {
        EXPECT_EQ(finished->notice, "") << "said by the run that took it back";
      }
    }
  }
}

// Disk operations of a disk that keeps no modes mounted so that others may
// read (`umask=022`): every file shows 0644 and every folder 0755, however
// they were made.
class OpenToReadersDisk : public merovance::FileOps {
 public:
  std::error_code status(int fd, struct stat& info) override {
    if (auto failed = FileOps::status(fd, info)) return failed;
    info.st_mode = (info.st_mode & ~07777) | (S_ISDIR(info.st_mode) ? 0755 : 0644);
    return {};
  }
};

// A lock file of the player's that others could open is replaced, held by
// one of them or not, so that one of them who kept it open cannot hold it
// later. On a disk that keeps no modes and shows every file so, it is
// taken as it is (a new one would show so again): held, the run says that
// it may be another user, for the lock file as for the staging folder, and
// a run that ends well says once, in the log and beside "Jogar", how to
// mount the disk so that no one else can.
TEST_F(UpdateRun, ALockFileOthersCouldOpenIsReplaced) {
  const std::string notice = fmt::format(
      "outros usuários podem segurar a trava do launcher: o disco da pasta do jogo não guarda as "
      "permissões dos arquivos e deixa outros lê-los; monte-o em seu nome, só para o dono (FAT e "
      "exFAT: uid={0},gid={1},umask=077; NTFS: uid={0},gid={1},umask=077 ou permissions)",
      ::geteuid(), ::getegid());
  auto manifest = sample_manifest();
  manifest.launch = "client";
  manifest.files = {serve("client", "program")};
  publish(manifest);
  const auto lock_file = game() / ".merovance-lock";
  // As another user where the test may become one.
  const auto as_other = [](const std::function<void()>& body) {
    if (::geteuid() != 0 || !merovance::testing::as_user(merovance::testing::kOtherUser,
                                                         merovance::testing::kOtherGroup, body)) {
      body();
    }
  };
  const auto inode = [](const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_ino;
  };
  OpenToReadersDisk open_disk;
  struct Case {
    const char* name;
    const char* held;  // what another process holds: none, or a name in the game folder
    merovance::FileOps* ops;
    std::string error;  // empty: the run succeeds
  };
  const std::vector<Case> cases = {
      {"free", nullptr, nullptr, ""},
      {"held by another user", ".merovance-lock", nullptr, ""},
      {"free, on a disk that shows every file so", nullptr, &open_disk, ""},
      {"held by another user, on a disk that shows every file so", ".merovance-lock", &open_disk,
       "outro launcher já está atualizando esta pasta, ou outro usuário segura a trava, que "
       "outros podem abrir: .merovance-lock"},
      {"the staging folder held by another user, on that disk", ".update", &open_disk,
       "outro launcher já está atualizando esta pasta, ou outro usuário segura a trava, que "
       "outros podem abrir: .update"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(lock_file);
    write_text(lock_file, "");
    ASSERT_EQ(::chmod(lock_file.c_str(), 0644), 0);
    fs::create_directories(game() / ".update");
    ASSERT_EQ(::chmod((game() / ".update").c_str(), 0755), 0);
    const auto found = inode(lock_file);
    int kept = -1;
    as_other([&] {
      kept = ::open((game() / (c.held != nullptr ? c.held : ".merovance-lock")).c_str(),
                    O_RDONLY | O_CLOEXEC);
      if (kept >= 0 && c.held != nullptr) {
        EXPECT_EQ(::flock(kept, LOCK_EX | LOCK_NB), 0);
      }
    });
    ASSERT_GE(kept, 0);
    merovance::Result<void> result;
    ::testing::internal::CaptureStdout();
    const auto messages = run(&result, c.ops);
    const auto log = ::testing::internal::GetCapturedStdout();
    const bool replaced = c.ops == nullptr;
    EXPECT_EQ(
        log.find("replaced .merovance-lock, which other users could open") != std::string::npos,
        replaced)
        << log;
    EXPECT_EQ(inode(lock_file) != found, replaced);
    if (!c.error.empty()) {
      ASSERT_FALSE(result.has_value());
      EXPECT_EQ(to_string(result.error()), c.error);
      ::close(kept);
      continue;
    }
    ASSERT_TRUE(result.has_value()) << to_string(result.error());
    ASSERT_FALSE(messages.empty());
    const auto* finished = std::get_if<UiMessage::Finished>(&messages.back().value);
    ASSERT_NE(finished, nullptr);
    const bool open_disk_run = c.ops != nullptr;
    EXPECT_EQ(finished->notice, open_disk_run ? notice : "");
    std::size_t said = 0;
    for (auto at = log.find(notice); at != std::string::npos; at = log.find(notice, at + 1)) {
      ++said;
    }
    EXPECT_EQ(said, open_disk_run ? 1U : 0U) << log;
    if (replaced) {
      EXPECT_EQ(fs::status(lock_file).permissions(),
                fs::perms::owner_read | fs::perms::owner_write);
      // The file kept open is no longer the lock.
      EXPECT_EQ(::flock(kept, LOCK_EX | LOCK_NB), 0);
    }
    ::close(kept);
  }
}

// The lock the previous version took on the game folder itself is held for
// the whole run where it is free, so that such a launcher started meanwhile
// stops at once; it ends with the run.
TEST_F(UpdateRun, ThePreviousVersionsLockOnTheGameFolderIsHeldWhereFree) {
  // Tries that lock as such a launcher would, while the run replaces a file.
  class TriesTheGameFoldersLock : public merovance::FileOps {
   public:
    explicit TriesTheGameFoldersLock(fs::path game) : game_(std::move(game)) {}
    std::error_code rename(const fs::path& from, const fs::path& to) override {
      const int fd = ::open(game_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      EXPECT_GE(fd, 0);
      locked_meanwhile = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
      ::close(fd);
      return FileOps::rename(from, to);
    }
    std::optional<bool> locked_meanwhile;

   private:
    fs::path game_;
  } tries(game());
  auto manifest = sample_manifest();
  manifest.launch = "client";
  manifest.files = {serve("client", "program")};
  publish(manifest);
  merovance::Result<void> result;
  run(&result, &tries);
  ASSERT_TRUE(result.has_value()) << to_string(result.error());
  ASSERT_TRUE(tries.locked_meanwhile.has_value());
  EXPECT_FALSE(*tries.locked_meanwhile);
  const int after = ::open(game().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(after, 0);
  EXPECT_EQ(::flock(after, LOCK_EX | LOCK_NB), 0) << "released with the run";
  ::close(after);
}

// A folder of the installation linked to another disk: a rename cannot
// reach it from the staging folder, so its files are downloaded beside
// their targets.
TEST_F(UpdateRun, AFolderOnAnotherDiskIsUpdated) {
  const fs::path shared_memory = "/dev/shm";
  struct stat ours {};
  struct stat other {};
  if (::stat(game().c_str(), &ours) != 0 || ::stat(shared_memory.c_str(), &other) != 0 ||
      ours.st_dev == other.st_dev) {
    GTEST_SKIP() << "no second file system at /dev/shm";
  }
  const TempDir disk(shared_memory);
  write_text(disk / "x", "old content");
  fs::create_directory_symlink(disk.path(), game() / "linked");
  write_text(game() / "client", "program");
  auto manifest = sample_manifest();
  manifest.launch = "client";
  manifest.files = {serve("linked/x", "fresh content")};
  publish(manifest);
  merovance::Result<void> result;
  run(&result);
  ASSERT_TRUE(result.has_value()) << to_string(result.error());
  EXPECT_EQ(read_text(disk / "x"), "fresh content");
  EXPECT_EQ(files_under(disk.path()), std::vector<std::string>{"x"}) << "no part file or backup";
}

// Runs `body` with the game folder a small disk of `size` of its own, the
// player's alone (not the shared folder a tmpfs shows by default); false
// when none can be made.
bool on_small_disk(const fs::path& game, const char* size, const std::function<void()>& body) {
  return with_mounts({{"tmpfs", game, "tmpfs", 0, std::string(size) + ",mode=0755"}}, body);
}

// A staging folder that is a mount point (another disk put there) is never
// moved, which the system refuses: the player's is narrowed in place and
// the run goes on, downloading beside the targets; one of another user's,
// or one its disk still shows open to others, ends the run before anything
// is fetched, saying how to take it or mount it for its owner alone.
TEST_F(UpdateRun, AStagingFolderThatIsAMountPointIsNeverMoved) {
  // A disk at .update/ that shows its root open to others whatever its mode.
  class ShowsTheStagingFolderOpen : public merovance::FileOps {
   public:
    std::error_code link_status(const fs::path& path, struct stat& info) override {
      if (auto failed = FileOps::link_status(path, info)) return failed;
      if (path.filename() == ".update") info.st_mode |= 0755;
      return {};
    }
  } shows_open;
  const auto advice = fmt::format(
      "monte-o em seu nome, só para o dono (tmpfs: uid={0},gid={1},mode=0700; FAT e exFAT: "
      "uid={0},gid={1},umask=077; NTFS: uid={0},gid={1},umask=077 ou permissions)",
      ::geteuid(), ::getegid());
  const auto staging = game() / ".update";
  struct Case {
    const char* options;
    merovance::FileOps* ops;
    std::string error;  // empty: the run succeeds
  };
  const Case cases[] = {
      {"mode=0755", nullptr, ""},
      {"mode=1777", nullptr, ""},
      {"mode=0700", nullptr, ""},
      {"mode=0755,uid=65534,gid=65534", nullptr,
       fmt::format("a pasta é um ponto de montagem de outro usuário (nobody): .update/: para "
                   "tomá-lo: sudo chown {}:{} -- '{}'; ou {}",
                   ::geteuid(), ::getegid(), staging.string(), advice)},
      {"mode=0755", &shows_open,
       "a pasta é um ponto de montagem que outros usuários podem abrir: .update/: " + advice},
  };
  auto manifest = sample_manifest();
  manifest.launch = "client";
  manifest.files = {serve("client", "program")};
  publish(manifest);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options);
    fs::remove_all(game());
    fs::create_directories(staging);
    const int requests = server.total_requests();
    const bool mounted = with_mounts({{"tmpfs", staging, "tmpfs", 0, c.options}}, [&] {
      struct stat mounted_at {};
      ASSERT_EQ(::stat(staging.c_str(), &mounted_at), 0);
      write_text(staging / "left.part", "a stopped run's");
      merovance::Result<void> result;
      ::testing::internal::CaptureStdout();
      run(&result, c.ops);
      const auto log = ::testing::internal::GetCapturedStdout();
      struct stat now {};
      ASSERT_EQ(::stat(staging.c_str(), &now), 0);
      EXPECT_EQ(now.st_dev, mounted_at.st_dev) << "still the mount";
      EXPECT_FALSE(merovance::testing::name_starting_with(game(), ".merovance-aside-"));
      if (!c.error.empty()) {
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(to_string(result.error()), c.error);
        EXPECT_EQ(server.total_requests(), requests) << "nothing fetched";
        return;
      }
      ASSERT_TRUE(result.has_value()) << to_string(result.error());
      EXPECT_EQ(now.st_mode & 07777, 0700U);
      EXPECT_EQ(read_text(game() / "client"), "program");
      EXPECT_EQ(log.find("narrowed .update/ to 0700 in place") != std::string::npos,
                (mounted_at.st_mode & 07777) != 0700)
          << log;
    });
    if (!mounted) GTEST_SKIP() << "no mount namespace of its own";
  }
}

// A file mounted over the name of one of the launcher's own files cannot be
// replaced: the run ends before anything is fetched, naming it and the
// command that unmounts it, and the file stays as it was.
TEST_F(UpdateRun, AFileMountedAtALaunchersNameIsRefusedBeforeAnyDownload) {
  auto manifest = sample_manifest();
  manifest.launch = "client";
  manifest.files = {serve("client", "program")};
  publish(manifest);
  write_text(dir / "mounted", "the operator's");
  for (const char* name : {"config.json", "config.json.part", ".merovance-version"}) {
    SCOPED_TRACE(name);
    write_text(game() / name, "");
    const bool mounted =
        with_mounts({{(dir / "mounted").string(), game() / name, nullptr, 0, ""}}, [&] {
          merovance::Result<void> result;
          run(&result);
          ASSERT_FALSE(result.has_value());
          EXPECT_EQ(
              to_string(result.error()),
              fmt::format("há um ponto de montagem no lugar de um arquivo do launcher, que ele "
                          "não pode substituir: {0}: desmonte-o (sudo umount -- '{1}/{0}') e "
                          "tente novamente",
                          name, game().string()));
          EXPECT_EQ(read_text(game() / name), "the operator's");
        });
    if (!mounted) GTEST_SKIP() << "no mount namespace of its own";
    fs::remove(game() / name);
  }
  EXPECT_EQ(server.total_requests(), 0) << "nothing fetched";
}

// A part file that could not be written whole for want of space is not
// kept filling the disk.
TEST_F(UpdateRun, ADownloadThatFillsTheDiskLeavesNoPartFile) {
  auto manifest = sample_manifest();
  manifest.files = {serve("x", pattern(300000, 7))};
  publish(manifest);
  const bool mounted = on_small_disk(game(), "size=64k", [&] {
    write_text(game() / "x", "old content");
    merovance::Result<void> result;
    run(&result);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(to_string(result.error()),
              fmt::format("falha atualizando x: .update/x.part: {}",
                          std::error_code(ENOSPC, std::system_category()).message()));
    EXPECT_FALSE(fs::exists(fs::symlink_status(game() / ".update/x.part")));
    EXPECT_EQ(read_text(game() / "x"), "old content");
  });
  if (!mounted) GTEST_SKIP() << "no mount namespace of its own";
}

// Replacing a file needs room for the new one beside the old, and no more:
// no copy of the old file is made, on any file system.
TEST_F(UpdateRun, ReplacingAFileNeedsRoomForTheNewOneOnly) {
  const auto fresh = pattern(50000, 9);
  auto manifest = sample_manifest();
  manifest.launch = "client";
  manifest.files = {serve("x", fresh)};
  publish(manifest);
  // 60,000 and 50,000 bytes fill 112 of the disk's 128 KiB; a copy of the
  // old file would not fit beside them.
  const bool mounted = on_small_disk(game(), "size=128k", [&] {
    write_text(game() / "client", "program");
    write_text(game() / "x", pattern(60000, 8));
    merovance::Result<void> result;
    run(&result);
    ASSERT_TRUE(result.has_value()) << to_string(result.error());
    EXPECT_EQ(read_text(game() / "x"), fresh);
    EXPECT_EQ(files_under(game()),
              (std::vector<std::string>{".merovance-lock", ".merovance-version", "client",
                                        "config.json", "x"}));
  });
  if (!mounted) GTEST_SKIP() << "no mount namespace of its own";
}

// A server that sends more than the length it announced, on a connection
// it keeps open: the surplus is not read as the next file's response, and
// the connection is kept between requests otherwise.
TEST(UpdateConnection, ASurplusPastTheLengthIsNotReadAsTheNextResponse) {
  struct Case {
    const char* name;
    std::string surplus;
    int connections;
  };
  const Case cases[] = {
      {"no surplus", "", 1},
      {"a surplus", "HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\njunk", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UpdateFixture f;
    auto manifest = sample_manifest();
    manifest.launch = "c";
    manifest.files = {f.serve("a", "first"), f.serve("b", "second"), f.serve("c", "third")};
    int index = 0;
    for (const auto* content : {"first", "second", "third"}) {
      auto response = merovance::testing::respond(content);
      response.keep_alive = true;
      if (index == 0) response.surplus = c.surplus;
      f.server.set(fmt::format("/files/{}", index++), response);
    }
    auto listing = merovance::testing::respond(manifest_json(manifest));
    listing.keep_alive = true;
    f.server.set("/client-manifest.json", listing);
    auto [sender, receiver] = merovance::ui_channel();
    const auto done = update_files(sender, f.options());
    ASSERT_TRUE(done.has_value()) << to_string(done.error());
    EXPECT_EQ(read_text(f.game() / "b"), "second");
    EXPECT_EQ(read_text(f.game() / "c"), "third");
    EXPECT_EQ(f.server.connections(), c.connections);
  }
}

// Paths and versions of any length reach the window shortened, while the
// files and the marker keep them whole.
TEST_F(UpdateRun, LongPathsAndVersionsAreShortenedInWhatTheWindowShows) {
  std::string path;
  for (int i = 0; i < 10; ++i) path += std::string(99, static_cast<char>('a' + i)) + "/";
  path += "file";
  const auto shown = merovance::shorten_middle(path);
  ASSERT_EQ(shown.size(), 200 + std::string("…").size() - 1);
  const std::string version(5000, '7');
  auto manifest = sample_manifest();
  manifest.version = version;
  manifest.launch = path;
  manifest.files = {serve(path, "program")};
  publish(manifest);
  merovance::Result<void> result;
  auto messages = run(&result);
  ASSERT_TRUE(result.has_value()) << to_string(result.error());
  EXPECT_EQ(read_text(game() / path), "program");
  EXPECT_EQ(read_text(game() / ".merovance-version"), version + "\n");
  const auto status_version = "Versão disponível: " + merovance::shorten_middle(version);
  EXPECT_EQ(statuses(messages),
            (std::vector<std::string>{"Verificando atualizações…", status_version,
                                      "Baixando " + shown + "…",
                                      "Verificando integridade de " + shown + "…"}));
  for (const auto& p : progress_of(messages)) EXPECT_EQ(p.file, shown);
  messages = run(&result);
  ASSERT_TRUE(result.has_value()) << to_string(result.error());
  EXPECT_EQ(statuses(messages).back(), "Verificado: " + shown);
}

TEST_F(UpdateRun, ControlCharactersInPathsAreShownEscaped) {
  auto manifest = sample_manifest();
  manifest.files = {serve("a\x1b[2Jb", "content"), serve(std::string("x\0.grf", 6), "more")};
  publish(manifest);
  auto [sender, receiver] = merovance::ui_channel();
  std::jthread worker(merovance::run_update_worker, sender, options());
  worker.join();
  const auto messages = drain(receiver);
  const auto texts = statuses(messages);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Baixando a\\x1b[2Jb…"), texts.end());
  ASSERT_FALSE(progress_of(messages).empty());
  EXPECT_EQ(progress_of(messages).back().file, "a\\x1b[2Jb");
  EXPECT_EQ(
      messages.back(),
      (UiMessage{UiMessage::Failed{"falha atualizando x\\0.grf: caminho inválido no manifesto"}}));
}

TEST_F(UpdateRun, TheClientMustBeThereAndInsideTheFolder) {
  const TempDir elsewhere;
  write_text(elsewhere / "client", "not ours");
  fs::create_directory_symlink(elsewhere.path(), game() / "linked");
  // Clients the manifest does not list, that others may change.
  write_text(game() / "shared-client", "program");
  ASSERT_EQ(::chmod((game() / "shared-client").c_str(), 0646), 0);
  fs::create_symlink("shared-client", game() / "linked-client");
  const bool root = ::geteuid() == 0;
  if (root) {
    write_text(game() / "their-client", "program");
    ASSERT_EQ(::chown((game() / "their-client").c_str(), 65534, 65534), 0);
  }
  struct Case {
    const char* launch;
    std::string error;
    bool needs_root = false;
  };
  const std::vector<Case> cases = {
      {"kelvanor-client", "cliente não encontrado após a atualização: kelvanor-client"},
      {"linked/client", "caminho inseguro: linked/client"},
      {"../client", "caminho inseguro: ../client"},
      {"C:\\client", "caminho inválido no manifesto"},
      {"linked-client", "o cliente é um link simbólico: linked-client"},
      {"shared-client", "o cliente pode ser alterado por outros usuários: shared-client"},
      {"their-client", "o cliente pertence a outro usuário: their-client", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.launch);
    if (c.needs_root && !root) continue;
    fs::remove(game() / ".merovance-version");
    auto manifest = sample_manifest();
    manifest.launch = c.launch;
    publish(manifest);
    merovance::Result<void> result;
    run(&result);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(to_string(result.error()), c.error);
    EXPECT_EQ(read_text(game() / ".merovance-version"), "1.2\n")
        << "written before the client check";
    EXPECT_TRUE(fs::exists(game() / "config.json"));
  }
  if (!root) GTEST_SKIP() << "a client another user owns needs root";
}

TEST_F(UpdateRun, AnUnsafeEntryStopsBeforeAnyFileIsTouched) {
  auto manifest = sample_manifest();
  manifest.files = {serve("../outside", "x")};
  publish(manifest);
  merovance::Result<void> result;
  run(&result);
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(to_string(result.error()),
            "falha atualizando ../outside: caminho inseguro: ../outside");
  EXPECT_FALSE(fs::exists(dir / "outside"));
  EXPECT_EQ(server.requests("/files/0"), 0);
}

TEST_F(UpdateRun, TheWorkerSendsTheRenderedChain) {
  auto [sender, receiver] = merovance::ui_channel();
  std::jthread worker(merovance::run_update_worker, sender, options());  // nothing published: 404
  worker.join();
  const auto messages = drain(receiver);
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(
      messages.back(),
      (UiMessage{UiMessage::Failed{"o servidor recusou o manifesto: HTTP status 404 Not Found"}}));
}

}  // namespace
}  // namespace update_test
