"""Checks that a message type is declared once, that the table generator takes
the id, length and variable flag of a single-id message from its declaration,
and that it refuses id and length tables that disagree with the declarations
or repeat them."""

import os
import sys
import tempfile
import textwrap
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), ".."))
import packets_gen  # noqa: E402
import packets_tables  # noqa: E402

DECLS = """
    [[message]]
    name = "PacketA"
    id = 0x0064
    base_len = 4
    fields = [{ name = "body", type = "u8[2]" }]

    [[message]]
    name = "PacketB"
    ids = [[0, 0x0065], [20050110, 0x0066]]
    base_len = { "0" = 2, "20050109" = 2, "20050110" = 3 }
    fields = [{ name = "body_ext0", type = "u8[1]", since = 20050110 }]
"""
OTHER_A = """
    [[message]]
    name = "PacketA"
    id = 0x0064
    fields = [{ name = "value", type = "i16" }]
"""
# PacketA states its id and length itself; PacketB's bands need rows.
DATA = {
    "message_ids": "0x0065 0 PacketB\n0x0066 20050110 PacketB\n",
    "packet_lengths": "0x0065 0 PacketB\n0x0066 0 none\n0x0066 20050110 PacketB\n",
    "variable_ids": "",
    "base_len_table": "PacketB 0 2\nPacketB 20050110 3\n",
}
# A variable message with one id, a second type reporting PacketA's id, and a
# banded type no row decodes.
VARIABLE_C = """
    [[message]]
    name = "PacketC"
    id = 0x0070
    variable = true
    fields = [{ name = "packet_length", type = "i16" }, { name = "text", type = "string" }]
"""
SECOND_A = """
    [[message]]
    name = "PacketAlso"
    id = 0x0064
    fields = [{ name = "value", type = "i16" }]
"""
BANDED_D = """
    [[message]]
    name = "PacketD"
    ids = [[0, 0x0071], [20050110, 0x0072]]
    fields = [{ name = "value", type = "i16" }]
"""


class Folder:
    """A declaration folder (one file per family) and a data folder."""

    def __init__(self, families: dict[str, str], data: dict[str, str]):
        self.tmp = tempfile.TemporaryDirectory()
        self.decl = os.path.join(self.tmp.name, "messages")
        self.data = os.path.join(self.tmp.name, "data")
        os.makedirs(self.decl)
        os.makedirs(self.data)
        for name, body in families.items():
            self.write(os.path.join(self.decl, name + ".toml"), body)
        for name, body in data.items():
            self.write(os.path.join(self.data, name + ".txt"), body)

    @staticmethod
    def write(path: str, body: str) -> None:
        with open(path, "w", encoding="utf-8") as fh:
            fh.write(textwrap.dedent(body))

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.tmp.cleanup()


class Declarations(unittest.TestCase):
    def test_every_family_is_loaded(self):
        with Folder({"family": DECLS}, DATA) as f:
            types = packets_gen.load_messages(f.decl)
            self.assertEqual(sorted(types), ["PacketA", "PacketB"])
            self.assertEqual(types["PacketB"].family, "family")

    def test_two_declarations_of_one_name_are_an_error(self):
        with Folder({"family": DECLS, "other": OTHER_A}, DATA) as f:
            with self.assertRaises(packets_gen.DeclError) as caught:
                packets_gen.load_messages(f.decl)
            self.assertIn("PacketA: declared in family and other", str(caught.exception))


class Tables(unittest.TestCase):
    def build(self, extra: str = "", **changes: str):
        families = {"family": DECLS, **({"extra": extra} if extra else {})}
        with Folder(families, {**DATA, **changes}) as f:
            return packets_tables.build(f.decl, f.data)

    def refuse(self, fragment: str, extra: str = "", **changes: str):
        with self.assertRaises(packets_tables.TableError) as caught:
            self.build(extra, **changes)
        self.assertIn(fragment, str(caught.exception))

    def test_consistent_tables_pass(self):
        _, decode, lengths, variable = self.build()
        self.assertEqual(decode[0x0066], [(20050110, "PacketB")])
        self.assertEqual(lengths[0x0066], [(0, None), (20050110, "PacketB")])
        self.assertEqual(variable, {})

    def test_a_single_id_message_states_its_own_id_length_and_variable_flag(self):
        _, decode, lengths, variable = self.build(VARIABLE_C)
        self.assertEqual(decode[0x0064], [(0, "PacketA")])
        self.assertEqual(lengths[0x0064], [(0, 4)])
        self.assertEqual(decode[0x0070], [(0, "PacketC")])
        self.assertNotIn(0x0070, lengths)
        self.assertEqual(variable, {0x0070: 0})
        # A row that differs from the declaration is a true exception and holds.
        _, _, lengths, variable = self.build(VARIABLE_C, packet_lengths=DATA["packet_lengths"] +
                                             "0x0070 0 6\n")
        self.assertEqual(lengths[0x0070], [(0, 6)])
        self.assertEqual(variable, {})

    def test_rows_that_repeat_a_declaration_are_refused(self):
        cases = [
            ("0x0064 0 PacketA repeats the declaration", "",
             {"message_ids": DATA["message_ids"] + "0x0064 0 PacketA\n"}),
            ("repeats the declared length of PacketA", "",
             {"packet_lengths": DATA["packet_lengths"] + "0x0064 0 4\n"}),
            ("0x0070 repeats the declaration of PacketC", VARIABLE_C,
             {"variable_ids": "0x0070 0\n"}),
        ]
        for fragment, extra, changes in cases:
            with self.subTest(fragment=fragment):
                self.refuse(fragment, extra, **changes)

    def test_every_declared_message_is_reached_and_no_id_is_guessed(self):
        self.refuse("0x0064 is reported by PacketA and PacketAlso", SECOND_A)
        # Listed, the id decodes to the type the row names; the other is
        # declared for sending only.
        _, decode, _, _ = self.build(SECOND_A, message_ids=DATA["message_ids"] +
                                     "0x0064 0 PacketA\n")
        self.assertEqual(decode[0x0064], [(0, "PacketA")])
        self.refuse("PacketD is declared but never decoded: list its id 0x0071", BANDED_D)

    def test_disagreements_are_refused(self):
        cases = [
            ("which no declaration defines", {"message_ids": "0x0064 0 PacketZ\n"}),
            ("never reports that id",
             {"message_ids": DATA["message_ids"] + "0x0067 0 PacketA\n",
              "packet_lengths": DATA["packet_lengths"] + "0x0067 0 4\n"}),
            ("base length 3 at 20050110 by the declaration, 4 expected",
             {"base_len_table": "PacketB 0 2\nPacketB 20050110 4\n"}),
            ("0x0064 at 0: decodes to a type but has no length",
             {"packet_lengths": DATA["packet_lengths"] + "0x0064 0 none\n"}),
            ("0x0066 at 0: decodes to no type but has a length",
             {"packet_lengths": DATA["packet_lengths"].replace("0x0066 0 none", "0x0066 0 7")}),
            ("not in ascending order",
             {"message_ids": "0x0066 20050110 PacketB\n0x0066 0 PacketB\n"}),
        ]
        for fragment, changes in cases:
            with self.subTest(fragment=fragment):
                self.refuse(fragment, **changes)


if __name__ == "__main__":
    unittest.main()
