"""Checks that the send-door check finds each door a file could open to the
game's connection however it is spelt, and passes the files that open none;
and that the compiler refuses the waits' own header outside the waits."""

import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), ".."))
import check_send_doors as doors  # noqa: E402

ROOT = os.path.join(os.path.dirname(__file__), "..", "..")
LIBRARIES = {"client", "client/src/config", "lib/network"}


def write(folder, path, text):
    full = os.path.join(folder, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as out:
        out.write(text)
    return full


class CheckSendDoorsTest(unittest.TestCase):
    def test_each_door_is_found_however_it_is_spelt(self):
        cases = [
            ("client/src/events/chat.cpp", '#include "events/waits_link.hpp"\n',
             "includes the waits' own header"),
            ("client/src/events/chat.cpp", '#inc\\\nlude "events/wai\\\nts_link.hpp"\n',
             "includes the waits' own header"),
            ("client/src/events/chat.cpp", '# /* a comment */ include <events/waits_link.hpp>\n',
             "includes the waits' own header"),
            ("client/src/events/chat.cpp",
             '#define DOOR "events/waits_link.hpp"\n#include DOOR\n',
             "includes what the macro DOOR names"),
            ("client/src/events/door.inc", '#include "events/waits_link.hpp"\n',
             "includes the waits' own header"),
            ("client/src/events/chat.cpp", '#include "events/door.txt"\n',
             "a kind of file this check does not read"),
            ("client/src/core/frame.cpp", "auto key = waits::LinkAccess::key();\n",
             "names LinkAccess"),
            ("client/src/core/frame.cpp", "auto key = waits::Link\\\nAccess::key();\n",
             "names LinkAccess"),
            # What follows a "//" inside a string, or a raw string's quote, is code.
            ("client/src/core/frame.cpp",
             'const char* url = "http://x"; auto key = waits::LinkAccess::key();\n',
             "names LinkAccess"),
            ("client/src/core/frame.cpp",
             'auto s = R"x(a "// b)x"; auto n = 1\'000; auto key = LinkAccess::key();\n',
             "names LinkAccess"),
            ("client/src/core/frame.cpp",
             "namespace kelvanor::client_core::events::waits {\nstruct LinkAccess {\n",
             "names LinkAccess"),
            ("client/include/kelvanor/client_core/network_link.hpp", "LinkAccess::key();\n",
             "names LinkAccess"),
            # The key is made in the one function every send passes, and
            # nowhere else, not even in the connection switch.
            ("client/src/events/connection_switch.cpp", "SendDoor::open(channel, command);\n",
             "names SendDoor"),
            ("client/src/events/waits_link.hpp", "struct SendDoor {\n", "names SendDoor"),
            ("client/src/core/frame.cpp", "#define JOIN(a, b) a##b\nJOIN(Link, Access)::key();\n",
             "pastes a ## b together"),
            ("client/src/core/frame.cpp", "#define KEY(x) Link ## x\n", "pastes Link ## x"),
            ("client/src/core/frame.cpp", "#define KEY(x) x %:%: Seam\n", "pastes x ## Seam"),
            ("client/src/core/frame.cpp", "auto x = a ## b;\n", "pastes outside a macro"),
            ("client/src/core/frame.cpp",
             "namespace kelvanor::client_core::testing { struct ChannelSeam { }; }\n",
             "defines ChannelSeam"),
            ("client/tests/events_chat_test.cpp",
             "namespace kelvanor::client_core::testing {\nstruct WaitsSeam final : Base {\n",
             "defines WaitsSeam"),
            ("lib/network/src/link.cpp", "testing::ChannelSeam::send_packet(c, {});\n",
             "names the test seam ChannelSeam outside the tests"),
            # A tests folder counts only where a library keeps its tests.
            ("client/src/tests/door.cpp", "testing::ChannelSeam::send_command(c, {});\n",
             "names the test seam ChannelSeam outside the tests"),
            ("lib/network/src/tests/door.cpp", "testing::WaitsSeam::records(w);\n",
             "names the test seam WaitsSeam outside the tests"),
            ("client/include/kelvanor/client_core/app.hpp", "friend struct testing::WaitsSeam;\n",
             "names the test seam WaitsSeam outside the tests"),
            # What the waits' two sources share is declared again only by
            # naming the class that holds it.
            ("client/src/core/frame.cpp",
             "namespace kelvanor::client_core::events::waits {\nstruct LinkAccess {\n"
             "  static void switch_out(App& app, NetworkCommand command);\n};\n}\n"
             "void go(App& a) { events::waits::LinkAccess::switch_out(a, {}); }\n",
             "names LinkAccess"),
            ("client/src/core/frame.cpp", "using L = events::waits::Link\\\nAccess;\n",
             "names LinkAccess"),
            # The seams' header declares them, and defines neither.
            ("client/include/kelvanor/client_core/test_seams.hpp",
             "namespace kelvanor::client_core::testing {\nstruct ChannelSeam {\n",
             "defines ChannelSeam"),
            ("client/include/kelvanor/client_core/test_seams.hpp",
             "auto k = ChannelSeam::key();\n",
             "names the test seam ChannelSeam outside the tests"),
            # Outside the tests the build is no test's, however it is spelt.
            ("client/src/core/frame.cpp",
             "#define KELVANOR_TEST_SEAMS\n#include <kelvanor/client_core/network_link.hpp>\n",
             "defines KELVANOR_TEST_SEAMS"),
            ("lib/network/src/link.cpp", "# /* on */ define KELVANOR_TEST\\\n_SEAMS 1\n",
             "defines KELVANOR_TEST_SEAMS"),
        ]
        for path, text, what in cases:
            with self.subTest(path=path, text=text):
                faults = doors.faults_in(path, text, LIBRARIES)
                self.assertTrue(any(what in fault for _, fault in faults), faults)

    def test_a_fault_names_the_line_it_starts_on(self):
        text = "// one\n#define A \\\n  1\n/* two\nthree */ auto k = Link\\\nAccess::key();\n"
        self.assertEqual(doors.faults_in("client/src/core/frame.cpp", text, LIBRARIES),
                         [(5, "names LinkAccess, which only the waits use")])

    def test_the_waits_the_friend_lines_and_the_tests_pass(self):
        cases = [
            ("client/src/events/waits.cpp",
             '#include "events/waits_link.hpp"\nLinkAccess::records(w);\n'),
            ("client/src/events/connection_switch.cpp", '#include "events/waits_link.hpp"\n'),
            ("client/src/events/waits_link.hpp", "struct LinkAccess {\n"),
            ("client/src/events/waits.cpp", "struct SendDoor {\n  SendKey{};\n"),
            ("client/include/kelvanor/client_core/network_link.hpp",
             "struct SendDoor;\nstruct ChannelSeam;\n  friend struct events::waits::SendDoor;\n"
             "  friend struct testing::ChannelSeam;\n"),
            ("client/include/kelvanor/client_core/game_state.hpp",
             "struct LinkAccess;\n  friend struct events::waits::LinkAccess;\n"),
            ("client/include/kelvanor/client_core/network_link.hpp",
             "#ifdef KELVANOR_TEST_SEAMS\n  friend struct testing::ChannelSeam;\n#endif\n"),
            ("client/include/kelvanor/client_core/test_seams.hpp",
             "#ifdef KELVANOR_TEST_SEAMS\nstruct ChannelSeam;\nstruct WaitsSeam;\n#else\n"
             "using ChannelSeam = void;\nusing WaitsSeam = void;\n#endif\n"),
            ("client/src/events/connection_switch.cpp", "LinkAccess::switch_out(app, {});\n"),
            ("client/tests/support/seams.hpp", "#define KELVANOR_TEST_SEAMS\n"),
            ("client/tests/support/channel_seam.hpp", "struct ChannelSeam {\n"),
            ("client/tests/network_link_test.cpp", "testing::ChannelSeam::send_packet(c, {1});\n"),
            ("client/src/config/tests/config_test.cpp", "testing::WaitsSeam::records(w);\n"),
            ("lib/network/tests/link_test.cpp", "testing::ChannelSeam::key();\n"),
            ("tests/support/src/server.cpp", "testing::ChannelSeam::key();\n"),
            # Names in comments and literals are no use of them.
            ("client/src/events/chat.cpp",
             "// the waits' LinkAccess alone sends\n/* ChannelSeam */\n"
             "auto a = \"LinkAccess\"; auto b = R\"(WaitsSeam)\"; auto c = '#';\n"
             "auto d = \"#include \\\"events/waits_link.hpp\\\"\";\n"),
            ("lib/formats/src/lub.cpp",
             "#define TRY(var, expr) \\\n  auto var##_result = (expr)\n"),
            ("lib/formats/src/gr2/reader.hpp", "#define NAME(line) gr2_try_##line\n"),
            ("lib/renderer/src/font_atlas.cpp", "#include <ft2build.h>\n#include FT_FREETYPE_H\n"),
        ]
        for path, text in cases:
            with self.subTest(path=path, text=text):
                self.assertEqual(doors.faults_in(path, text, LIBRARIES), [])

    def test_the_walk_reads_every_part_and_refuses_links(self):
        with tempfile.TemporaryDirectory() as root:
            write(root, "client/CMakeLists.txt", "kelvanor_add_library(client_core DEPS common)\n")
            write(root, "client/src/events/parts.inc", "auto k = LinkAccess::key();\n")
            write(root, "client/tests/seam_test.cpp", "testing::ChannelSeam::key();\n")
            write(root, "client/src/tests/seam.cpp", "testing::ChannelSeam::key();\n")
            write(root, "lib/common/src/a.hpp", "#define DOOR <events/waits_link.hpp>\n")
            write(root, "lib/common/src/b.cpp", "#include DOOR\n")
            real = write(root, "lib/common/src/real.hpp", "\n")
            os.symlink(real, os.path.join(root, "lib/common/src/other.hpp"))
            os.symlink(os.path.dirname(real), os.path.join(root, "lib/elsewhere"))
            found = {(path, what.split(":")[0]) for path, _, what in doors.check(root)}
        self.assertEqual(found, {
            ("client/src/events/parts.inc", "names LinkAccess, which only the waits use"),
            ("client/src/tests/seam.cpp", "names the test seam ChannelSeam outside the tests"),
            ("lib/common/src/b.cpp", "includes what the macro DOOR names"),
            ("lib/common/src/other.hpp", "is a link"),
            ("lib/elsewhere", "is a link"),
        })

    def test_the_tree_passes(self):
        with tempfile.TemporaryDirectory() as folder:
            stamp = os.path.join(folder, "stamp")
            self.assertEqual(doors.main(["check", ROOT, stamp]), 0)
            self.assertTrue(os.path.exists(stamp))


class WaitsHeaderTest(unittest.TestCase):
    """The compiler itself refuses the waits' own header in any other
    translation unit, whatever path leads there (KELVANOR_CXX names the
    compiler; without it the case is skipped)."""

    def test_the_compiler_refuses_it_in_another_source(self):
        compiler = os.environ.get("KELVANOR_CXX")
        if not compiler:
            self.skipTest("KELVANOR_CXX names no compiler")
        header = os.path.realpath(os.path.join(ROOT, "client/src/events/waits_link.hpp"))
        sources = os.path.realpath(os.path.join(ROOT, "client/src"))
        cases = {
            "plain.cpp": '#include "events/waits_link.hpp"\n',
            "split.cpp": '#inc\\\nlude "events/waits_\\\nlink.hpp"\n',
            "macro.cpp": '#define DOOR <events/waits_link.hpp>\n#include DOOR\n',
            "part.cpp": '#include "part.inc"\n',
            "linked.cpp": '#include "door.hpp"\n',
            # A source of the same name elsewhere is not the waits'.
            "waits.cpp": '#include "events/waits_link.hpp"\n',
        }
        with tempfile.TemporaryDirectory() as folder:
            write(folder, "part.inc", '#include "events/waits_link.hpp"\n')
            os.symlink(header, os.path.join(folder, "door.hpp"))
            for name, text in cases.items():
                with self.subTest(source=name):
                    source = write(folder, name, text)
                    run = subprocess.run(
                        [compiler, "-std=c++20", "-fsyntax-only", "-Wfatal-errors", "-I", sources,
                         source], capture_output=True, text=True, check=False)
                    self.assertNotEqual(run.returncode, 0)
                    self.assertIn("only the waits", run.stderr)


class TestSeamsTest(unittest.TestCase):
    """Outside the tests' builds the seams' names are no classes: the
    compiler refuses a program source that defines either, or declares it
    a class (KELVANOR_CXX names the compiler; without it the case is
    skipped)."""

    def test_the_compiler_refuses_a_seam_outside_the_tests_builds(self):
        compiler = os.environ.get("KELVANOR_CXX")
        if not compiler:
            self.skipTest("KELVANOR_CXX names no compiler")
        headers = os.path.realpath(os.path.join(ROOT, "client/include"))
        opening = ("#include <kelvanor/client_core/test_seams.hpp>\n"
                   "namespace kelvanor::client_core::testing {\n")
        cases = {
            "channel.cpp": opening + "struct ChannelSeam {\n  static int key();\n};\n}\n",
            "waits.cpp": opening + "struct WaitsSeam final {};\n}\n",
            "declared.cpp": opening + "struct ChannelSeam;\n}\n",
        }
        with tempfile.TemporaryDirectory() as folder:
            for name, text in cases.items():
                source = write(folder, name, text)
                for test_build in (False, True):
                    with self.subTest(source=name, test_build=test_build):
                        run = subprocess.run(
                            [compiler, "-std=c++20", "-fsyntax-only", "-I", headers] +
                            (["-DKELVANOR_TEST_SEAMS"] if test_build else []) + [source],
                            capture_output=True, text=True, check=False)
                        self.assertEqual(run.returncode == 0, test_build, run.stderr)


if __name__ == "__main__":
    unittest.main()
