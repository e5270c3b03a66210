"""Checks that what an interrupted archiver leaves in a build folder (its
temporary copy of the library it was writing) is removed by the scripts'
shared helper, and nothing else is."""

import os
import subprocess
import tempfile
import unittest

COMMON = os.path.join(os.path.dirname(__file__), "..", "..", "scripts", "common.sh")


class ArchiverLeftoversTest(unittest.TestCase):
    def test_only_the_archivers_copies_are_removed(self):
        removed = ["client/stAb12Cd", "lib/game/st0x9ZQk",
                   "client/libkelvanor_client_core.a.temp-archive-4f2a9c1.a"]
        kept = ["client/libkelvanor_client_core.a", "client/stat.cpp", "client/start.o",
                "client/stx12345x", "lib/game/CMakeFiles/state.dir/st.o", "build.ninja"]
        with tempfile.TemporaryDirectory() as folder:
            for name in removed + kept:
                path = os.path.join(folder, name)
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "w", encoding="utf-8") as out:
                    out.write("x")
            subprocess.run(["bash", "-c", 'source "$0" && remove_archiver_leftovers "$1"',
                            COMMON, folder], check=True)
            left = sorted(os.path.relpath(os.path.join(base, name), folder)
                          for base, _, files in os.walk(folder) for name in files)
        self.assertEqual(left, sorted(kept))

    def test_a_missing_folder_is_no_error(self):
        subprocess.run(["bash", "-c", 'source "$0" && remove_archiver_leftovers /nonexistent/b',
                        COMMON], check=True)


if __name__ == "__main__":
    unittest.main()
