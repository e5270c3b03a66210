// The README's tables of settings against the file the client writes on its
// first start: every key is listed, every listed key exists, and every
// default the README gives is the one the client writes.
#include <kelvanor/client/config/config.hpp>
#include <kelvanor/test_support/temp_dir.hpp>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace kelvanor::client::config {
namespace readme_settings {
namespace {

using game::keybinding::KeyChord;
using nlohmann::json;

std::string whole_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::string trimmed(std::string_view text) {
  const auto begin = text.find_first_not_of(' ');
  if (begin == std::string_view::npos) return {};
  const auto end = text.find_last_not_of(' ');
  return std::string(text.substr(begin, end - begin + 1));
}

// The cells of a table row "| a | b | c |".
std::vector<std::string> cells_of(std::string_view line) {
  std::vector<std::string> cells;
  line.remove_prefix(1);
  while (!line.empty()) {
    const auto bar = line.find('|');
    cells.push_back(trimmed(line.substr(0, bar)));
    if (bar == std::string_view::npos) break;
    line.remove_prefix(bar + 1);
  }
  if (!cells.empty() && cells.back().empty()) cells.pop_back();
  return cells;
}

// The text of a cell that is one code span, "`text`"; none otherwise.
std::optional<std::string> code_of(const std::string& cell) {
  if (cell.size() < 2 || cell.front() != '`' || cell.back() != '`') return std::nullopt;
  const auto inner = cell.substr(1, cell.size() - 2);
  if (inner.find('`') != std::string::npos) return std::nullopt;
  return inner;
}

struct Row {
  std::string setting;  // the cell as written
  std::string value;    // the default cell as written
  int line = 0;
};

// The rows of every table whose first two columns are "Setting" and
// "Default".
std::vector<Row> settings_rows(const std::string& readme) {
  std::vector<Row> rows;
  std::istringstream in(readme);
  std::string line;
  int number = 0;
  bool in_table = false;
  bool separator_next = false;
  while (std::getline(in, line)) {
    ++number;
    if (line.empty() || line.front() != '|') {
      in_table = false;
      continue;
    }
    const auto cells = cells_of(line);
    if (!in_table) {
      in_table = cells.size() >= 2 && cells[0] == "Setting" && cells[1] == "Default";
      separator_next = in_table;
      continue;
    }
    if (separator_next) {
      separator_next = false;
      continue;
    }
    if (cells.size() >= 2) rows.push_back({cells[0], cells[1], number});
  }
  return rows;
}

bool is_key_chord(const json& value) {
  return value.is_object() && value.size() == 4 && value.contains("key") && value.contains("alt") &&
         value.contains("ctrl") && value.contains("shift");
}

// The label a key binding window shows for a chord, as the README writes
// it (a backquote escaped).
std::string chord_label(const json& value) {
  const KeyChord chord{value["key"].get<std::string>(), value["alt"].get<bool>(),
                       value["ctrl"].get<bool>(), value["shift"].get<bool>()};
  std::string label;
  for (const char c : chord.display()) {
    if (c == '`') label += '\\';
    label += c;
  }
  return label;
}

// The dotted keys of the values under `value` (at `key`) that no listed key
// names or holds: values that are not records, and empty records.
void collect_unlisted(const json& value, const std::string& key,
                      const std::vector<std::string>& listed, std::vector<std::string>& out) {
  for (const auto& row : listed) {
    if (row == key || (!key.empty() && key.starts_with(row + "."))) return;
  }
  if (!value.is_object() || value.empty()) {
    out.push_back(key);
    return;
  }
  for (const auto& [name, member] : value.items()) {
    collect_unlisted(member, key.empty() ? name : key + "." + name, listed, out);
  }
}

TEST(ReadmeSettings, EveryKeyIsListedWithTheDefaultTheFirstStartWrites) {
  const char* readme_path = std::getenv("KELVANOR_README");
  ASSERT_NE(readme_path, nullptr) << "KELVANOR_README names the README (CTest sets it)";
  const auto readme = whole_file(readme_path);
  ASSERT_FALSE(readme.empty()) << readme_path;
  const auto rows = settings_rows(readme);
  ASSERT_FALSE(rows.empty()) << "no table of settings in " << readme_path;

  test_support::TempDir folder;
  const auto path = folder.path() / "config.json";
  (void)Config::load_or_default(path);
  const json written = json::parse(whole_file(path));

  for (const auto& row : rows) {
    SCOPED_TRACE("README line " + std::to_string(row.line) + ": " + row.setting);
    const auto setting = code_of(row.setting);
    if (!setting) {
      ADD_FAILURE() << "the setting is not written as code";
      continue;
    }
    std::string pointer = "/" + *setting;
    for (auto& c : pointer) c = c == '.' ? '/' : c;
    const json::json_pointer at(pointer);
    if (!written.contains(at)) {
      ADD_FAILURE() << "the client writes no such key";
      continue;
    }
    const json& value = written.at(at);
    if (const auto code = code_of(row.value)) {
      const json listed = json::parse(*code, nullptr, false);
      EXPECT_FALSE(listed.is_discarded()) << "the default " << *code << " is not JSON";
      EXPECT_EQ(listed, value) << "the client writes " << value.dump();
    } else if (is_key_chord(value)) {
      EXPECT_EQ(row.value, chord_label(value));
    } else {
      EXPECT_TRUE(value.is_object() || value.is_array())
          << "a plain default must be written as code: the client writes " << value.dump();
    }
  }

  // Every value the client writes falls under a row: the row of its own key,
  // or of a record holding it.
  std::vector<std::string> listed;
  for (const auto& row : rows) listed.push_back(code_of(row.setting).value_or(""));
  std::vector<std::string> unlisted;
  collect_unlisted(written, "", listed, unlisted);
  EXPECT_TRUE(unlisted.empty()) << "the README does not list " << testing::PrintToString(unlisted);
}

}  // namespace
}  // namespace readme_settings
}  // namespace kelvanor::client::config
