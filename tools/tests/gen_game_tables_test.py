"""Checks that the game table generator writes typed rows and refuses
inconsistent tables at build time."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), ".."))
import gen_game_tables  # noqa: E402

SKILLS = "@enum\tSkillEnum\n@kind\tskill\nid\tconstant\n1\tNV_BASIC\n16\tMG_STONECURSE\n"


class GenGameTablesTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.skills_path = os.path.join(self.dir.name, "skills.tsv")
        with open(self.skills_path, "w", encoding="utf-8") as f:
            f.write(SKILLS)
        self.skills = gen_game_tables.skill_constants(self.skills_path)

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
            [self.table(table_text), out_path, "--skills", self.skills_path]), 0)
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
        }
        for name, text in bad.items():
            with self.subTest(name):
                with self.assertRaises(gen_game_tables.TableError):
                    gen_game_tables.parse(self.table(text), self.skills)


if __name__ == "__main__":
    unittest.main()
