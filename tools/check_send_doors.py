#!/usr/bin/env python3
"""Refuses the build when a file opens a door to the game's connection.

Only the client's waits send to a server, through one function of theirs:
it alone makes the key a send takes (`SendKey`, whose friends are the waits'
`SendDoor`, defined in events/waits.cpp, and the tests'
`testing::ChannelSeam`), and the waits alone write what is awaited
(`ServerWaits`, whose friends are the waits' `LinkAccess` and the tests'
`testing::WaitsSeam`). The compiler keeps most of it: a key is made only by
a friend and cannot be copied, moved or cast from bytes, and the waits' own
header (events/waits_link.hpp, which holds `LinkAccess`) does not compile in
any translation unit but the waits' one (waits.cpp, which includes the
connection switch's part, connection_switch.inc), however it is included.
`LinkAccess` has internal linkage, so none of its functions is a symbol a
copy declared elsewhere could link to. The seams are classes only in a test
target's build (KELVANOR_TEST_SEAMS, which cmake/KelvanorLibrary.cmake sets
on test targets alone); elsewhere their names are no classes
(client_core/test_seams.hpp), and the seams' headers do not compile. What
the compiler cannot see is a friend class defined again in another file,
which compiles, a source or a build file that defines the tests' macro, and
an include that reaches a test's file, so this check reads the sources and
the build files:

- `SendDoor` is named only in events/waits.cpp, and `LinkAccess` only there,
  in the waits' header and in connection_switch.inc; elsewhere each only in
  the friend lines (and forward declarations) of the headers that befriend
  them; the waits' header is included only by the waits' two files, and the
  switch's part only by waits.cpp;
- the two test seams are defined only in their test headers, and named
  outside the tests only in those friend lines and in the header that
  declares them (forward, or as the names of no class);
- the tests' build macro (KELVANOR_TEST_SEAMS) is defined by no source,
  test or not, and named by no build file but cmake/KelvanorLibrary.cmake
  (CMakeLists.txt, *.cmake, the presets and the scripts are read): set on a
  program, it would make the seams' names classes again;
- each include is followed to the file it names, wherever a folder of the
  tree could lead it (the including file's own folder for a quoted one, then
  any folder read as an include path): a program's source (under client/ or
  lib/, not a test's, nor a test program's folder: fuzz/, bench/,
  client/screenshots/) includes no file of a tests folder, and no file
  includes one outside the folders read (an absolute path, or one that
  climbs out with "..").

It reads a file as the compiler's first steps do, so that no spelling hides
a name from it: lines joined where a backslash ends them, then comments and
string and character literals (raw ones too) set apart, so that a "//" in a
string hides nothing and a name in a comment or a string is no use of it.
What it cannot follow it refuses:

- a name pasted together (`##`) that could be a guarded one: a paste is
  read only where its first piece is a fixed name no guarded one begins
  with, or its last a fixed name none ends with (`var##_result`), never
  where it joins what a macro is given alone (`a##b`);
- an include built by a macro that a file read here defines (the macros of
  other libraries, such as FreeType's, name those libraries' headers);
- an include of a file of a kind this check does not read;
- a link among the folders read: a file is judged by its real place.

A file that holds none of the words this check looks for (a guarded name,
the macro, a paste, a block comment or a raw string; lines joined first) is
read for its directives alone: with no block comment and no raw string, a
line that starts with "#" is a directive and nothing else is, so the
costly setting apart of its literals is skipped (tools/source_tree.py).

Read are every C and C++ source, header and included part (.inc and the
like) under the folders the client and its tests are built from. A test's
file is one under the top `tests` folder or under the `tests` folder of a
library (a folder whose CMakeLists.txt calls kelvanor_add_library), and
nowhere else.

Usage: check_send_doors.py ROOT STAMP
ROOT is the source tree; STAMP is touched when every file passes. Each
fault is printed as "path:line: what"; the exit status is 1 when any is
found.
"""

