"""Checks that the enumeration generator refuses inconsistent variant names
and skill mappings with a clear message, and lays out small number ranges as
one dense segment."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), ".."))
import gen_enums  # noqa: E402

SKILLS = """@enum\tSkillEnum
@kind\tskill
id\tconstant\tclient_icon\tplatinum
1\tNV_BASIC\t65535\t0
2\tSM_SWORD\t65535\t0
5\tSM_BASH\t65535\t0
6\tSM_PROVOKE\t65535\t0
7\tSM_MAGNUM\t65535\t0
"""

EFFECTS_HEAD = """@enum\tEffectId
@interfaces\tnumber name
@feature\tvariant_names
@feature\tfrom_skill\tmapping.tsv\tskills.tsv\tSM_BASH\tSM_PROVOKE
ident\tvalue\tname
"""

EFFECT_ROWS = "Hit1\t0\tEF_HIT1\nPotion\t1\tEF_POTION_\nEf4waybody\t1000\tEF_4WAYBODY\n"


def load(effect_rows, mapping):
    with tempfile.TemporaryDirectory() as folder:
        files = {"effects.tsv": EFFECTS_HEAD + effect_rows, "skills.tsv": SKILLS,
                 "mapping.tsv": mapping}
        for name, body in files.items():
            with open(os.path.join(folder, name), "w", encoding="utf-8") as fh:
                fh.write(body)
        return [gen_enums.Model(e, "effects")
                for e in gen_enums.parse_table(os.path.join(folder, "effects.tsv"))]


class VariantNames(unittest.TestCase):
    def test_rule(self):
        cases = {"EF_HIT1": "Hit1", "EF_POTION_": "Potion", "EF_4WAYBODY": "Ef4waybody",
                 "EF_05VAL": "Ef05val", "EF_LEVEL99_2": "Level992",
                 "EF_CODE_EFFECT_BEGIN": "CodeEffectBegin", "EF_A__B": "AB"}
        for constant, variant in cases.items():
            self.assertEqual(gen_enums.variant_name(constant), variant)

    def test_refuses_an_ident_that_is_not_the_variant_name(self):
        with self.assertRaises(gen_enums.TableError) as caught:
            load("Hit1\t0\tEF_HIT1\nPotion_\t1\tEF_POTION_\n", "")
        self.assertIn("is not its variant name 'Potion'", str(caught.exception))


class FromSkill(unittest.TestCase):
    def test_builds_the_table_over_the_range(self):
        (model,) = load(EFFECT_ROWS, "SM_PROVOKE\tEF_4WAYBODY\n")
        self.assertEqual(model.skill_first, 2)
        self.assertEqual(model.skill_table, [gen_enums.NO_INDEX, 2])

    def test_refuses_inconsistent_mappings(self):
        cases = [
            ("SM_BASHH\tEF_HIT1\n", "unknown skill SM_BASHH"),
            ("SM_BASH\tEF_HIT9\n", "unknown EffectId member EF_HIT9"),
            ("SM_MAGNUM\tEF_HIT1\n", "SM_MAGNUM lies outside SM_BASH..SM_PROVOKE"),
            ("NV_BASIC\tEF_HIT1\n", "NV_BASIC lies outside"),
            ("SM_BASH\tEF_HIT1\nSM_BASH\tEF_POTION_\n", "SM_BASH given twice"),
            ("SM_BASH EF_HIT1\n", "expected a skill and a member"),
        ]
        for mapping, fragment in cases:
            with self.subTest(mapping=mapping):
                with self.assertRaises(gen_enums.TableError) as caught:
                    load(EFFECT_ROWS, mapping)
                self.assertIn(fragment, str(caught.exception))


def load_table(body):
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "actions.tsv")
        with open(path, "w", encoding="utf-8") as fh:
            fh.write(body)
        return [gen_enums.Model(e, "actions") for e in gen_enums.parse_table(path)]


class Texts(unittest.TestCase):
    HEAD = "@enum\tAction\n@interfaces\tname\n@texts\tlabel\tchord\nident\tlabel\tchord\n"

    def test_text_columns_become_accessors_and_names_default_to_idents(self):
        (model,) = load_table(self.HEAD + "Open\tAbrir\tAlt+KeyE\nSit\tSentar\t-\n")
        self.assertEqual(model.names, ["Open", "Sit"])
        self.assertEqual(model.texts, {"label": ["Abrir", "Sentar"], "chord": ["Alt+KeyE", ""]})
        header = "\n".join(gen_enums.emit_class(model))
        self.assertIn("std::string_view label() const noexcept;", header)
        tables, defs = gen_enums.emit_plain_source(model)
        self.assertIn('constexpr std::string_view kText_chord[] = {', tables)
        self.assertIn('    "Alt+KeyE", "",', tables)
        self.assertIn("Action::label() const noexcept", "\n".join(defs))

    def test_refuses_text_columns_that_are_not_columns_or_clash(self):
        cases = [("@texts\tlabel\tmissing", "names 'missing', which is no column"),
                 ("@texts\tas_str", "cannot name a text accessor")]
        for directive, fragment in cases:
            with self.subTest(fragment=fragment):
                body = self.HEAD.replace("@texts\tlabel\tchord", directive).replace(
                    "ident\tlabel\tchord", "ident\tlabel\tchord\tas_str")
                with self.assertRaises(gen_enums.TableError) as caught:
                    load_table(body + "Open\tAbrir\tAlt+KeyE\tx\n")
                self.assertIn(fragment, str(caught.exception))


class Segments(unittest.TestCase):
    def test_small_spans_are_one_dense_segment(self):
        pairs = [(0, 0), (1, 1), (1000, 2), (2027, 3)]
        segments, slots = gen_enums.segments_of(pairs)
        self.assertEqual(segments, [(0, 2028, 0)])
        self.assertEqual(slots[1000], 2)
        self.assertEqual(slots.count(gen_enums.NO_INDEX), 2024)

    def test_wide_spans_keep_their_gaps(self):
        segments, _ = gen_enums.segments_of([(0, 0), (10000, 1)])
        self.assertEqual(segments, [(0, 1, 0), (10000, 1, 1)])


if __name__ == "__main__":
    unittest.main()
