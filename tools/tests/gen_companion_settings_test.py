"""Checks that the companion settings generator writes one copy per kind and
refuses inconsistent tables at build time."""

import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), ".."))
import gen_companion_settings as gen  # noqa: E402


class GenCompanionSettingsTest(unittest.TestCase):
    def test_rules_become_copies_fixed_values_and_switch_tests(self):
        rows = gen.parse(
            "# comment\n"
            "AggroHP aggro_hp value value\n"
            "HealSelfHP heal_self_hp value 100\n"
            "UseAttackSkill use_attack_skill one one\n"
            "UseAvoid use_avoid nonzero false\n", "t.txt")
        text = gen.generate(rows, "t.txt")
        homunculus, mercenary = text.split("ai::MercConfig")
        self.assertIn("context.heal_self_hp = settings.heal_self_hp;", homunculus)
        self.assertIn("context.use_avoid = settings.use_avoid != 0;", homunculus)
        self.assertIn("context.heal_self_hp = 100;", mercenary)
        self.assertIn("context.use_avoid = false;", mercenary)
        self.assertIn("context.use_attack_skill = settings.use_attack_skill == 1;", mercenary)

    def test_inconsistent_tables_are_refused(self):
        cases = {
            "mixed kinds": "UseAvoid use_avoid nonzero 0\n",
            "unknown rule": "AggroHP aggro_hp stored value\n",
            "duplicate key": "AggroHP aggro_hp value value\nAggroHP aggro_sp value value\n",
            "duplicate member": "AggroHP aggro_hp value value\nAggroSP aggro_hp value value\n",
            "bad member": "AggroHP AggroHP value value\n",
            "too wide": "AggroHP aggro_hp value 2147483648\n",
            "short row": "AggroHP aggro_hp value\n",
            "empty": "# nothing\n",
        }
        for name, text in cases.items():
            with self.subTest(name):
                with self.assertRaises(gen.TableError):
                    gen.parse(text, "t.txt")


    def test_records_become_structs_descriptions_and_member_tables(self):
        homunculus = gen.parse_record("AggroHP aggro_hp i32 60\nCastTimeRatio cast_time_ratio f32 1\n",
                                      "h.txt")
        mercenary = gen.parse_record("RestXOff rest_x_off i32 -2147483648\n", "m.txt")
        text = gen.generate_records([homunculus, mercenary], ["h.txt", "m.txt"])
        self.assertIn("std::int32_t aggro_hp = 60;  // AggroHP", text)
        self.assertIn("float cast_time_ratio = 1.0F;  // CastTimeRatio", text)
        self.assertIn("std::int32_t rest_x_off = (-2147483647 - 1);", text)
        self.assertIn('{"CastTimeRatio", nullptr, &HomunConfig::cast_time_ratio, 1.0},', text)
        self.assertIn('field("RestXOff", &MercConfig::rest_x_off)', text)

    def test_inconsistent_records_are_refused(self):
        cases = {
            "duplicate key": "AggroHP aggro_hp i32 60\nAggroHP aggro_sp i32 0\n",
            "duplicate member": "AggroHP aggro_hp i32 60\nAggroSP aggro_hp i32 0\n",
            "bad member": "AggroHP Aggro-HP i32 60\n",
            "unknown type": "AggroHP aggro_hp u8 60\n",
            "int out of range": "AggroHP aggro_hp i32 2147483648\n",
            "int with fraction": "AggroHP aggro_hp i32 6.5\n",
            "float out of range": "CastTimeRatio cast_time_ratio f32 1e39\n",
            "float not a number": "CastTimeRatio cast_time_ratio f32 inf\n",
            "short row": "AggroHP aggro_hp i32\n",
            "empty": "# nothing\n",
        }
        for name, text in cases.items():
            with self.subTest(name):
                with self.assertRaises(gen.TableError):
                    gen.parse_record(text, "t.txt")

    def test_context_rows_are_checked_against_the_records(self):
        records = [gen.parse_record("AggroHP aggro_hp i32 60\nUseAvoid use_avoid i32 0\n", "h"),
                   gen.parse_record("AggroHP aggro_hp i32 60\n", "m")]
        good = gen.parse("AggroHP aggro_hp value value\nUseAvoid use_avoid nonzero false\n", "t")
        gen.check_against_records(good, records)
        cases = {
            "key missing without a fixed rule": ("UseAvoid use_avoid nonzero nonzero\n",
                                                 "row UseAvoid"),
            "other member": ("AggroHP aggro_sp value value\n", "row AggroHP"),
            "key in neither record": ("DanceMinSP dance_min_sp value 0\n", "row DanceMinSP"),
        }
        for name, (text, message) in cases.items():
            with self.subTest(name):
                with self.assertRaisesRegex(gen.TableError, message):
                    gen.check_against_records(gen.parse(text, "t"), records)


if __name__ == "__main__":
    unittest.main()