import bisect
import os
import posixpath
import re
import sys

import source_tree

SOURCE_SUFFIXES = source_tree.SOURCE_SUFFIXES
# The folders whose files are read (the launcher links no client code).
SOURCE_FOLDERS = ("client", "lib", "tests", "fuzz", "bench")
# The top folder of the tests' shared support: a test's file wherever in it.
TESTS_FOLDER = "tests"

WAITS_SOURCE = "client/src/events/waits.cpp"
SWITCH_PART = "client/src/events/connection_switch.inc"
WAITS_SOURCES = {WAITS_SOURCE, SWITCH_PART}
WAITS_LINK = "client/src/events/waits_link.hpp"
WAITS_LINK_NAME = "waits_link.hpp"
# The waits' own files, and the files that alone may include each.
WAITS_OWN = {WAITS_LINK: WAITS_SOURCES, SWITCH_PART: {WAITS_SOURCE}}
# The folders of the programs' code, and those of the programs that test
# it, whose sources may include the tests' files.
PROGRAM_FOLDERS = ("client/", "lib/")
TEST_PROGRAM_FOLDERS = ("fuzz/", "bench/", "client/screenshots/")
# The one build file that sets the tests' macro, on test targets.
MACRO_BUILD_FILE = "cmake/KelvanorLibrary.cmake"
# The build files read: by name anywhere in these folders, and these files.
BUILD_FILE_FOLDERS = ("cmake", "client", "lib", "tests", "fuzz", "bench", "launcher", "scripts")
BUILD_FILE_NAMES = ("CMakeLists.txt", "CMakePresets.json", "CMakeUserPresets.json")
BEFRIENDING_HEADERS = {
    "client/include/kelvanor/client_core/network_link.hpp",
    "client/include/kelvanor/client_core/game_state.hpp",
}
SEAM_HEADERS = {
    "ChannelSeam": "client/tests/support/channel_seam.hpp",
    "WaitsSeam": "client/tests/support/awaited.hpp",
}
# Where the seams are declared: forward in the tests' builds, else as the
# names of no class.
SEAM_DECLARATIONS = "client/include/kelvanor/client_core/test_seams.hpp"
# What makes a build a test's, in which the seams exist.
TEST_BUILD_MACRO = "KELVANOR_TEST_SEAMS"
# The names only the waits use, and the files where each is used freely.
WAITS_NAMES = {
    "SendDoor": {"client/src/events/waits.cpp"},
    "LinkAccess": WAITS_SOURCES | {WAITS_LINK},
}

# A backslash ending a line (the compilers allow blanks after it).
SPLICED_LINE = re.compile(r"\\[ \t]*\r?$")
# What is set apart before the code is read: comments, raw strings (their
# delimiter repeated at the end), strings, characters, and numbers with
# digit separators (so that 1'000 opens no character). An encoding prefix
# counts only where no name runs into it.
_PREFIX = r"(?:(?<![\w])(?:u8|u|U|L))?"
LITERALS = re.compile(
    r"(?P<comment>//[^\n]*|/\*.*?\*/)"
    r'|(?P<raw>(?<![\w])(?:u8|u|U|L)?R"(?P<delim>[^ ()\\\t\v\f\n]{0,16})\(.*?\)(?P=delim)")'
    r'|(?P<string>' + _PREFIX + r'"(?:[^"\\\n]|\\.)*")'
    r"|(?P<char>" + _PREFIX + r"'(?:[^'\\\n]|\\.)*')"
    r"|(?P<number>(?<![\w.])\.?[0-9][0-9A-Za-z_.]*(?:'[0-9A-Za-z_][0-9A-Za-z_.]*)+)",
    re.DOTALL)
