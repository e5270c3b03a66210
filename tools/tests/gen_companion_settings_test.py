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


if __name__ == "__main__":
    unittest.main()
