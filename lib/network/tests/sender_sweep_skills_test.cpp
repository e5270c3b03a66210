// The sweep's entries of the skill and companion requests.
#include <kelvanor/network/sender/skill_requests.hpp>
#include <kelvanor/network/sender/text.hpp>
#include <kelvanor/packets/messages/companion.hpp>
#include <kelvanor/packets/messages/skill_info.hpp>
#include <kelvanor/packets/messages/skill_use.hpp>

#include "expected_request_ids.hpp"
#include "sender_sweep.hpp"

namespace kelvanor::network::sender::sweep {

namespace {

using models::enums::SkillEnum;

SkillEnum heal() { return *SkillEnum::from_id(28); }

}  // namespace

void add_skill_requests(std::vector<BuilderEntry>& list) {
  // Before 20040705 the oldest ids of the three skill uses are decoded as
  // no type.
  list.push_back({"build_use_skill_packet", &p::PacketCzUseSkill::type_desc(),
                  testing::expected_ids::use_skill,
                  [](PacketVer pv) { return build_use_skill_packet(heal(), 10, 110000123, pv); },
                  from_version<p::PacketCzUseSkill>(20040705),
                  fields<p::PacketCzUseSkill>([](const auto& m) {
                    EXPECT_EQ(m.skid, 28);
                    EXPECT_EQ(m.selected_level, 10);
                    EXPECT_EQ(m.target_id, 110000123u);
                  })});
  list.push_back(
      {"build_use_skill_to_ground_packet", &p::PacketCzUseSkillToground::type_desc(),
       testing::expected_ids::use_skill_to_ground,
       [](PacketVer pv) { return build_use_skill_to_ground_packet(heal(), 3, 100, 200, pv); },
       from_version<p::PacketCzUseSkillToground>(20040705),
       fields<p::PacketCzUseSkillToground>([](const auto& m) {
         EXPECT_EQ(m.skid, 28);
         EXPECT_EQ(m.selected_level, 3);
         EXPECT_EQ(m.x_pos, 100);
         EXPECT_EQ(m.y_pos, 200);
       })});
  // From 20040705 to 20040725 its 0x00A2 is the drop request: refused.
  list.push_back({"build_use_skill_to_ground_with_talkbox_packet",
                  &p::PacketCzUseSkillTogroundWithtalkbox::type_desc(),
                  testing::expected_ids::use_skill_to_ground_with_talkbox,
                  [](PacketVer pv) {
                    return build_use_skill_to_ground_with_talkbox_packet(heal(), 3, 100, 200,
                                                                         "Aqui", pv);
                  },
                  from_version<p::PacketCzUseSkillTogroundWithtalkbox>(20040705),
                  fields<p::PacketCzUseSkillTogroundWithtalkbox>([](const auto& m) {
                    EXPECT_EQ(m.skid, 28);
                    EXPECT_EQ(m.selected_level, 3);
                    EXPECT_EQ(m.x_pos, 100);
                    EXPECT_EQ(m.y_pos, 200);
                    EXPECT_EQ(m.contents, bytes_to_char_array<80>("Aqui"));
                  }),
                  [](PacketVer pv) { return pv >= 20040705 && pv < 20040726; }});
  list.push_back(fixed_entry<p::PacketCzUpgradeSkilllevel>(
      "build_upgrade_skill_packet", [] { return build_upgrade_skill_packet(heal()); },
      [](const auto& m) { EXPECT_EQ(m.skid, 28); }));
  list.push_back(fixed_entry<p::PacketCzSelectWarppoint>(
      "build_select_warppoint_packet",
      [] { return build_select_warppoint_packet(heal(), "prontera.gat"); },
      [](const auto& m) {
        EXPECT_EQ(m.skid, 28);
        EXPECT_EQ(m.map_name, to_char_array<16>("prontera.gat"));
      }));
  list.push_back(fixed_entry<p::PacketCzRememberWarppoint>(
      "build_remember_warppoint_packet", build_remember_warppoint_packet, [](const auto&) {}));
  list.push_back(fixed_entry<p::PacketCzSelectautospell>(
      "build_select_autospell_packet", [] { return build_select_autospell_packet(heal()); },
      [](const auto& m) { EXPECT_EQ(m.skid, 28); }));
  list.push_back(fixed_entry<p::PacketCzAgreeStarplace>(
      "build_agree_star_place_packet", [] { return build_agree_star_place_packet(2); },
      [](const auto& m) { EXPECT_EQ(m.which, 2); }));
  list.push_back(fixed_entry<p::PacketCzCancelLockon>(
      "build_cancel_lockon_packet", [] { return build_cancel_lockon_packet(20120307); },
      [](const auto&) {}));
  list.push_back(fixed_entry<p::PacketCzCommandMer>(
      "build_homun_menu_packet", [] { return build_homun_menu_packet(2); },
      [](const auto& m) {
        EXPECT_EQ(m.atype, 0);
        EXPECT_EQ(m.command, 2);
      }));
  list.push_back(fixed_entry<p::PacketCzRenameMer>(
      "build_rename_homun_packet", [] { return build_rename_homun_packet("Lif"); },
      [](const auto& m) { EXPECT_EQ(m.name_, to_char_array<24>("Lif")); }));
  list.push_back(fixed_entry<p::PacketCzMerCommand>(
      "build_mercenary_command_packet", [] { return build_mercenary_command_packet(1); },
      [](const auto& m) { EXPECT_EQ(m.command, 1); }));
  list.push_back(fixed_entry<p::PacketCzRequestMovenpc>(
      "build_companion_move_packet", [] { return build_companion_move_packet(9, 100, 200); },
      [](const auto& m) {
        EXPECT_EQ(m.gid, 9u);
        EXPECT_EQ(m.dest, (std::array<std::uint8_t, 3>{0x19, 0x0c, 0x80}));
      }));
  list.push_back(fixed_entry<p::PacketCzRequestActnpc>(
      "build_companion_attack_packet",
      [] { return build_companion_attack_packet(9, 77, 20120307); },
      [](const auto& m) {
        EXPECT_EQ(m.gid, 9u);
        EXPECT_EQ(m.target_gid, 77u);
        EXPECT_EQ(m.action, 0);
      }));
  list.push_back(fixed_entry<p::PacketCzRequestMovetoowner>(
      "build_companion_move_to_owner_packet",
      [] { return build_companion_move_to_owner_packet(9, 20120307); },
      [](const auto& m) { EXPECT_EQ(m.gid, 9u); }));
  list.push_back(fixed_entry<p::PacketCzPetAct>(
      "build_pet_act_packet", [] { return build_pet_act_packet(-2); },
      [](const auto& m) { EXPECT_EQ(m.data, -2); }));
  list.push_back(fixed_entry<p::PacketCzCommandPet>(
      "build_command_pet_packet", [] { return build_command_pet_packet(3); },
      [](const auto& m) { EXPECT_EQ(m.c_sub, 3); }));
  list.push_back(fixed_entry<p::PacketCzRenamePet>(
      "build_rename_pet_packet", [] { return build_rename_pet_packet("Poring"); },
      [](const auto& m) { EXPECT_EQ(m.sz_name, to_char_array<24>("Poring")); }));
  list.push_back(fixed_entry<p::PacketCzSelectPetegg>(
      "build_select_petegg_packet", [] { return build_select_petegg_packet(4); },
      [](const auto& m) { EXPECT_EQ(m.index, 4); }));
  list.push_back(fixed_entry<p::PacketCzTrycaptureMonster>(
      "build_trycapture_packet", [] { return build_trycapture_packet(110000123, 20120307); },
      [](const auto& m) { EXPECT_EQ(m.target_aid, 110000123u); }));
}

}  // namespace kelvanor::network::sender::sweep