# A string literal set apart, by its index among the file's literals.
PLACEHOLDER = re.compile(r'"\x00(\d+)\x00"')
# A string in place, in a file read for its directives alone.
QUOTED = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
DIRECTIVE = re.compile(r"^[ \t]*(?:#|%:)[ \t]*(\w+)[ \t]*(.*)$", re.MULTILINE)
INCLUDES = {"include", "include_next", "import"}
MACRO = re.compile(r"[A-Za-z_]\w*")
PASTE = re.compile(r"##|%:%:")
# A macro's name, its parameters if it takes any, and its replacement.
MACRO_DEFINITION = re.compile(r"([A-Za-z_]\w*)(?:\(([^)]*)\))?(.*)", re.DOTALL)
REPLACEMENT_TOKEN = re.compile(r"##|%:%:|\w+|\S")
NAMES = re.compile(r"\b(%s)\b" % "|".join(tuple(WAITS_NAMES) + tuple(SEAM_HEADERS)))
# Before a name: a class key and its qualification ("friend struct a::b::").
CLASS_KEY_BEFORE = re.compile(r"(?:\bfriend\s+)?\b(?:struct|class)\s+(?:::\s*)?(?:\w+\s*::\s*)*$")
# After a name: the end of a declaration, or a definition's body or bases.
DECLARATION_END = re.compile(r"\s*;")
# Before a name and after it: an alias declaration ("using a = ...").
ALIAS_BEFORE = re.compile(r"\busing\s+$")
ALIAS_AFTER = re.compile(r"\s*=")
DEFINITION_START = re.compile(r"\s*(?:final\s*)?(?:\{|:(?!:))")
LIBRARY_CALL = re.compile(r"^\s*kelvanor_add_library\s*\(", re.MULTILINE)
# What makes a file worth reading whole.
WORDS = tuple(WAITS_NAMES) + tuple(SEAM_HEADERS) + (TEST_BUILD_MACRO, "##", "%:", "/*", 'R"')


class Source:
    """One file as the compiler's first steps see it: the code, its lines
    joined and its literals set apart, and where each of its lines starts
    in the file."""

    def __init__(self, text, whole=True):
        self.literals = []
        joined, self._starts = _joined(text)
        # Every literal keeps its count of lines, so lines stay in place.
        # A file read for its directives alone keeps its literals in place.
        self.code = LITERALS.sub(self._set_apart, joined) if whole else joined
        self._whole = whole
        self._newlines = [m.start() for m in re.finditer("\n", self.code)]

    def _set_apart(self, match):
        text = match.group(0)
        kind = match.lastgroup
        if kind == "number":
            return text
        lines = "\n" * text.count("\n")
        if kind == "comment":
            return " " + lines
        if kind == "char":
            return "'c'"
        self.literals.append(text)
        return '"\x00%d\x00"' % (len(self.literals) - 1) + lines

    def line_of(self, position):
        """The file's line of the code's character at `position`."""
        return self._starts[bisect.bisect_left(self._newlines, position)]

    def string(self, placeholder):
        """The text between the quotes of the string literal set apart as
        `placeholder`; None for anything else."""
        if not self._whole:
            quoted = QUOTED.match(placeholder)
            return quoted.group(1) if quoted else None
        match = PLACEHOLDER.match(placeholder)
        if not match:
            return None
        literal = self.literals[int(match.group(1))]
        return literal[literal.index('"') + 1:-1]

    def directives(self):
        """Each directive as (position, name, the rest of its line, where
        the line ends)."""
        for match in DIRECTIVE.finditer(self.code):
            yield match.start(), match.group(1), match.group(2).strip(), match.end()

    def defined_macros(self):
        names = set()
        for _, name, rest, _ in self.directives():
            macro = MACRO.match(rest)
            if name == "define" and macro:
                names.add(macro.group(0))
        return names


