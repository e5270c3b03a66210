// Unit graphics that were not ready when their unit came into view: the
// skinned models the loader thread finished, one more try for units still
// without a sprite, and the models of the traps in sight.
#include <kelvanor/client_core/app.hpp>
#include <kelvanor/client_core/trap_models.hpp>
#include <kelvanor/common/log.hpp>
#include <kelvanor/common/seeded_hash.hpp>
#include <kelvanor/formats/rsm.hpp>
#include <kelvanor/renderer/model_bake.hpp>

#include <algorithm>
#include <charconv>
#include <utility>

namespace kelvanor::client_core {

namespace {

const std::shared_ptr<spdlog::logger>& model_arrivals_log() {
  static const auto logger = common::logger("kelvanor_client::models");
  return logger;
}

// Rows of the trap model table are numbered from kind 143.
constexpr unsigned kTrapRowOffset = 113;
constexpr unsigned kLastTrapRow = 10;
constexpr unsigned kTrapRowWithoutModel = 3;
// Trap models are built for a ground cube of this size.
constexpr float kTrapModelTileSize = 10.0F;

}  // namespace

std::optional<std::string> trap_model_path(std::uint8_t kind) {
  const unsigned row = (kind + kTrapRowOffset) % 256U;
  if (row > kLastTrapRow || row == kTrapRowWithoutModel) return std::nullopt;
  // The rows name their kind; the row's position alone is not trusted.
  for (const auto line : trap_model_rows()) {
    unsigned row_kind = 0;
    const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), row_kind);
    if (error != std::errc{} || row_kind != kind) continue;
    if (end == line.data() + line.size() || *end != '\t' || end + 1 == line.data() + line.size()) {
      return std::nullopt;
    }
    return "data\\model\\" + std::string(end + 1, line.data() + line.size());
  }
  return std::nullopt;
}

void App::take_model_arrivals() {
  if (!assets.model_loader) return;
  auto& sprites = game.game_state.sprites;
  const auto& units = game.game_state.world.entities;
  for (auto& ready : assets.model_loader->take_ready()) {
    // Only units still in view are marked: the mark goes when its unit does.
    const auto mark_no_model = [&] {
      for (const auto unit : ready.units) {
        if (units.get(unit) != nullptr) sprites.no_model.insert(unit);
      }
    };
    if (!ready.asset || !view.renderer) {
      mark_no_model();
      continue;
    }
    auto& loaded = *ready.asset;
    auto& renderer = *view.renderer;
    auto model =
        renderer::Gr2ModelAsset::from_parts(renderer.device(), renderer.texture_cache(),
                                            loaded.geometry, loaded.textures, loaded.emblem);
    if (!model) {
      model_arrivals_log()->warn("gr2 model {} produced no renderable geometry", ready.path);
      mark_no_model();
      continue;
    }
    renderer.skinned_assets().insert_or_assign(ready.path, std::move(model));
    auto asset = std::make_shared<game::gr2_model::Gr2Asset>();
    asset->clips = std::move(loaded.clips);
    asset->skeleton = std::move(loaded.skeleton);
    sprites.gr2_assets.insert_or_assign(ready.path, std::move(asset));
    for (const auto unit : ready.units) {
      if (units.get(unit) != nullptr) spawn_gr2_instance(unit, ready.path);
    }
  }
}

void App::retry_missing_sprites() {
  const auto retried = units_missing_sprites();
  if (retried.empty()) return;
  load_missing_entity_sprites();
  auto& sprites = game.game_state.sprites;
  for (const auto unit : retried) {
    if (sprites.unit_sprites.contains(unit) || sprites.gr2_instances.contains(unit)) continue;
    // A unit whose model is now on its way is judged when the model comes.
    if (assets.model_loader && assets.model_loader->is_waiting(unit)) continue;
    sprites.no_model.insert(unit);
  }
}

