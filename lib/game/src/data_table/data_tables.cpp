#include <kelvanor/game/data_table/data_tables.hpp>

namespace kelvanor::game::data_table {

DataTables DataTables::load(const formats::GrfArchive& archive) {
  // Braced initialisation runs the loads in member order.
  return DataTables{
      AccessoryTable::load_from_grf(archive), NameTable::load_from_grf(archive),
      ItemNameTable::load(archive),           ItemResourceTable::load(archive),
      ItemSlotCountTable::load(archive),      CardNameTable::load(archive),
      CardIllustrationTable::load(archive),   ItemDescriptionTable::load(archive),
      SkillNameTable::load(archive),          SkillDescriptionTable::load(archive),
      SkillTreeTable::load(archive),          SkillUseLevelTable::load(archive),
      QuestDisplayTable::load(archive),       MsgStringTable::load(archive),
      MapPositionTable::load(archive),        MapNameTable::load(archive),
  };
}

}  // namespace kelvanor::game::data_table
