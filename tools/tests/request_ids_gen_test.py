"""Checks that the request id generator keeps the bands in order and refuses
unsorted dates, repeated rows and malformed lines."""

import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), ".."))
import request_ids_gen  # noqa: E402
from request_ids_gen import TableError  # noqa: E402


class RequestIdsGen(unittest.TestCase):
    def test_bands_per_builder_in_order(self):
        tables = request_ids_gen.parse(
            "# comment\nbuild_a_packet 0 0x0072\nbuild_b_packet 5 0x0010\n\n"
            "build_a_packet 20040726 0x007E  # trailing comment\n")
        self.assertEqual(tables, {"build_a_packet": [(0, 0x72), (20040726, 0x7E)],
                                  "build_b_packet": [(5, 0x10)]})
        header = request_ids_gen.render(tables, "request_ids.txt")
        self.assertIn("inline constexpr std::array<RequestIdBand, 2> build_a_packet = "
                      "{{{0, 0x0072}, {20040726, 0x007e}}};", header)

    def test_refuses_bad_tables(self):
        cases = {
            "unsorted dates": "build_a_packet 20050110 0x0001\nbuild_a_packet 20040726 0x0002\n",
            "repeated date": "build_a_packet 20040726 0x0001\nbuild_a_packet 20040726 0x0002\n",
            "duplicate row": "build_a_packet 0 0x0001\nbuild_b_packet 0 0x0001\n"
                             "build_a_packet 0 0x0001\n",
            "missing id": "build_a_packet 20040726\n",
            "not a builder": "zone_enter 0 0x0001\n",
            "id too wide": "build_a_packet 0 0x10000\n",
            "version too large": "build_a_packet 4294967296 0x0001\n",
            "empty": "# nothing\n",
        }
        for name, text in cases.items():
            with self.subTest(name):
                with self.assertRaises(TableError):
                    request_ids_gen.parse(text)


if __name__ == "__main__":
    unittest.main()