def _joined(text):
    """`text` with each line a backslash ends joined to the next, and for
    each joined line the file's line it starts on."""
    lines = []
    starts = []
    pending = None
    for number, line in enumerate(text.split("\n"), start=1):
        if pending is None:
            pending = []
            starts.append(number)
        spliced = SPLICED_LINE.search(line)
        if spliced:
            pending.append(line[:spliced.start()])
            continue
        pending.append(line)
        lines.append("".join(pending))
        pending = None
    if pending is not None:
        lines.append("".join(pending))
    return "\n".join(lines), starts


def is_test(path, library_folders):
    """Whether `path` is a test's file, by its real place: under the top
    tests folder or under a library's own tests folder."""
    if path.startswith(TESTS_FOLDER + "/"):
        return True
    return any(path.startswith(folder + "/tests/") for folder in library_folders)


def guarded_names():
    return tuple(WAITS_NAMES) + tuple(SEAM_HEADERS)


def paste_may_make_a_guarded_name(pieces, parameters):
    """Whether the pieces a paste joins, in order, could make a guarded
    name: unless a fixed first piece begins none or a fixed last piece ends
    none."""
    first, last = pieces[0], pieces[-1]
    if first not in parameters and not any(n.startswith(first) for n in guarded_names()):
        return False
    if last not in parameters and not any(n.endswith(last) for n in guarded_names()):
        return False
    return True


def paste_faults(source):
    """The faults of the file's pastes (`##`), as (position, what) pairs."""
    faults = []
    definitions = []
    for position, name, rest, end in source.directives():
        definition = MACRO_DEFINITION.match(rest)
        if name != "define" or definition is None:
            continue
        definitions.append((position, end))
        parameters = {p.strip() for p in (definition.group(2) or "").split(",")}
        if "..." in parameters:
            parameters.add("__VA_ARGS__")
        tokens = REPLACEMENT_TOKEN.findall(definition.group(3))
        i = 0
        while i < len(tokens):
            pieces = [tokens[i]]
            while i + 2 < len(tokens) and tokens[i + 1] in ("##", "%:%:"):
                pieces.append(tokens[i + 2])
                i += 2
            if len(pieces) > 1 and paste_may_make_a_guarded_name(pieces, parameters):
                faults.append((position, "pastes %s together (##): a name so made could be one "
                               "this check guards" % " ## ".join(pieces)))
            i += 1
    for match in PASTE.finditer(source.code):
        if not any(start <= match.start() < end for start, end in definitions):
            faults.append((match.start(), "pastes outside a macro's replacement (##)"))
    return faults


class Tree:
    """The files read, by the paths an include could name them by: an
    include is followed to the files it may reach."""

    def __init__(self, paths):
        self.paths = set(paths)
        self._by_tail = {}
        for path in sorted(self.paths):
            parts = path.split("/")
            for i in range(len(parts)):
                self._by_tail.setdefault("/".join(parts[i:]), []).append(path)

    def reached(self, including, header, quoted):
        """The files an include of `header` in the file `including` may
        reach, and whether it may reach outside the folders read: a quoted
        include first from the including file's folder, then (and an angled
        one only) from any folder read as an include path."""
        name = header.replace("\\", "/")
        if name.startswith("/") or re.match(r"[A-Za-z]:/", name):
            return [], True
        if ".." in name.split("/"):
            # Only where it starts: the including file's folder.
            if not quoted:
                return [], True
            target = posixpath.normpath(posixpath.join(posixpath.dirname(including), name))
            inside = not target.startswith("../") and target.split("/")[0] in SOURCE_FOLDERS
            return ([target] if target in self.paths else []), not inside
        tail = posixpath.normpath(name)
        if quoted:
            beside = posixpath.normpath(posixpath.join(posixpath.dirname(including), tail))
            if beside in self.paths:
                return [beside], False
        return self._by_tail.get(tail, []), False


def is_program_source(path, library_folders):
    """Whether `path` is built into a program: under the programs' folders,
    neither a test's file nor one of a program that tests them."""
    return (path.startswith(PROGRAM_FOLDERS) and not path.startswith(TEST_PROGRAM_FOLDERS) and
            not is_test(path, library_folders))


