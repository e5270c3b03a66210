"""Checks that the message generator rejects broken declarations with a clear
message and computes the printed ranges of the full layout."""

import os
import sys
import tempfile
import textwrap
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), ".."))
import packets_gen  # noqa: E402


def load(text: str, extra: dict[str, str] | None = None):
    with tempfile.TemporaryDirectory() as folder:
        for name, body in {"family": text, **(extra or {})}.items():
            with open(os.path.join(folder, name + ".toml"), "w", encoding="utf-8") as fh:
                fh.write(textwrap.dedent(body))
        loaded = {}
        family = packets_gen.load_family(os.path.join(folder, "family.toml"), folder, loaded)
        return loaded[family]


class Rejects(unittest.TestCase):
    def check(self, body: str, fragment: str):
        with self.assertRaises(packets_gen.DeclError) as caught:
            load(body)
        self.assertIn(fragment, str(caught.exception))

    def test_broken_declarations(self):
        cases = [
            ('[[message]]\nname = "PacketA"\nid = 1\nfields = [{ name = "x", type = "f32" }]',
             "unknown type"),
            ('[[message]]\nname = "PacketA"\nid = 1\nfields = [{ name = "m", type = "string" },'
             ' { name = "x", type = "u8" }]', "must be the last field"),
            ('[[message]]\nname = "PacketA"\nid = 1\nbase_len = 4\n'
             'fields = [{ name = "x", type = "u8" }]', "base_len at 0 is 3"),
            ('[[message]]\nname = "PacketA"\nid = 0x0b1b\nid_text = "0x1B0C"', "is not the id"),
            ('[[message]]\nname = "PacketA"\nids = [[20040705, 1]]', "start at 0"),
            ('[[message]]\nname = "PacketA"\nid = 1\npacketver = false\n'
             'fields = [{ name = "x", type = "u8", since = 20050101 }]', "depends on it"),
            ('[[message]]\nname = "PacketA"\nid = 1\nfields = [{ name = "x", type = "u8" },'
             ' { name = "x", type = "u16" }]', "declared twice"),
            ('[[message]]\nname = "PacketA"\nid = 1\nfields = [{ name = "x", type = "u8",'
             ' colour = 1 }]', "unknown field keys"),
            ('[[message]]\nname = "PacketA"\nid = 1\n[[message]]\nname = "PacketB"\nid = 2\n'
             'fields = [{ name = "l", type = "PacketA[]" }]', "a list holds records"),
            ('[[message]]\nname = "PacketA"\nid = 1\nfields = [{ name = "p", type = "u32[3]",'
             ' json = "pos" }]', "needs a u8[3] or u16[3] field"),
            ('[[message]]\nname = "PacketA"\nid = 1\nfields = [{ name = "p", type = "u8[4]",'
             ' json = "pos" }]', "needs a u8[3] or u16[3] field"),
            ('[[record]]\nname = "Rec"\nfields = [{ name = "a", type = "u32" }]\n[[message]]\n'
             'name = "PacketA"\nid = 1\nfields = [{ name = "r", type = "Rec", fixed_part = true }]',
             "fixed_part needs"),
            ('[[message]]\nname = "PacketA"\nid = 1\nlist_first = true\n'
             'fields = [{ name = "x", type = "u8" }]', "list_first needs a record list"),
            # A secret must have a mask its text forms can write and read back.
            ('[[message]]\nname = "PacketA"\nid = 1\nfields = [{ name = "k", type = "u8[16]",'
             ' secret = true }]', "only a char[], string or integer field may be secret"),
            ('[[message]]\nname = "PacketA"\nid = 1\nfields = [{ name = "k", type = "bool",'
             ' secret = true }]', "only a char[], string or integer field may be secret"),
        ]
        for body, fragment in cases:
            with self.subTest(fragment=fragment):
                self.check(body, fragment)


