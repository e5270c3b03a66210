"""Checks that the hasher check finds every hash container of the programs
that uses the plain hash however it is spelt, passes those with a hasher of
their own and the listed files, refuses a stale entry, and stamps a tree
that passes (the build's own step checks the tree itself)."""

import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), ".."))
import check_hashers  # noqa: E402


def write(folder, path, text):
    full = os.path.join(folder, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as out:
        out.write(text)


def faults(files, exceptions=""):
    with tempfile.TemporaryDirectory() as root:
        write(root, check_hashers.EXCEPTIONS, exceptions)
        for path, text in files.items():
            write(root, path, text)
        return check_hashers.check(root)


class CheckHashersTest(unittest.TestCase):
    def test_each_plain_hash_is_found(self):
        cases = [
            ("std::unordered_map<std::uint32_t, Entity> units;\n", "hashes with the plain"),
            ("std::unordered_set<std::uint32_t> seen;\n", "hashes with the plain"),
            ("std :: unordered_multimap <\n  std::uint32_t,\n  int> by_id;\n",
             "hashes with the plain"),
            ("using Map = std::unordered_map<Key, std::vector<std::pair<int, int>>>;\n",
             "hashes with the plain"),
            ("std::unordered_set<std::string, std::hash<std::string>> names;\n",
             "names std::hash"),
            ("std::unordered_map<int, int, ::std::hash<int>, Eq> m;\n", "names std::hash"),
            # A hasher of one's own is only as good as what it calls.
            ("struct Hash {\n  using is_transparent = void;\n  std::size_t operator()("
             "std::string_view s) const { return std::hash<std::string_view>{}(s); }\n};\n"
             "std::unordered_map<std::string, T, Hash, std::equal_to<>> names;\n",
             "std::hash called by a hasher of its own"),
            ("auto h = std :: hash < std::uint32_t >{}(id);\n", "std::hash called"),
            # What follows a string or a digit separator is code.
            ('const char* s = "//"; std::unordered_set<int> a;\n', "hashes with the plain"),
            ("int n = 10'000; std::unordered_set<int> a;\n", "hashes with the plain"),
        ]
        for text, fragment in cases:
            found = faults({"client/src/core/frame.cpp": text})
            self.assertEqual(len(found), 1, text)
            self.assertIn("client/src/core/frame.cpp:", found[0])
            self.assertIn(fragment, found[0], text)

    def test_what_passes(self):
        passing = {
            # The seeded hasher, or any hasher of its own.
            "lib/game/include/kelvanor/game/a.hpp":
                "common::ServerKeyedMap<std::uint32_t, int> a;\n"
                "std::unordered_map<std::string, int, NameHash, std::equal_to<>> b;\n"
                "std::unordered_set<Key, KeyHash> c;\n#include <unordered_map>\n",
            # Named in a comment or a string only.
            "lib/game/src/b.cpp": "// std::unordered_map<int, int>\n"
                                  'auto s = R"(std::unordered_set<int>)";\n'
                                  "/* std::unordered_set<int> */\n",
            # The tests' own folders.
            "lib/game/tests/c_test.cpp": "std::unordered_map<int, int> m;\n",
            "client/tests/support/d.hpp": "std::unordered_set<int> s;\n",
            # Outside the programs' folders.
            "launcher/src/e.cpp": "std::unordered_set<int> s;\n",
            # Listed, alone or by its folder.
            "lib/formats/src/f.cpp": "std::unordered_map<std::string, int> m;\n",
            "client/src/g.cpp": "std::unordered_set<int> s;\n",
        }
        exceptions = ("# a comment\n\nlib/formats/\tfile formats\n"
                      "client/src/g.cpp\tthe program's own ids\n")
        self.assertEqual(faults(passing, exceptions), [])

    def test_the_list_stays_true(self):
        found = faults({"client/src/g.cpp": "common::ServerKeyedSet<int> s;\n"},
                       "client/src/g.cpp\tgone since\nlib/none.cpp\tnever there\n"
                       "lib/formats/\n")
        self.assertEqual(len(found), 3, found)
        self.assertIn(":3: an entry is a path, a tab and its reason", found[0])
        self.assertIn(":1: client/src/g.cpp holds no container", found[1])
        self.assertIn(":2: lib/none.cpp holds no container", found[2])

    def test_a_passing_tree_is_stamped_and_a_fault_stops_it(self):
        script = os.path.join(os.path.dirname(__file__), "..", "check_hashers.py")
        for text, status in (("common::ServerKeyedSet<int> s;\n", 0),
                             ("std::unordered_set<int> s;\n", 1)):
            with self.subTest(text=text), tempfile.TemporaryDirectory() as root:
                write(root, check_hashers.EXCEPTIONS, "")
                write(root, "client/src/g.cpp", text)
                stamp = os.path.join(root, "stamp")
                run = subprocess.run([sys.executable, "-B", script, root, stamp],
                                     capture_output=True, text=True, check=False)
                self.assertEqual(run.returncode, status, run.stderr)
                self.assertEqual(os.path.exists(stamp), status == 0)


if __name__ == "__main__":
    unittest.main()