void App::update_trap_models() {
  if (!view.renderer || !assets.archive) return;
  auto& renderer = *view.renderer;
  const auto& archive = *assets.archive;
  const auto& traps = game.game_state.world.skill_units;
  renderer.retain_skill_unit_models([&traps](std::uint32_t id) { return traps.contains(id); });

  const auto& coordinates = game.game_state.session.coordinates;
  const float scale = coordinates ? coordinates->tile_size / kTrapModelTileSize : 1.0F;
  auto& models = game.game_state.sprites.trap_models;
  models.next_frame();
  for (const auto& [id, trap] : traps) {
    if (renderer.has_skill_unit_model(id)) continue;
    const auto* model = models.model(trap.unit_type, archive);
    if (model == nullptr) continue;
    const renderer::Vec3 position{trap.position[0], trap.position[1], trap.position[2]};
    if (!renderer.add_skill_unit_model(id, *model, archive, position, scale)) {
      models.built_nothing(trap.unit_type);
    }
  }
}

TrapModelCache::TrapModelCache() {
  entry_of_kind_.fill(kNoModel);
  for (unsigned kind = 0; kind < entry_of_kind_.size(); ++kind) {
    auto path = trap_model_path(static_cast<std::uint8_t>(kind));
    if (!path) continue;
    // Kinds naming one file share its entry.
    const auto same = std::find_if(entries_.begin(), entries_.end(),
                                   [&](const Entry& entry) { return entry.path == *path; });
    if (same == entries_.end()) {
      auto& entry = entries_.emplace_back();
      entry.path = std::move(*path);
      entry_of_kind_.at(kind) = static_cast<std::uint8_t>(entries_.size() - 1);
    } else {
      entry_of_kind_.at(kind) = static_cast<std::uint8_t>(same - entries_.begin());
    }
  }
}

bool TrapModelCache::first_warning(Entry& entry, Warning warning) {
  if ((entry.warned & warning) != 0) return false;
  entry.warned = static_cast<std::uint8_t>(entry.warned | warning);
  return true;
}

const formats::rsm::RsmFile* TrapModelCache::model(std::uint8_t kind,
                                                   const formats::GrfArchive& archive) {
  const auto at = entry_of_kind_.at(kind);
  if (at == kNoModel) return nullptr;
  auto& entry = entries_[at];
  if (entry.model) return &*entry.model;
  // However many traps wait for it, a failed name is tried once a frame.
  if (entry.tried_frame == frame_) return nullptr;
  entry.tried_frame = frame_;
  ++entry.counts.reads;
  const auto bytes = archive.read_file(entry.path);
  if (!bytes) {
    entry.content.reset();
    if (first_warning(entry, kReadFailed)) {
      model_arrivals_log()->warn("trap model read failed {}: {}", entry.path,
                                 bytes.error().to_string());
    }
    return nullptr;
  }
  const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  const Fingerprint content{bytes->size(), common::hash_text(text, common::hash_seed())};
  // The same bytes would fail the same way.
  if (entry.content == content) return nullptr;
  entry.content = content;
  ++entry.counts.parses;
  auto parsed = formats::rsm::RsmFile::parse(*bytes);
  if (!parsed) {
    if (first_warning(entry, kParseFailed)) {
      model_arrivals_log()->warn("trap model parse failed {}: {}", entry.path,
                                 parsed.error().to_string());
    }
    return nullptr;
  }
  if (const auto bad = renderer::model::find_bad_index(*parsed);
      bad && first_warning(entry, kDamaged)) {
    model_arrivals_log()->warn("trap model {} is damaged ({}); drawn without what it lacks",
                               entry.path, *bad);
  }
  entry.model = std::move(*parsed);
  return &*entry.model;
}

void TrapModelCache::built_nothing(std::uint8_t kind) {
  const auto at = entry_of_kind_.at(kind);
  if (at == kNoModel) return;
  auto& entry = entries_[at];
  if (!entry.model) return;
  // `content` stays: these bytes are not parsed again.
  entry.model.reset();
  if (first_warning(entry, kEmpty)) {
    model_arrivals_log()->warn("trap model {} produced no renderable geometry", entry.path);
  }
}

TrapModelCache::Counts TrapModelCache::counts(std::string_view path) const {
  for (const auto& entry : entries_) {
    if (entry.path == path) return entry.counts;
  }
  return {};
}

}  // namespace kelvanor::client_core