class Layout(unittest.TestCase):
    def test_ranges_of_the_full_layout(self):
        types = load("""
            [[record]]
            name = "Rec"
            fields = [{ name = "a", type = "u32" }, { name = "b", type = "u32" }]

            [[message]]
            name = "PacketA"
            id = 0x0102
            fields = [
              { name = "n", type = "u32[5]" },
              { name = "after", type = "u16" },
              { name = "pad", type = "u8[3]", since = 20050101, until = 20051231 },
              { name = "rec", type = "Rec" },
              { name = "tail", type = "u16" },
              { name = "list", type = "Rec[]" },
            ]
        """)
        message = types["PacketA"]
        labels = {f.name: f.label for f in message.fields}
        self.assertEqual(labels["packet_id"], "0, 2")
        self.assertEqual(labels["n"], "2, 22")
        self.assertEqual(labels["after"], "22, 24")
        self.assertEqual(labels["rec"], "27, 35")
        self.assertEqual(labels["tail"], "35, 37")
        self.assertEqual(labels["list"], "37, 45")
        self.assertTrue(message.takes_packetver)
        self.assertEqual(message.base_len(0), 34)
        self.assertEqual(message.base_len(20050101), 37)
        self.assertEqual(message.ids, [(0, 0x0102, "0x0201")])

    def test_record_list_of_a_fixed_count(self):
        types = load("""
            [[record]]
            name = "Rec"
            fields = [{ name = "a", type = "u8" }, { name = "b", type = "u32" }]

            [[message]]
            name = "PacketA"
            id = 0x0102
            base_len = 17
            fields = [{ name = "list", type = "Rec[3]" }]
        """)
        message = types["PacketA"]
        self.assertEqual(message.fields[1].label, "2, 7")
        self.assertEqual(message.fields[1].count, 3)
        self.assertEqual(message.base_len(0), 17)

    def test_raw_holder_of_records(self):
        # A record of one length keeps its bytes inline; one holding a list,
        # even of a fixed count and even through a nested record, can grow
        # when written and keeps a vector.
        types = load("""
            [[record]]
            name = "Hunt"
            fields = [{ name = "a", type = "u16" }]

            [[record]]
            name = "Mission"
            fields = [{ name = "id", type = "u32" }, { name = "hunt", type = "Hunt[3]" }]

            [[record]]
            name = "Outer"
            fields = [{ name = "m", type = "Mission" }]

            [[record]]
            name = "Open"
            fields = [{ name = "hunt", type = "Hunt[]" }]

            [[message]]
            name = "PacketA"
            id = 0x0102
            fields = [{ name = "hunt", type = "Hunt[3]" }, { name = "list", type = "Mission[]" }]
        """)
        holders = {name: types[name].raw_holder() for name in ("Hunt", "Mission", "Outer", "Open")}
        self.assertEqual(holders, {"Hunt": "InlineBytes<2>", "Mission": "std::vector<std::uint8_t>",
                                   "Outer": "std::vector<std::uint8_t>",
                                   "Open": "std::vector<std::uint8_t>"})
        fields = {f.name: f for f in types["PacketA"].fields}
        self.assertEqual(fields["list"].raw_type(), "std::vector<std::vector<std::uint8_t>>")
        self.assertEqual(types["Mission"].base_len(0), 10)

    def test_wire_lengths_over_the_versions(self):
        # A field that comes or goes, in the type or in a record nested in
        # it, gives the shortest and the longest fixed part; a list message's
        # fixed part stops at its list.
        types = load("""
            [[record]]
            name = "Ban"
            fields = [
              { name = "who", type = "char[24]" },
              { name = "account", type = "char[24]", before = 20100803 },
              { name = "why", type = "char[40]" },
            ]

            [[record]]
            name = "Holder"
            fields = [{ name = "ban", type = "Ban" }, { name = "n", type = "u8", since = 20200101 }]

            [[message]]
            name = "PacketBans"
            id = 0x0163
            variable = true
            fields = [{ name = "packet_length", type = "i16" }, { name = "list", type = "Ban[]" }]
        """)
        ranges = {name: t.base_len_range() for name, t in types.items()}
        self.assertEqual(ranges, {"Ban": (64, 88), "Holder": (64, 88), "PacketBans": (4, 4)})
        text = packets_gen.emit_lengths("family", list(types.values()))
        self.assertIn("inline constexpr WireLength Ban{64, 88};", text)
        self.assertIn("inline constexpr WireLength PacketBans{4, 4};", text)

    def test_record_from_a_used_family_and_member_names(self):
        types = load("""
            uses = ["other"]
            [[message]]
            name = "PacketB"
            id = 2
            fields = [{ name = "id", type = "char[4]" }, { name = "list", type = "Rec[]" }]
        """, {"other": '[[record]]\nname = "Rec"\nfields = [{ name = "name", type = "u8" }]'})
        fields = {f.name: f for f in types["PacketB"].fields}
        self.assertEqual(fields["id"].member, "id_")
        self.assertEqual(fields["list"].record.fields[0].member, "name")
        self.assertEqual(fields["list"].label, "6, 7")


if __name__ == "__main__":
    unittest.main()
