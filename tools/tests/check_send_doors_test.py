"""Checks that the send-door check finds each door a file could open to the
game's connection, and passes the files that open none."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), ".."))
import check_send_doors as doors  # noqa: E402

ROOT = os.path.join(os.path.dirname(__file__), "..", "..")


class CheckSendDoorsTest(unittest.TestCase):
    def test_each_door_is_found(self):
        cases = [
            ("client/src/events/chat.cpp", '#include "events/waits_link.hpp"\n',
             "includes the waits' own header"),
            ("client/src/core/frame.cpp", "auto key = waits::LinkAccess::key();\n",
             "names LinkAccess"),
            ("client/src/core/frame.cpp",
             "namespace kelvanor::client_core::testing { struct ChannelSeam { }; }\n",
             "defines ChannelSeam"),
            ("client/tests/events_chat_test.cpp",
             "namespace kelvanor::client_core::testing {\nstruct WaitsSeam {\n",
             "defines WaitsSeam"),
            ("lib/network/src/link.cpp", "testing::ChannelSeam::send_packet(c, {});\n",
             "names the test seam ChannelSeam outside the tests"),
            ("client/include/kelvanor/client_core/app.hpp", "friend struct testing::WaitsSeam;\n",
             "names the test seam WaitsSeam outside the tests"),
        ]
        for path, text, what in cases:
            with self.subTest(path=path, what=what):
                faults = doors.faults_in(path, text)
                self.assertTrue(any(what in fault for _, fault in faults), faults)

    def test_the_waits_the_friend_lines_and_the_tests_pass(self):
        cases = [
            ("client/src/events/waits.cpp", '#include "events/waits_link.hpp"\nLinkAccess::key();\n'),
            ("client/src/events/connection_switch.cpp", '#include "events/waits_link.hpp"\n'),
            ("client/include/kelvanor/client_core/network_link.hpp",
             "struct LinkAccess;\nstruct ChannelSeam;\n  friend struct events::waits::LinkAccess;\n"
             "  friend struct testing::ChannelSeam;\n"),
            ("client/tests/support/channel_seam.hpp", "struct ChannelSeam {\n"),
            ("client/tests/network_link_test.cpp", "testing::ChannelSeam::send_packet(c, {1});\n"),
            ("client/src/events/chat.cpp", "// the waits' LinkAccess alone sends\n"),
        ]
        for path, text in cases:
            with self.subTest(path=path):
                self.assertEqual(doors.faults_in(path, text), [])

    def test_the_tree_passes(self):
        with tempfile.TemporaryDirectory() as folder:
            stamp = os.path.join(folder, "stamp")
            self.assertEqual(doors.main(["check", ROOT, stamp]), 0)
            self.assertTrue(os.path.exists(stamp))


if __name__ == "__main__":
    unittest.main()
