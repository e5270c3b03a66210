// The sixteen data tables the client builds from the game archive once at
// start-up, in the order the start-up loads them, owned together by the
// client core and lent read-only to the event handling and the windows.
//
// Threads: built on the main thread; read-only afterwards.
// Failure: nothing fails; each table reports its own outcome in one log
// line. The fog and indoor tables are not here: the map loader loads them on
// first use (map_tables.hpp).
#pragma once

#include <kelvanor/game/data_table/item_tables.hpp>
#include <kelvanor/game/data_table/map_tables.hpp>
#include <kelvanor/game/data_table/message_tables.hpp>
#include <kelvanor/game/data_table/skill_tables.hpp>

namespace kelvanor::game::data_table {

struct DataTables {
  AccessoryTable accessories;
  NameTable names;
  ItemNameTable item_names;
  ItemResourceTable item_resources;
  ItemSlotCountTable item_slot_counts;
  CardNameTable card_names;
  CardIllustrationTable card_illustrations;
  ItemDescriptionTable item_descriptions;
  SkillNameTable skill_names;
  SkillDescriptionTable skill_descriptions;
  SkillTreeTable skill_trees;
  SkillUseLevelTable skill_use_levels;
  QuestDisplayTable quests;
  MsgStringTable messages;
  MapPositionTable map_positions;
  MapNameTable map_names;

  // Loads every table in the order of the members. The caller applies the
  // settings that adjust a table afterwards (the forced level choice of
  // Teleport, `SkillUseLevelTable::force_level_select`).
  [[nodiscard]] static DataTables load(const formats::GrfArchive& archive);
};

}  // namespace kelvanor::game::data_table