def include_faults(path, source, tree_macros, tree, library_folders):
    """The faults of the file's includes, as (position, what) pairs."""
    faults = []
    program = is_program_source(path, library_folders)
    for position, name, rest, _ in source.directives():
        if name not in INCLUDES:
            continue
        quoted = source.string(rest)
        if quoted is not None:
            header = quoted
        elif rest.startswith("<") and ">" in rest:
            header = rest[1:rest.index(">")]
        else:
            macro = MACRO.match(rest)
            if macro is None:
                faults.append((position, "an include this check cannot read"))
            elif macro.group(0) in tree_macros:
                faults.append((position, "includes what the macro %s names: this check cannot "
                               "see which file" % macro.group(0)))
            continue
        file_name = header.replace("\\", "/").rsplit("/", 1)[-1]
        reached, outside = tree.reached(path, header, quoted is not None)
        own = [r for r in reached if r in WAITS_OWN and path not in WAITS_OWN[r]]
        if (file_name == WAITS_LINK_NAME and path not in WAITS_SOURCES) or own:
            faults.append((position,
                           "includes the waits' own header, which only the waits include"))
        if outside:
            faults.append((position, "includes %s, outside the folders this check reads: it "
                           "cannot see what that file holds" % header))
        tests = [r for r in reached if is_test(r, library_folders)]
        if program and tests:
            faults.append((position, "includes %s, a test's file (%s): a program's source reaches "
                           "no test's header" % (header, tests[0])))
        suffix = os.path.splitext(file_name)[1]
        if (suffix or quoted is not None) and suffix not in SOURCE_SUFFIXES:
            faults.append((position, "includes %s, a kind of file this check does not read" %
                           header))
    return faults


def name_faults(path, source, library_folders):
    """The faults of the file's uses of the guarded names."""
    faults = []
    code = source.code
    befriending = path in BEFRIENDING_HEADERS
    for match in NAMES.finditer(code):
        name = match.group(1)
        keyed = CLASS_KEY_BEFORE.search(code, max(0, match.start() - 200), match.start())
        declares = keyed is not None and DECLARATION_END.match(code, match.end())
        defines = keyed is not None and DEFINITION_START.match(code, match.end())
        if name in WAITS_NAMES:
            if path in WAITS_NAMES[name] or (befriending and declares):
                continue
            faults.append((match.start(), "names %s, which only the waits use" % name))
            continue
        home = SEAM_HEADERS[name]
        aliases = (ALIAS_BEFORE.search(code, max(0, match.start() - 20), match.start())
                   and ALIAS_AFTER.match(code, match.end()))
        if defines:
            if path != home:
                faults.append((match.start(), "defines %s outside %s" % (name, home)))
        elif path == SEAM_DECLARATIONS and (declares or aliases):
            continue
        elif not is_test(path, library_folders) and not (befriending and declares):
            faults.append((match.start(), "names the test seam %s outside the tests" % name))
    return faults


def macro_faults(source):
    """The faults of the file's definitions of the tests' build macro, which
    only the build sets, on test targets."""
    faults = []
    for position, name, rest, _ in source.directives():
        macro = MACRO.match(rest)
        if name == "define" and macro and macro.group(0) == TEST_BUILD_MACRO:
            faults.append((position, "defines %s, which only the build sets, on test targets (%s):"
                           " defined here, the test seams would exist" %
                           (TEST_BUILD_MACRO, MACRO_BUILD_FILE)))
    return faults


def read(path, text):
    """`text` as this check reads it: whole where it holds a word looked
    for, else for its directives alone."""
    return Source(text, whole=source_tree.TreeFile(path, False, text).mentions(WORDS))


