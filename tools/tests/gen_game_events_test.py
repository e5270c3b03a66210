"""Checks that the game event generator refuses inconsistent declarations with
a clear message, and accepts and emits a consistent set."""

import os
import sys
import tempfile
import textwrap
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), ".."))
import gen_game_events  # noqa: E402

DECL_DIR = os.path.join(os.path.dirname(__file__), "..", "..", "lib", "game", "data", "events")
# The last index of the small sets below: any count is accepted.
LAST = 9

TYPES = """
    [[type]]
    name = "SkillEnum"
    cpp = "kelvanor::models::enums::SkillEnum"
    header = "kelvanor/models/enums/skill_enums.hpp"
    owns_memory = false
"""


def rows(first: int, last: int, payload: str = "none") -> str:
    return "".join(f'[[event]]\nindex = {i}\nname = "E{i}"\npayload = "{payload}"\n\n'
                   for i in range(first, last + 1))


# The family screens every file below names, unless a case leaves them out.
FAMILY_SCREENS = 'screens = ["in_game"]\n\n'


def build(files: dict[str, str], family_screens: str = FAMILY_SCREENS):
    with tempfile.TemporaryDirectory() as folder:
        for name, body in {"types": TYPES, **files}.items():
            text = textwrap.dedent(body)
            if name != "types":
                text = family_screens + text
            with open(os.path.join(folder, name + ".toml"), "w", encoding="utf-8") as fh:
                fh.write(text)
        return gen_game_events.load_model(folder)


