"""Checks that the game table generator writes typed rows and refuses
inconsistent tables at build time."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), ".."))
import gen_game_tables  # noqa: E402

SKILLS = "@enum\tSkillEnum\n@kind\tskill\nid\tconstant\n1\tNV_BASIC\n16\tMG_STONECURSE\n"
EFFECTS = ("@enum\tEffectId\n@interfaces\tnumber name\nident\tvalue\tname\n"
           "Hit1\t0\tEF_HIT1\nPotion\t219\tEF_POTION_\nEf4waybody\t425\tEF_4WAYBODY\n")


class GenGameTablesTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.skills_path = os.path.join(self.dir.name, "skills.tsv")
        with open(self.skills_path, "w", encoding="utf-8") as f:
            f.write(SKILLS)
        self.skills = gen_game_tables.skill_constants(self.skills_path)
        self.effects_path = os.path.join(self.dir.name, "effects.tsv")
        with open(self.effects_path, "w", encoding="utf-8") as f:
            f.write(EFFECTS)
        self.effects = gen_game_tables.effect_members(self.effects_path)

    def tearDown(self):
        self.dir.cleanup()

    def table(self, text):
        path = os.path.join(self.dir.name, "t.tsv")
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        return path

    def generate(self, table_text):
        """The fragment generated from the table text."""
        out_path = os.path.join(self.dir.name, "out.inc")
        self.assertEqual(gen_game_tables.main(
            [self.table(table_text), out_path, "--skills", self.skills_path,
             "--effects", self.effects_path]), 0)
        with open(out_path, encoding="utf-8") as f:
            return f.read()

    def test_writes_each_column_by_its_type(self):
        text = self.generate(
            "# a comment\n\n@table kRows Row\n@columns skill:skill file:text kind:enum:Place "
            "depth:float count:int\n"
            "MG_STONECURSE\teffect\\밤.wav\tAtUnit\t-150.0\t-3\n"
            "NV_BASIC\t\"q\"\tInterface\t.5\t+7\n")
        self.assertIn("inline constexpr Row kRows[] = {", text)
        self.assertIn('{SkillEnum::MgStonecurse, "effect\\\\밤.wav", Place::AtUnit, -150.0f, -3},',
                      text)
        self.assertIn('{SkillEnum::NvBasic, "\\"q\\"", Place::Interface, 0.5f, 7},', text)

    def test_lines_cells_carry_line_feeds(self):
        text = self.generate("@table kRows Row\n@columns id:int text:lines\n"
                             "1\tfirst\\nsecond\n2\t\n")
        self.assertIn('{1, "first\\012second"},', text)
        self.assertIn('{2, ""},', text)

    def test_effect_cells_name_the_member_the_effect_table_gives(self):
        # The member is the table's own identifier, not one derived from the
        # constant name ("EF_4WAYBODY" is Ef4waybody, "EF_POTION_" is Potion).
        text = self.generate("@table kRows Row\n@columns id:effect on:bool\n"
                             "EF_4WAYBODY\ttrue\nEF_POTION_\tfalse\n")
        self.assertIn("{EffectId::Ef4waybody, true},", text)
        self.assertIn("{EffectId::Potion, false},", text)

    def test_list_cells_get_an_array_of_their_own(self):
        text = self.generate("@table kRows Row\n@columns id:effect names:text[] also:effect[]\n"
                             "EF_HIT1\t빨간포션,red\tEF_POTION_\n"
                             "EF_POTION_\tone\tEF_HIT1,EF_4WAYBODY\n")
        self.assertIn('inline constexpr std::string_view kRows_names_0[] = {"빨간포션", "red"};', text)
        self.assertIn("inline constexpr EffectId kRows_also_1[] = "
                      "{EffectId::Hit1, EffectId::Ef4waybody};", text)
        self.assertIn("{EffectId::Hit1, kRows_names_0, kRows_also_0},", text)
        # The item arrays come before the rows that name them.
        self.assertLess(text.index("kRows_also_1[]"), text.index("kRows[]"))

    def test_grouped_tables_keep_several_rows_per_key(self):
        text = self.generate("@table kRows Row\n@grouped\n@columns e:effect at:u16[]?\n"
                             "EF_HIT1\t0,65535\nEF_HIT1\t\nEF_POTION_\t7\n")
        self.assertIn("inline constexpr std::uint16_t kRows_at_0[] = {0, 65535};", text)
        self.assertIn("{EffectId::Hit1, kRows_at_0},", text)
        self.assertIn("{EffectId::Hit1, {}},", text)
        self.assertIn("{EffectId::Potion, kRows_at_2},", text)

    def test_refuses_inconsistent_tables(self):
        bad = {
            "unknown skill": "@table kA Row\n@columns s:skill\nMG_FIREBALL\n",
            "duplicate key": "@table kA Row\n@columns s:skill f:text\nNV_BASIC\ta\nNV_BASIC\tb\n",
            "cell count": "@table kA Row\n@columns s:skill f:text\nNV_BASIC\n",
            "not a number": "@table kA Row\n@columns d:float\n1.5x\n",
            "not an integer": "@table kA Row\n@columns d:int\n1.5\n",
            "bad enum value": "@table kA Row\n@columns p:enum:Place\nAt Unit\n",
            "unknown type": "@table kA Row\n@columns p:colour\nred\n",
            "row before columns": "@table kA Row\nNV_BASIC\n",
            "row before table": "NV_BASIC\n",
            "empty table": "@table kA Row\n@columns s:skill\n",
            "array twice": "@table kA Row\n@columns i:int\n1\n@table kA Row\n@columns i:int\n2\n",
            "unknown directive": "@table kA Row\n@colums i:int\n",
            "no table": "# nothing\n",
            "unknown effect": "@table kA Row\n@columns e:effect\nEF_HIT9\n",
            "effect by member name": "@table kA Row\n@columns e:effect\nHit1\n",
            "effect twice": "@table kA Row\n@columns e:effect i:int\nEF_HIT1\t1\nEF_HIT1\t2\n",
            "unknown effect in a list": "@table kA Row\n@columns i:int e:effect[]\n1\tEF_HIT1,EF_X\n",
            "item twice in a list": "@table kA Row\n@columns i:int e:text[]\n1\ta,b,a\n",
            "empty list": "@table kA Row\n@columns e:effect n:text[]\nEF_HIT1\t\n",
            "list of integers": "@table kA Row\n@columns n:int[]\n1,2\n",
            "not a bool": "@table kA Row\n@columns b:bool\nyes\n",
            "key back after another": "@table kA Row\n@grouped\n@columns e:effect i:int\n"
                                      "EF_HIT1\t1\nEF_POTION_\t2\nEF_HIT1\t3\n",
            "grouped after columns": "@table kA Row\n@columns i:int\n@grouped\n1\n",
            "u16 out of range": "@table kA Row\n@columns i:int n:u16\n1\t65536\n",
            "negative u16": "@table kA Row\n@columns i:int n:u16\n1\t-1\n",
            "item twice in an optional list": "@table kA Row\n@columns i:int n:u16[]?\n1\t3,3\n",
        }
        for name, text in bad.items():
            with self.subTest(name):
                with self.assertRaises(gen_game_tables.TableError):
                    gen_game_tables.parse(self.table(text), self.skills, self.effects)

    def test_effect_cells_need_the_effect_table(self):
        with self.assertRaises(gen_game_tables.TableError):
            gen_game_tables.parse(self.table("@table kA Row\n@columns e:effect\nEF_HIT1\n"),
                                  self.skills)


if __name__ == "__main__":
    unittest.main()
