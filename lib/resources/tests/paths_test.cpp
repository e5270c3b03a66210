#include <kelvanor/resources/paths.hpp>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace paths_test {
namespace {

namespace res = kelvanor::resources;

TEST(PathBuilders, WriteTheirTemplates) {
  struct Case {
    std::string built;
    std::string expected;
  };
  const Case cases[] = {
      {res::imf::of("x"), "data/imf/x.imf"},
      {res::imf::for_job("검사", "남"), "data/imf/검사_남.imf"},
      {res::map::gat("vudirivi"), "data/vudirivi.gat"},
      {res::map::gnd("vudirivi"), "data/vudirivi.gnd"},
      {res::map::rsw("vudirivi"), "data/vudirivi.rsw"},
      {res::map::file("a/b.rsw"), "data/a/b.rsw"},
      {res::model::mob_animation(1002, "attack"), "data/model/3dmob_bone/1002_attack.gr2"},
      {res::model::mob("poring.gr2"), "data/model/3dmob/poring.gr2"},
      {res::sound::bgm("01.mp3"), "data/wav/bgm/01.mp3"},
      {res::sound::sfx("hit.wav"), "data/wav/hit.wav"},
      {res::palette::body("검사", "여", 7), "data/palette/몸/검사_여_7.pal"},
      {res::palette::head("2", "남", 3), "data/palette/머리/머리2_남_3.pal"},
      {res::texture::named("a.bmp"), "data/texture/a.bmp"},
      {res::texture::effect::named("ring.tga"), "data/texture/effect/ring.tga"},
      {res::texture::effect::str_file("firewall"), "data/texture/effect/firewall.str"},
      {res::ui::collection::named("1201"), "data/texture/유저인터페이스/collection/1201.bmp"},
      {res::ui::item::icon("빨간포션"), "data/texture/유저인터페이스/item/빨간포션.bmp"},
      {res::ui::illust::named("x"), "data/texture/유저인터페이스/illust/x.bmp"},
      {res::ui::cardbmp::named("x"), "data/texture/유저인터페이스/cardbmp/x.bmp"},
      {res::ui::minimap::of("vudirivi"), "data/texture/유저인터페이스/map/vudirivi.bmp"},
      {res::sprite::npc::of("4_f_x"), "data/sprite/npc/4_f_x"},
      {res::sprite::item::of("사과"), "data/sprite/아이템/사과"},
      {res::sprite::homun::of("h"), "data/sprite/homun/h"},
      {res::sprite::monster::of("poring"), "data/sprite/몬스터/poring"},
      {res::sprite::player::body("검사", "남"), "data/sprite/인간족/몸통/남/검사_남"},
      {res::sprite::player::head("1", "여"), "data/sprite/인간족/머리통/여/1_여"},
      {res::sprite::player::weapon("검사", "남", "_검"), "data/sprite/인간족/검사/검사_남_검"},
      {res::sprite::player::weapon_by_item("검사", "남", 1101),
       "data/sprite/인간족/검사/검사_남_1101"},
      {res::sprite::player::gm_body("여"), "data/sprite/인간족/몸통/여/운영자_여"},
      {res::sprite::player::gm_weapon("남"), "data/sprite/인간족/운영자/운영자_남_검"},
      {res::sprite::player::mercenary_body("용병_궁수"), "data/sprite/인간족/몸통/용병_궁수"},
      {res::sprite::player::mercenary_weapon("용병_궁수", U'a'),
       "data/sprite/인간족/용병/용병_궁수_a"},
      {res::sprite::player::mercenary_weapon("m", U'활'), "data/sprite/인간족/용병/m_활"},
      {res::sprite::accessory::of("남", "_고글"), "data/sprite/악세사리/남/남_고글"},
      {res::sprite::shield::of("검사", "남", "가드"), "data/sprite/방패/검사/검사_남_가드"},
      {res::sprite::shield::of("검사", "남", std::uint16_t{2101}),
       "data/sprite/방패/검사/검사_남_2101"},
      {res::table::book(7), "data/book/7.txt"},
      // Names are written as given: no case change, trimming or separator fix.
      {res::sprite::npc::of(" A\\B "), "data/sprite/npc/ A\\B "},
  };
  for (const auto& c : cases) EXPECT_EQ(c.built, c.expected);
}

TEST(PathBuilders, PadsWaterFrameToTwoDigits) {
  EXPECT_EQ(res::texture::water(0, 5), "data/texture/워터/water005.jpg");
  EXPECT_EQ(res::texture::water(2, 31), "data/texture/워터/water231.jpg");
  EXPECT_EQ(res::texture::water(1, 100), "data/texture/워터/water1100.jpg");
  EXPECT_EQ(res::texture::water(-1, 0), "data/texture/워터/water-100.jpg");
}

TEST(PathBuilders, PicksCartSpriteByKind) {
  EXPECT_EQ(res::sprite::effect::cart(0), "data/sprite/이팩트/슈노손수레");
  EXPECT_EQ(res::sprite::effect::cart(1), "data/sprite/이팩트/손수레");
  EXPECT_EQ(res::sprite::effect::cart(2), "data/sprite/이팩트/손수레1");
  EXPECT_EQ(res::sprite::effect::cart(9), "data/sprite/이팩트/손수레8");
  EXPECT_EQ(res::sprite::effect::cart(255), "data/sprite/이팩트/손수레254");
}

TEST(StaticPaths, HoldsTheFixedListInOrder) {
  const auto paths = res::all_static_paths();
  ASSERT_EQ(paths.size(), 499U);
  EXPECT_EQ(paths.front(), "data/");
  EXPECT_EQ(paths.back(), "data/texture/유저인터페이스/map/vudirivi.bmp");

  // Each group: where it starts, how many entries it has, and the prefix
  // every entry of it carries.
  struct Group {
    std::size_t count;
    std::string_view prefix;
  };
  const Group groups[] = {
      {10, "data/"},
      {2, "data/Font/"},
      {1, "data/data.grf"},
      {14, "data/"},
      {7, "data/sprite/"},
      {84, "data/sprite/이팩트/"},
      {8, "data/sprite/아이템/"},
      {1, "data/sprite/몬스터/skel_archer_arrow"},
      {38, "data/sprite/몬스터/"},
      {5, "data/sprite/인간족/몸통/"},
      {23, "data/"},
      {1, "data/texture/grid.tga"},
      {1, "data/texture/effect/alpabet.bmp"},
      {117, "data/texture/유저인터페이스/"},
      {94, "data/texture/유저인터페이스/basic_interface/"},
      {3, "data/texture/유저인터페이스/basic_interface/seekparty/"},
      {56, "data/texture/유저인터페이스/illust/펫_"},
      {1, "data/texture/유저인터페이스/item/고양이발머리핀.bmp"},
      {27, "data/texture/유저인터페이스/login_interface/"},
      {6, "data/texture/유저인터페이스/map/"},
  };
  std::size_t index = 0;
  for (const auto& group : groups) {
    for (std::size_t i = 0; i < group.count; ++i, ++index) {
      ASSERT_LT(index, paths.size());
      EXPECT_EQ(paths[index].substr(0, group.prefix.size()), group.prefix) << index;
    }
  }
  EXPECT_EQ(index, paths.size());

  // Spot values, including names with spaces, parentheses and upper case.
  EXPECT_EQ(paths[10], "data/Font/NanumBarunGothic.ttf");
  EXPECT_EQ(paths[13], "data/luafiles514/lua files/datainfo/accessoryid.lub");
  EXPECT_EQ(paths[46], "data/sprite/이팩트/데몬스트레이션");
  EXPECT_EQ(paths[63], "data/sprite/이팩트/한복천사(본체)");
  EXPECT_EQ(paths[109], "data/sprite/이팩트/다다미 뒤집기");
  EXPECT_EQ(paths[118], "data/sprite/아이템/블라인드스피어");
  EXPECT_EQ(paths[127], "data/sprite/몬스터/BACSOJIN_동그란머리장식.act");
  EXPECT_EQ(paths[169], "data/sprite/인간족/몸통/남/페코팔라딘_남");
  EXPECT_EQ(paths[189], "data/skilltreeview.txt");
  EXPECT_EQ(paths[436], "data/texture/유저인터페이스/illust/펫_LOLI_RURI.BMP");

  const std::set<std::string_view> unique(paths.begin(), paths.end());
  EXPECT_EQ(unique.size(), paths.size());
}

}  // namespace
}  // namespace paths_test