class Rejects(unittest.TestCase):
    def check(self, files: dict[str, str], fragment: str, family_screens: str = FAMILY_SCREENS):
        with self.assertRaises(gen_game_events.DeclError) as caught:
            build(files, family_screens)
        self.assertIn(fragment, str(caught.exception))

    def test_indices(self):
        self.check({"a": rows(0, 4), "b": rows(6, LAST)}, "index 5 is missing")
        self.check({"a": rows(0, 5), "b": rows(5, LAST)}, "declared twice or out of order")
        self.check({"a": rows(0, 2) + rows(1, 1)}, "indices must ascend")
        self.check({"b": rows(1, LAST)}, "index 0 is missing")

    def test_screens(self):
        rest = rows(1, LAST)
        event = '[[event]]\nindex = 0\nname = "A"\npayload = "none"\n'
        self.check({"a": event + 'screens = []\n\n' + rest}, "at least one screen")
        self.check({"a": event + 'screens = "login"\n\n' + rest}, "at least one screen")
        self.check({"a": event + 'screens = "every"\n\n' + rest}, "at least one screen")
        self.check({"a": event + 'screens = ["lobby"]\n\n' + rest}, "unknown screen 'lobby'")
        self.check({"a": event + 'screens = ["login", "login"]\n\n' + rest},
                   "screen login named twice")
        # A family file names its own screens, so that a new family cannot
        # act everywhere by omission; its list is checked as an event's.
        self.check({"a": rows(0, 4), "b": rows(5, LAST)}, "a.toml: names no screens", "")
        self.check({"a": rows(0, LAST)}, "unknown screen 'game'", 'screens = ["game"]\n')
        self.check({"a": rows(0, LAST)}, "at least one screen", "screens = []\n")

    def test_news_is_told_in_words(self):
        rest = rows(1, LAST)
        event = '[[event]]\nindex = 0\nname = "A"\npayload = "none"\n'
        for news in ('news = ""\n', 'news = "  "\n', "news = true\n"):
            with self.subTest(news=news):
                self.check({"a": event + news + rest}, "news says in words")
        # No family's answers become news by omission.
        self.check({"a": rows(0, LAST)}, "a.toml: news is declared on each event",
                   FAMILY_SCREENS + 'news = "everything"\n')

    def test_added_alternatives_come_after_their_files_indexed_ones(self):
        added = '[[event]]\nname = "Added"\npayload = "none"\n\n'
        self.check({"a": added + rows(0, LAST)}, "the added alternatives come last")

    def test_payload_must_be_stated(self):
        rest = rows(1, LAST)
        cases = [
            ('[[event]]\nindex = 0\nname = "A"\n', "states no payload"),
            ('[[event]]\nindex = 0\nname = "A"\npayload = "maybe"\n', "states no payload"),
            ('[[event]]\nindex = 0\nname = "A"\npayload = "pending"\n', "states no payload"),
            ('[[event]]\nindex = 0\nname = "A"\nfields = []\n', "empty field list"),
            ('[[event]]\nindex = 0\nname = "A"\npayload = "none"\n'
             'fields = [{ name = "x", type = "u8" }]\n', "either fields or payload"),
        ]
        for body, fragment in cases:
            with self.subTest(fragment=fragment):
                self.check({"a": body + rest}, fragment)

    def test_names_and_types(self):
        rest = rows(1, LAST)
        cases = [
            ('[[event]]\nindex = 0\nname = "E5"\npayload = "none"\n', "used twice"),
            ('[[event]]\nindex = 0\nname = "SkillEnum"\npayload = "none"\n', "used twice"),
            ('[[record]]\nname = "E3"\nfields = [{ name = "x", type = "u8" }]\n'
             '[[event]]\nindex = 0\nname = "A"\npayload = "none"\n', "used twice"),
            ('[[event]]\nindex = 0\nname = "A"\nfields = [{ name = "x", type = "f64" }]\n',
             "unknown type 'f64'"),
            ('[[event]]\nindex = 0\nname = "A"\nfields = [{ name = "x", type = "Rec" }]\n',
             "unknown type 'Rec'"),
            ('[[event]]\nindex = 0\nname = "A"\nfields = [{ name = "x", type = "SkillEnum[4]" }]\n',
             "a fixed array holds numbers or texts"),
            ('[[event]]\nindex = 0\nname = "A"\nfields = [{ name = "x", type = "u8" },'
             ' { name = "x", type = "u16" }]\n', "declared twice"),
            ('[[event]]\nindex = 0\nname = "A"\nfields = [{ name = "s", type = "SkillEnum" }]\n',
             "a skill is optional"),
            ('[[event]]\nindex = 0\nname = "A"\nfields = [{ name = "x", type = "u8",'
             ' colour = 1 }]\n', "unknown keys"),
            ('[[record]]\nname = "First"\nfields = [{ name = "r", type = "Later" }]\n'
             '[[record]]\nname = "Later"\nfields = [{ name = "x", type = "u8" }]\n'
             '[[event]]\nindex = 0\nname = "A"\npayload = "none"\n', "declared after it"),
        ]
        for body, fragment in cases:
            with self.subTest(fragment=fragment):
                self.check({"a": body + rest}, fragment)
        # A family uses only records of its own or earlier families, so no two
        # family headers include each other.
        self.check({"a": '[[event]]\nindex = 0\nname = "A"\n'
                          'fields = [{ name = "r", type = "Rec" }]\n',
                    "b": '[[record]]\nname = "Rec"\nfields = [{ name = "x", type = "u8" }]\n'
                         + rest}, "declared after it")