def faults_in(path, text, library_folders, tree_macros=None, files=()):
    """The faults of one file, as (line number, what) pairs. `tree_macros`
    are the macros the files read define (by default the file's own);
    `files` the other files of the tree its includes may reach."""
    source = read(path, text)
    return faults_of(path, source, library_folders,
                     source.defined_macros() if tree_macros is None else tree_macros,
                     Tree(set(files) | {path}))


def faults_of(path, source, library_folders, tree_macros, tree):
    """The faults of one file read as `source`."""
    faults = paste_faults(source)
    faults += include_faults(path, source, tree_macros, tree, library_folders)
    faults += name_faults(path, source, library_folders)
    faults += macro_faults(source)
    return sorted((source.line_of(position), what) for position, what in faults)


def build_files(root):
    """The build files read, as relative paths: the top ones, and those of
    the folders that hold the build."""
    for name in BUILD_FILE_NAMES:
        if os.path.isfile(os.path.join(root, name)):
            yield name
    for folder in BUILD_FILE_FOLDERS:
        for base, dirs, files in os.walk(os.path.join(root, folder)):
            dirs.sort()
            for name in sorted(files):
                if folder in ("cmake", "scripts") or name in BUILD_FILE_NAMES or \
                        name.endswith(".cmake"):
                    yield os.path.relpath(os.path.join(base, name), root).replace(os.sep, "/")


def build_file_faults(path, text):
    """The faults of one build file, as (line number, what) pairs: the
    tests' macro is named by the one build file that sets it on test
    targets, and by no other, however it would set it."""
    if path == MACRO_BUILD_FILE:
        return []
    joined = re.sub(r"\\[ \t]*\r?\n", "", text)
    if TEST_BUILD_MACRO not in joined:
        return []
    faults = []
    for number, line in enumerate(text.split("\n"), start=1):
        if TEST_BUILD_MACRO in line:
            faults.append((number, "names %s, which only %s sets, on test targets: set on a "
                           "program, the test seams would exist" % (TEST_BUILD_MACRO,
                                                                   MACRO_BUILD_FILE)))
    return faults or [(1, "names %s across lines, which only %s sets" % (TEST_BUILD_MACRO,
                                                                        MACRO_BUILD_FILE))]


def library_folders(root):
    """The folders (relative to `root`) whose CMakeLists.txt makes a
    library, each with its tests folder."""
    found = set()
    for folder in SOURCE_FOLDERS:
        for base, dirs, files in os.walk(os.path.join(root, folder)):
            dirs.sort()
            if "CMakeLists.txt" not in files:
                continue
            with open(os.path.join(base, "CMakeLists.txt"), encoding="utf-8",
                      errors="replace") as listing:
                if LIBRARY_CALL.search(listing.read()):
                    found.add(os.path.relpath(base, root).replace(os.sep, "/"))
    return found


def check(root):
    """Every fault of the tree, as (path, line, what)."""
    found = []
    parsed = {}
    for source in source_tree.walk(root, SOURCE_FOLDERS, follow_file_links=False):
        if source.is_link:
            found.append((source.path, 1,
                          "is a link: this check reads files by their real place"))
            continue
        parsed[source.path] = Source(source.text, whole=source.mentions(WORDS))
    folders = library_folders(root)
    macros = set().union(*(source.defined_macros() for source in parsed.values()))
    tree = Tree(parsed)
    for path, source in parsed.items():
        found.extend((path, number, what)
                     for number, what in faults_of(path, source, folders, macros, tree))
    for path in build_files(root):
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as listing:
            found.extend((path, number, what)
                         for number, what in build_file_faults(path, listing.read()))
    return found


def main(argv):
    if len(argv) != 3:
        print("Usage: check_send_doors.py ROOT STAMP", file=sys.stderr)
        return 2
    root, stamp = argv[1], argv[2]
    found = check(root)
    for path, number, what in found:
        print("%s:%d: %s" % (path, number, what), file=sys.stderr)
    if found:
        return 1
    with open(stamp, "w", encoding="utf-8") as out:
        out.write("ok\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
