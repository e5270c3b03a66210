"""Checks that the send-door check finds each door a file could open to the
game's connection however it is spelt, and passes the files that open none;
that the compiler refuses the waits' own header outside the waits and the
seams' headers outside a test target; and that nothing of the waits' holder
(`LinkAccess`) is a symbol another file could link to."""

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


def compiler_of(test):
    """The compiler KELVANOR_CXX names; without it the test is skipped."""
    compiler = os.environ.get("KELVANOR_CXX")
    if not compiler:
        test.skipTest("KELVANOR_CXX names no compiler")
    return compiler


def syntax_check(compiler, source, folders, options=()):
    """The compiler's run over `source` for its diagnostics alone, its
    includes found in `folders` of the tree."""
    command = [compiler, "-std=c++20", "-fsyntax-only", *options]
    for folder in folders:
        command += ["-I", os.path.realpath(os.path.join(ROOT, folder))]
    return subprocess.run(command + [source], capture_output=True, text=True, check=False)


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
            ("client/src/events/connection_switch.inc", "SendDoor::open(channel, command);\n",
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
            # Only the build sets it, on test targets: a test's header that
            # defines it would make the seams exist wherever it is included.
            ("client/tests/support/seams.hpp", "#define KELVANOR_TEST_SEAMS\n",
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
            ("client/src/events/connection_switch.inc", '#include "events/waits_link.hpp"\n'),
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
            ("client/src/events/connection_switch.inc", "LinkAccess::switch_out(app, {});\n"),
            ("client/tests/support/seams.hpp", "#ifndef KELVANOR_TEST_SEAMS\n#error no\n#endif\n"),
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

    def test_each_include_is_followed_to_the_file_it_names(self):
        tree = ["client/tests/support/channel_seam.hpp", "client/tests/support/map_archive.hpp",
                "tests/support/include/kelvanor/test_support/seam.hpp",
                "lib/common/include/kelvanor/common/log.hpp", "lib/network/tests/fake_link.hpp",
                "client/src/events/waits_link.hpp", "client/src/events/connection_switch.inc",
                "client/src/core/frame.hpp"]
        test_file = "a test's file"
        outside = "outside the folders this check reads"
        own = "includes the waits' own header"
        refused = [
            ("client/src/core/frame.cpp", '#include "../../tests/support/channel_seam.hpp"\n',
             test_file),
            # However the path is spelt or split, from whichever include
            # folder it is found.
            ("client/src/core/frame.cpp", '#inc\\\nlude "support/chan\\\nnel_seam.hpp"\n',
             test_file),
            ("client/src/core/frame.cpp", "#include <./support/channel_seam.hpp>\n", test_file),
            ("lib/game/src/names.cpp", "#include <kelvanor/test_support/seam.hpp>\n", test_file),
            ("client/include/kelvanor/client_core/app.hpp", '#include "fake_link.hpp"\n',
             test_file),
            ("client/main.cpp", '#include "tests/support/map_archive.hpp"\n', test_file),
            # A file this check cannot read may hold anything.
            ("client/src/core/frame.cpp", '#include "/tmp/link_access.hpp"\n', outside),
            ("client/src/core/frame.cpp", '#include "../../../launcher/src/door.hpp"\n',
             outside),
            ("lib/game/tests/names_test.cpp", "#include <../../copy/waits_link.hpp>\n", outside),
            ("fuzz/game/names.cpp", '#include "../../../tmp/door.hpp"\n', outside),
            # The switch's part is the waits' own, whatever name reaches it.
            ("client/src/events/chat.cpp", '#include "connection_switch.inc"\n', own),
            ("client/src/events/connection_switch.inc", '#include "events/connection_switch.inc"\n',
             own),
        ]
        for path, text, what in refused:
            with self.subTest(path=path, text=text):
                faults = doors.faults_in(path, text, LIBRARIES, files=tree)
                self.assertTrue(any(what in fault for _, fault in faults), faults)
        passing = [
            ("client/tests/frame_test.cpp", '#include "support/channel_seam.hpp"\n'),
            ("lib/network/tests/link_test.cpp", '#include "fake_link.hpp"\n'),
            # The programs that test the programs link the tests' support.
            ("bench/client_core/archive.hpp",
             '#include "../../client/tests/support/map_archive.hpp"\n'),
            ("fuzz/game/names.cpp", "#include <kelvanor/test_support/seam.hpp>\n"),
            ("client/screenshots/screenshots.cpp", '#include "support/map_archive.hpp"\n'),
            # A program's own headers, and what the tree does not hold.
            ("client/src/core/frame.cpp",
             '#include "core/frame.hpp"\n#include <kelvanor/common/log.hpp>\n'
             "#include <vector>\n#include <generated/tables.inc>\n"),
            ("client/src/events/waits.cpp", '#include "events/connection_switch.inc"\n'),
            # Commented out, in a comment, a string or a raw string.
            ("client/src/core/frame.cpp",
             '// #include "support/channel_seam.hpp"\n/*\n#include "support/channel_seam.hpp"\n'
             '*/\nauto s = R"(\n#include "support/channel_seam.hpp"\n)";\n'),
        ]
        for path, text in passing:
            with self.subTest(path=path, text=text):
                self.assertEqual(doors.faults_in(path, text, LIBRARIES, files=tree), [])

    def test_only_the_test_targets_build_sets_the_tests_macro(self):
        refused = [
            ("client/CMakeLists.txt",
             "kelvanor_add_library(client_core)\n"
             "target_compile_definitions(kelvanor_client_core PRIVATE KELVANOR_TEST_SEAMS)\n", 2),
            ("lib/game/CMakeLists.txt", "add_compile_options(-DKELVANOR_TEST_SEAMS=1)\n", 1),
            ("CMakePresets.json", '{"CMAKE_CXX_FLAGS": "-DKELVANOR_TEST_SEAMS"}\n', 1),
            ("scripts/run", 'export CXXFLAGS="-DKELVANOR_TEST_SEAMS"\n', 1),
            ("cmake/Other.cmake", "set(x KELVANOR_TEST\\\n_SEAMS)\n", 1),
        ]
        for path, text, line in refused:
            with self.subTest(path=path):
                faults = doors.build_file_faults(path, text)
                self.assertEqual([number for number, _ in faults], [line], faults)
                self.assertIn("which only cmake/KelvanorLibrary.cmake sets", faults[0][1])
        self.assertEqual(doors.build_file_faults(
            "cmake/KelvanorLibrary.cmake",
            "target_compile_definitions(${target} PRIVATE KELVANOR_TEST_SEAMS)\n"), [])
        self.assertEqual(doors.build_file_faults("client/CMakeLists.txt", "add_library(x)\n"), [])

    def test_the_walk_reads_every_part_and_refuses_links(self):
        with tempfile.TemporaryDirectory() as root:
            write(root, "client/CMakeLists.txt", "kelvanor_add_library(client_core DEPS common)\n")
            write(root, "client/src/events/parts.inc", "auto k = LinkAccess::key();\n")
            write(root, "client/tests/seam_test.cpp", "testing::ChannelSeam::key();\n")
            write(root, "client/src/tests/seam.cpp", "testing::ChannelSeam::key();\n")
            write(root, "lib/common/src/a.hpp", "#define DOOR <events/waits_link.hpp>\n")
            write(root, "lib/common/src/b.cpp", "#include DOOR\n")
            # Read for its directives alone (it holds no word the check
            # looks for), its include is still followed.
            write(root, "lib/common/src/c.cpp", '#include "support/channel_seam.hpp"\n')
            write(root, "client/tests/support/channel_seam.hpp", "struct ChannelSeam {};\n")
            write(root, "client/tests/CMakeLists.txt", "add_compile_options(-DKELVANOR_TEST_SEAMS)\n")
            real = write(root, "lib/common/src/real.hpp", "\n")
            os.symlink(real, os.path.join(root, "lib/common/src/other.hpp"))
            os.symlink(os.path.dirname(real), os.path.join(root, "lib/elsewhere"))
            found = {(path, what.split(":")[0]) for path, _, what in doors.check(root)}
        self.assertEqual(found, {
            ("client/src/events/parts.inc", "names LinkAccess, which only the waits use"),
            ("client/src/tests/seam.cpp", "names the test seam ChannelSeam outside the tests"),
            ("lib/common/src/b.cpp", "includes what the macro DOOR names"),
            ("lib/common/src/c.cpp", "includes support/channel_seam.hpp, a test's file "
             "(client/tests/support/channel_seam.hpp)"),
            ("client/tests/CMakeLists.txt", "names KELVANOR_TEST_SEAMS, which only "
             "cmake/KelvanorLibrary.cmake sets, on test targets"),
            ("lib/common/src/other.hpp", "is a link"),
            ("lib/elsewhere", "is a link"),
        })

    def test_a_passing_tree_is_stamped(self):
        with tempfile.TemporaryDirectory() as root:
            write(root, "client/src/core/frame.cpp", '#include "core/frame.hpp"\n')
            stamp = os.path.join(root, "stamp")
            self.assertEqual(doors.main(["check", root, stamp]), 0)
            self.assertTrue(os.path.exists(stamp))


class WaitsHeaderTest(unittest.TestCase):
    """The compiler itself refuses the waits' own header in any other
    translation unit, whatever path leads there (KELVANOR_CXX names the
    compiler; without it the case is skipped)."""

    def test_the_compiler_refuses_it_in_another_source(self):
        compiler = compiler_of(self)
        header = os.path.realpath(os.path.join(ROOT, "client/src/events/waits_link.hpp"))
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
                    run = syntax_check(compiler, write(folder, name, text), ["client/src"],
                                       ["-Wfatal-errors"])
                    self.assertNotEqual(run.returncode, 0)
                    self.assertIn("only the waits", run.stderr)


class TestSeamsTest(unittest.TestCase):
    """Outside a test target's build the seams' names are no classes: the
    compiler refuses a program source that defines either, or declares it
    a class, and the seams' own headers, however a source reaches them
    (KELVANOR_CXX names the compiler; without it the cases are skipped)."""

    def test_the_compiler_refuses_a_seam_outside_the_tests_builds(self):
        compiler = compiler_of(self)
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
                        run = syntax_check(compiler, source, ["client/include"],
                                           ["-DKELVANOR_TEST_SEAMS"] if test_build else [])
                        self.assertEqual(run.returncode == 0, test_build, run.stderr)

    def test_the_compiler_refuses_the_seams_headers_outside_a_test_target(self):
        compiler = compiler_of(self)
        with tempfile.TemporaryDirectory() as folder:
            for header in ("support/channel_seam.hpp", "support/awaited.hpp"):
                with self.subTest(header=header):
                    source = write(folder, "door.cpp", '#include "%s"\n' % header)
                    run = syntax_check(compiler, source, ["client/tests", "client/include"],
                                       ["-Wfatal-errors"])
                    self.assertNotEqual(run.returncode, 0)
                    self.assertIn("only in a test target's build", run.stderr)


class WaitsLinkageTest(unittest.TestCase):
    """Nothing of the waits' holder (`LinkAccess`) is a symbol of the client's
    library that a copy of the class declared in another file could link to
    (KELVANOR_CLIENT_CORE_LIBRARY names the built library; without it the
    case is skipped)."""

    def test_no_function_of_the_waits_holder_is_exported(self):
        library = os.environ.get("KELVANOR_CLIENT_CORE_LIBRARY")
        if not library:
            self.skipTest("KELVANOR_CLIENT_CORE_LIBRARY names no library")
        run = subprocess.run(["nm", "-C", "--defined-only", "--extern-only", library],
                             capture_output=True, text=True, check=True)
        exported = run.stdout.splitlines()
        # The waits' own public functions are there: the library was read.
        self.assertTrue(any("events::waits::" in line for line in exported))
        self.assertEqual([line for line in exported if "LinkAccess" in line], [])


if __name__ == "__main__":
    unittest.main()
