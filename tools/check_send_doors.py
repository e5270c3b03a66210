#!/usr/bin/env python3
"""Refuses the build when a file opens a door to the game's connection.

Only the client's waits send to a server: they alone make the key a send
takes (`SendKey`, whose friends are the waits' `LinkAccess` and the tests'
`testing::ChannelSeam`), and they alone write what is awaited (`ServerWaits`,
whose friends are `LinkAccess` and the tests' `testing::WaitsSeam`). A
friend class can be defined again by any file, and the compiler cannot see
it, so this check reads the sources instead:

- the waits' own header (events/waits_link.hpp), which holds `LinkAccess`,
  is included only by the waits' two sources;
- `LinkAccess` is named only there and in the friend lines of the two
  headers that befriend it;
- the two test seams are defined only in their test headers, and named
  outside the tests only in those friend lines.

Usage: check_send_doors.py ROOT STAMP
ROOT is the source tree; STAMP is touched when every file passes. Each
fault is printed as "path:line: what"; the exit status is 1 when any is
found.
"""

import os
import re
import sys

SOURCE_SUFFIXES = (".cpp", ".hpp", ".h", ".cc")
# The folders whose C++ files are read (the launcher links no client code).
SOURCE_FOLDERS = ("client", "lib", "tests", "fuzz", "bench")

WAITS_SOURCES = {"client/src/events/waits.cpp", "client/src/events/connection_switch.cpp"}
WAITS_LINK = "client/src/events/waits_link.hpp"
BEFRIENDING_HEADERS = {
    "client/include/kelvanor/client_core/network_link.hpp",
    "client/include/kelvanor/client_core/game_state.hpp",
}
SEAM_HEADERS = {
    "ChannelSeam": "client/tests/support/channel_seam.hpp",
    "WaitsSeam": "client/tests/support/awaited.hpp",
}

INCLUDE_LINK = re.compile(r'#\s*include\s*[<"](?:[^">]*/)?waits_link\.hpp[">]')
NAMES_LINK = re.compile(r"\bLinkAccess\b")
# A forward declaration or a friend line of the befriending headers.
FRIEND_LINE = re.compile(r"^\s*(?:friend\s+)?(?:struct|class)\s+(?:[\w:]+::)?(\w+)\s*;")
DEFINES = re.compile(r"\b(?:struct|class)\s+(\w+)\b[^;]*\{")


def is_test(path):
    """Whether `path` is a test's file: the tests may use the seams."""
    parts = path.split("/")
    return "tests" in parts


def faults_in(path, text):
    """The faults of one file, as (line number, what) pairs."""
    faults = []
    for number, line in enumerate(text.splitlines(), start=1):
        code = line.split("//", 1)[0]
        if INCLUDE_LINK.search(code) and path not in WAITS_SOURCES:
            faults.append((number, "includes the waits' own header, which only the waits include"))
        friend = FRIEND_LINE.match(code)
        befriends = path in BEFRIENDING_HEADERS and friend is not None
        if NAMES_LINK.search(code) and path not in WAITS_SOURCES | {WAITS_LINK} and not befriends:
            faults.append((number, "names LinkAccess, the waits' own key holder"))
        for name, home in SEAM_HEADERS.items():
            if not re.search(r"\b%s\b" % name, code):
                continue
            defined = any(m.group(1) == name for m in DEFINES.finditer(code))
            if defined and path != home:
                faults.append((number, "defines %s outside %s" % (name, home)))
            elif not defined and not is_test(path) and not (befriends and friend.group(1) == name):
                faults.append((number, "names the test seam %s outside the tests" % name))
    return faults


def sources(root):
    """Every C++ file under the read folders, as paths relative to `root`."""
    for folder in SOURCE_FOLDERS:
        for base, dirs, files in os.walk(os.path.join(root, folder)):
            dirs[:] = sorted(d for d in dirs if d != "build")
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.relpath(os.path.join(base, name), root).replace(os.sep, "/")


def main(argv):
    if len(argv) != 3:
        print("Usage: check_send_doors.py ROOT STAMP", file=sys.stderr)
        return 2
    root, stamp = argv[1], argv[2]
    found = []
    for path in sources(root):
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
            found.extend((path, number, what) for number, what in faults_in(path, source.read()))
    for path, number, what in found:
        print("%s:%d: %s" % (path, number, what), file=sys.stderr)
    if found:
        return 1
    with open(stamp, "w", encoding="utf-8") as out:
        out.write("ok\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
