#include <kelvanor/ai/config.hpp>
#include <kelvanor/ai/tactics_json.hpp>
#include <kelvanor/common/file.hpp>
#include <kelvanor/common/json_record.hpp>
#include <kelvanor/common/log.hpp>

#include <spdlog/spdlog.h>

#include <system_error>

namespace kelvanor::ai {

constexpr auto json_record(std::type_identity<CompanionAiConfig> /*unused*/) {
  using common::json::field;
  using Friends = std::map<std::uint32_t, FriendClass>;
  using FriendsCodec =
      common::json::MapCodec<Friends, common::json::DecimalKeyCodec<std::uint32_t>,
                             IntegerFormCodec<FriendClass, friend_class_from_number>>;
  return common::json::record<CompanionAiConfig>(
             "CompanionAiConfig", field("homunculus", &CompanionAiConfig::homunculus),
             field("mercenary", &CompanionAiConfig::mercenary),
             field("homunculus_tactics", &CompanionAiConfig::homun_tactics),
             field("mercenary_tactics", &CompanionAiConfig::merc_tactics),
             field("homunculus_pvp_tactics", &CompanionAiConfig::homun_pvp_tactics),
             field("mercenary_pvp_tactics", &CompanionAiConfig::merc_pvp_tactics),
             field("friends", &CompanionAiConfig::friends, FriendsCodec{}))
      .with_defaults(&CompanionAiConfig::default_);
}

namespace {

constexpr std::string_view kLogTarget = "kelvanor_ai::config";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The file's configuration, or the warning that says why it is not used.
tl::expected<CompanionAiConfig, std::string> load_file(const std::filesystem::path& path) {
  auto bytes = common::file::read_file(path);
  if (!bytes) {
    return tl::make_unexpected("companion AI config read failed, using defaults: " + bytes.error());
  }
  if (!common::file::valid_utf8(*bytes)) {
    return tl::make_unexpected(
        "companion AI config read failed, using defaults: stream did not contain valid UTF-8");
  }
  auto parsed = parse_companion_ai_config(*bytes);
  if (!parsed) {
    return tl::make_unexpected("companion AI config parse failed, using defaults: " +
                               parsed.error().message());
  }
  return std::move(*parsed);
}

}  // namespace

CompanionAiConfig CompanionAiConfig::default_() {
  CompanionAiConfig config;
  config.homun_tactics = default_tactics();
  config.merc_tactics = default_merc_tactics();
  config.homun_pvp_tactics = default_pvp_tactics();
  config.merc_pvp_tactics = default_pvp_tactics();
  return config;
}

tl::expected<CompanionAiConfig, common::json::JsonError> parse_companion_ai_config(
    std::string_view text) {
  // The shared reader skips a byte-order mark; this file never carries one.
  if (text.starts_with(kByteOrderMark)) {
    return tl::make_unexpected(
        common::json::JsonError{"byte-order mark before the document", {1, 1}, {}, {}});
  }
  return common::json::read_json<CompanionAiConfig>(text);
}

std::string companion_ai_config_to_json(const CompanionAiConfig& config) {
  return common::json::write_json(config);
}

CompanionAiConfig CompanionAiConfig::load_or_default(const std::filesystem::path& path) {
  std::error_code error;
  if (std::filesystem::status(path, error).type() == std::filesystem::file_type::not_found) {
    return default_();
  }
  auto loaded = load_file(path);
  if (loaded) return std::move(*loaded);
  common::logger(kLogTarget)->warn("{}", loaded.error());
  return default_();
}

tl::expected<void, std::string> CompanionAiConfig::save(const CompanionAiConfig& config,
                                                        const std::filesystem::path& path) {
  std::error_code error;
  if (std::filesystem::exists(path, error) && !load_file(path)) {
    // A damaged file is never overwritten silently: its bytes are kept so
    // that the player's settings can be recovered by hand.
    std::filesystem::path kept = path;
    kept += ".bad";
    std::filesystem::copy_file(path, kept, std::filesystem::copy_options::overwrite_existing,
                               error);
    if (error) {
      return tl::make_unexpected("could not keep the unreadable " + path.string() + " as " +
                                 kept.string() + ": " + error.message());
    }
    common::logger(kLogTarget)
        ->warn("the unreadable companion AI config {} was kept as {}", path.string(),
               kept.string());
  }
  return common::file::write_text_atomically(path, companion_ai_config_to_json(config));
}

}  // namespace kelvanor::ai
