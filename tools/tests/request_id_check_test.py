"""Checks that a request builder can name only an id its message type's
declaration gives: the generated header carries the declared id bands, and a
builder that sets another id does not compile, the error naming the message
type.

Usage (run by CTest): request_id_check_test.py --cxx COMPILER -I DIR [-I DIR ...]
where the directories hold the packets library's public headers and the
network library's sources (sender/request.hpp).
"""

import argparse
import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), ".."))
import packets_gen  # noqa: E402

DECLARATION = """
[[message]]
name = "PacketCzProbe"
id = 0x0101
fields = [{ name = "x", type = "u8" }]

[[message]]
name = "PacketCzBandedProbe"
ids = [[0, 0x0201], [20120307, 0x0202]]
fields = [{ name = "x", type = "u8" }]
"""

ARGS = argparse.Namespace(cxx="c++", include=[])


class RequestIdCheck(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        root = cls.folder.name
        decl = os.path.join(root, "request_id_probe.toml")
        with open(decl, "w", encoding="utf-8") as fh:
            fh.write(DECLARATION)
        header = os.path.join(root, "include", "kelvanor", "packets", "messages",
                              "request_id_probe.hpp")
        loaded = {}
        family = packets_gen.load_family(decl, root, loaded)
        packets_gen.write_if_changed(header,
                                     packets_gen.emit_header(family, list(loaded[family].values()), []))
        cls.header = header

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def compile(self, sets: list[tuple[str, str]]):
        """Compiles a builder body that sets each (type, id) in turn."""
        lines = ["#include <kelvanor/packets/messages/request_id_probe.hpp>",
                 '#include "sender/request.hpp"', "namespace p = kelvanor::packets;",
                 "namespace s = kelvanor::network::sender;"]
        for n, (type_name, ident) in enumerate(sets):
            lines += [f"void build_{n}(p::{type_name}& record) {{",
                      f"  s::set_request_id(record, {ident});", "}"]
        source = os.path.join(self.folder.name, "builder.cpp")
        with open(source, "w", encoding="utf-8") as fh:
            fh.write("\n".join(lines) + "\n")
        command = [ARGS.cxx, "-std=c++20", "-fsyntax-only",
                   "-I", os.path.join(self.folder.name, "include")]
        for folder in ARGS.include:
            command += ["-I", folder]
        return subprocess.run(command + [source], capture_output=True, text=True)

    def test_header_carries_the_declared_bands(self):
        with open(self.header, encoding="utf-8") as fh:
            text = fh.read()
        self.assertIn('kIdBands[] = {{0u, 0x0201, "0x0102"}, {20120307u, 0x0202, "0x0202"}};',
                      text)

    def test_declared_ids_compile(self):
        done = self.compile([("PacketCzProbe", "0x0101"), ("PacketCzBandedProbe", "0x0201"),
                             ("PacketCzBandedProbe", "0x0202")])
        self.assertEqual(done.returncode, 0, done.stderr)

    def test_an_id_the_declaration_lacks_stops_the_build(self):
        cases = [
            ("PacketCzProbe", "0x0102"),        # no band of the type
            ("PacketCzBandedProbe", "0x0101"),  # another type's id
        ]
        for type_name, ident in cases:
            with self.subTest(type_name=type_name, ident=ident):
                done = self.compile([(type_name, ident)])
                self.assertNotEqual(done.returncode, 0)
                self.assertIn(type_name, done.stderr)
                self.assertIn("request_id_is_not_in_the_message_declaration", done.stderr)


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--cxx", required=True)
    parser.add_argument("-I", dest="include", action="append", default=[])
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest)