class Emits(unittest.TestCase):
    def test_payload_structs_and_kind_table(self):
        model = build({
            "a": textwrap.dedent("""
                [[record]]
                name = "Pair"
                fields = [{ name = "name", type = "text" }, { name = "n", type = "i32" }]

                [[event]]
                index = 0
                name = "First"
                fields = [
                  { name = "pairs", type = "Pair[]" },
                  { name = "int", type = "u8" },
                  { name = "skill", type = "SkillEnum", optional = true },
                  { name = "code", type = "i32", secret = true },
                ]

                [[event]]
                index = 1
                name = "Second"
                fields = [{ name = "cells", type = "u16[2]" }]
                news = "another player asks"

                [[event]]
                index = 2
                name = "Third"
                fields = [{ name = "lines", type = "text[3]" }]
                screens = ["login", "in_game"]

                [[event]]
                index = 3
                name = "Fourth"
                payload = "none"
                screens = "every screen"
            """) + rows(4, LAST),
        })
        header = gen_game_events.emit_family_header(model, model.families[0])
        self.assertIn("static constexpr GameEventKind kKind{0};", header)
        self.assertIn("std::vector<Pair> pairs;", header)
        self.assertIn("std::uint8_t int_ = 0;", header)
        self.assertIn("std::optional<kelvanor::models::enums::SkillEnum> skill;", header)
        self.assertIn("std::array<std::uint16_t, 2> cells{};", header)
        self.assertIn("Secret", header)
        self.assertIn("std::array<std::string, 3> lines{};", header)
        # News says so beside the alternative, in its struct and its kind.
        self.assertIn("// News, no answer: another player asks\nstruct Second {", header)
        kinds = gen_game_events.emit_kind_header(model)
        self.assertIn("  // News, no answer: another player asks\n  Second = 1,", kinds)
        table = gen_game_events.emit_kind_table(model)
        # Without screens of its own an alternative acts on its family's, in
        # game (bit 5); login is bit 1. The news bit is the last column.
        self.assertIn('{"First", PayloadShape::kData, true, 0x20, false}', table)
        self.assertIn('{"Second", PayloadShape::kData, false, 0x20, true}', table)
        self.assertIn('{"Third", PayloadShape::kData, true, 0x22, false}', table)
        # Every screen is every bit of the screen table.
        self.assertIn('{"Fourth", PayloadShape::kNone, false, 0x3F, false}', table)
        self.assertIn('{"E4", PayloadShape::kNone, false, 0x20, false}', table)
        # The samples build each payload at its defaults; a kind without
        # payload is built by its kind alone.
        samples = gen_game_events.emit_samples_header(model)
        self.assertIn("    case GameEventKind::Second:\n      return GameEvent::make(Second{});",
                      samples)
        self.assertNotIn("GameEventKind::Fourth", samples)
        self.assertIn("return GameEvent::from_kind(kind);", samples)
        self.assertIn(f"std::array<KindInfo, {LAST + 1}> kKinds", table)
        count = gen_game_events.emit_count_header(model)
        self.assertIn(f"kGameEventKindCount = {LAST + 1};", count)


class Screens(unittest.TestCase):
    def test_the_constants_and_names_follow_the_one_screen_table(self):
        header = gen_game_events.emit_screen_header()
        # The screen byte of each screen and the name the log gives it.
        screens = [
            ("kLoginServerList", 0, "login-server list"),
            ("kLogin", 1, "login"),
            ("kCharServerList", 2, "character-server list"),
            ("kCharSelect", 3, "character select"),
            ("kCharCreate", 4, "character creation"),
            ("kInGame", 5, "in-game"),
        ]
        for constant, value, name in screens:
            with self.subTest(constant):
                self.assertIn(f"inline constexpr std::uint8_t {constant} = {value};", header)
                self.assertIn(f'    case {constant}:\n      return "{name}";', header)
        self.assertIn(f"inline constexpr std::uint8_t kCount = {len(screens)};", header)
        self.assertEqual(header.count("    case k"), len(screens))


class AddedAlternatives(unittest.TestCase):
    def test_are_numbered_after_the_fixed_list_in_family_then_file_order(self):
        def added(name):
            return f'[[event]]\nname = "{name}"\npayload = "none"\n\n'
        model = build({"a": rows(0, 4) + added("LateA"), "b": rows(5, LAST) + added("LateB1") +
                       added("LateB2")})
        self.assertEqual([(e.index, e.name) for e in model.events[LAST + 1:]],
                         [(LAST + 1, "LateA"), (LAST + 2, "LateB1"), (LAST + 3, "LateB2")])
        header = gen_game_events.emit_kind_header(model)
        self.assertIn(f"LateA = {LAST + 1},", header)
        self.assertIn(f"kGameEventKindCount = {LAST + 4};",
                      gen_game_events.emit_count_header(model))


class GameDeclarations(unittest.TestCase):
    def test_the_game_declares_its_449_alternatives(self):
        model = gen_game_events.load_model(DECL_DIR)
        fixed = [e for e in model.events if e.fixed]
        self.assertEqual(len(fixed), 449)
        self.assertEqual(fixed[-1].name, "Ignored")


if __name__ == "__main__":
    unittest.main()
