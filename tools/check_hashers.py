#!/usr/bin/env python3
"""Refuses the build when a hash container of the programs uses the plain hash.

A plain `std::hash` leaves an integer as it is and a bucket is the key modulo
a prime, so a server that picks its ids as multiples of that prime puts them
all in one bucket. Every hash map or set whose keys a server's message
chooses therefore hashes with the project's seeded hasher
(`kelvanor::common::SeededHash`, spelled through `ServerKeyedMap` and
`ServerKeyedSet`, or a `KeyedList` / `KeyedMap`, whose defaults use it).

This check reads every C and C++ source and header of the programs' code
(under client/ and lib/, the tests' folders aside) and refuses each
`std::unordered_map`, `unordered_set`, `unordered_multimap` or
`unordered_multiset` that names no hasher of its own, or names `std::hash`,
and every other spelling of `std::hash` (a hasher of one's own that calls
it hashes as plainly, whatever its name), unless its file is listed in the exceptions (tools/std_hash_exceptions.txt):
files, or folders ending in "/", whose keys come from the game's files or
the program itself, never from a server, each with its reason. A listed
name that no longer holds such a container, or does not exist, is refused
too, so the list stays true.

Comments and string literals are set apart first, so that a container named
in a comment counts for nothing.

Usage: check_hashers.py ROOT STAMP
ROOT is the source tree; STAMP is touched when every file passes. Each fault
is printed as "path:line: what"; the exit status is 1 when any is found.
"""

import os
import re
import sys

import source_tree
# The folders of the programs' code.
SOURCE_FOLDERS = ("client", "lib")
# Where the exceptions are listed, from the root.
EXCEPTIONS = os.path.join("tools", "std_hash_exceptions.txt")

# The container names and how many template arguments come before the hasher.
CONTAINERS = {
    "unordered_map": 2,
    "unordered_multimap": 2,
    "unordered_set": 1,
    "unordered_multiset": 1,
}
CONTAINER = re.compile(r"\b(unordered_(?:multi)?(?:map|set))\s*<")
PLAIN_HASH = re.compile(r"^\s*(?:::)?\s*std\s*::\s*hash\s*<")
# `std::hash` anywhere in code (not preceded by a name it would belong to).
PLAIN_HASH_ANYWHERE = re.compile(r"(?<![\w:])(?:::\s*)?std\s*::\s*hash\s*<")


def is_test_path(parts: list[str]) -> bool:
    """A file of a test folder: client/tests or a library's tests."""
    return "tests" in parts


# What may stand before the R of a raw string literal.
RAW_PREFIXES = ("", "u8", "u", "U", "L")


def token_before(text: str, i: int) -> str:
    """The identifier or number characters just before offset `i`."""
    j = i
    while j > 0 and (text[j - 1].isalnum() or text[j - 1] == "_"):
        j -= 1
    return text[j:i]


def blank_comments_and_literals(text: str) -> str:
    """The text with comments, string and character literals (raw ones too)
    replaced by spaces, newlines kept, so that offsets and lines stay."""
    out = []
    i = 0
    n = len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            end = text.find("\n", i)
            end = n if end < 0 else end
            out.append(" " * (end - i))
            i = end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append(re.sub(r"[^\n]", " ", text[i:end]))
            i = end
        elif c == "R" and text.startswith('R"', i) and token_before(text, i) in RAW_PREFIXES:
            open_paren = text.find("(", i + 2)
            delimiter = text[i + 2:open_paren] if open_paren >= 0 else ""
            end = text.find(")" + delimiter + '"', open_paren + 1) if open_paren >= 0 else -1
            end = n if end < 0 else end + len(delimiter) + 2
            out.append(re.sub(r"[^\n]", " ", text[i:end]))
            i = end
        elif c == "'" and token_before(text, i)[:1].isdigit():
            # A digit separator (10'000), not a character literal.
            out.append(c)
            i += 1
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            end = min(j + 1, n)
            out.append(re.sub(r"[^\n]", " ", text[i:end]))
            i = end
        else:
            out.append(c)
            i += 1
    return "".join(out)


def template_arguments(text: str, start: int) -> list[str] | None:
    """The top-level arguments of the template argument list opening at
    `start` (just after its "<"); none when it does not close."""
    depth = 0
    args = []
    current = []
    i = start
    while i < len(text):
        c = text[i]
        if c in "<([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
        elif c == ">":
            if depth == 0:
                args.append("".join(current).strip())
                return args
            depth -= 1
        elif c == "," and depth == 0:
            args.append("".join(current).strip())
            current = []
            i += 1
            continue
        current.append(c)
        i += 1
    return None


def faults_in(text: str) -> list[tuple[int, str]]:
    """(line, what) of each container in `text` that hashes with the plain
    hash."""
    code = blank_comments_and_literals(text)
    found = []
    for match in CONTAINER.finditer(code):
        name = match.group(1)
        args = template_arguments(code, match.end())
        line = code.count("\n", 0, match.start()) + 1
        if args is None:
            found.append((line, f"{name} whose arguments this check cannot read"))
            continue
        before_hasher = CONTAINERS[name]
        if len(args) <= before_hasher:
            found.append((line, f"{name}<{', '.join(args)}> hashes with the plain std::hash"))
        elif PLAIN_HASH.match(args[before_hasher]):
            found.append((line, f"{name} names std::hash as its hasher"))
    named = {line for line, what in found if what.endswith("names std::hash as its hasher")}
    for match in PLAIN_HASH_ANYWHERE.finditer(code):
        line = code.count("\n", 0, match.start()) + 1
        if line not in named:
            found.append((line, "std::hash called by a hasher of its own hashes as plainly"))
    return found


def read_exceptions(root: str) -> tuple[dict[str, int], list[str]]:
    """The listed names with their lines, and the faults of the list itself."""
    listed: dict[str, int] = {}
    faults = []
    with open(os.path.join(root, EXCEPTIONS), encoding="utf-8") as fh:
        for number, raw in enumerate(fh, 1):
            line = raw.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            name, tab, reason = line.partition("\t")
            if not tab or not reason.strip():
                faults.append(f"{EXCEPTIONS}:{number}: an entry is a path, a tab and its reason")
                continue
            listed[name] = number
    return listed, faults


def covered_by(path: str, listed: dict[str, int]) -> str | None:
    if path in listed:
        return path
    for name in listed:
        if name.endswith("/") and path.startswith(name):
            return name
    return None


# The words a file must hold for any fault of it to be found: a container,
# or `std::hash` called by a hasher of one's own (the shared reader skips the
# others before any expression runs).
WORDS = ("unordered_", "hash")


def check(root: str) -> list[str]:
    listed, faults = read_exceptions(root)
    used: set[str] = set()
    for source in source_tree.walk(root, SOURCE_FOLDERS):
        path = source.path
        if source.is_link or is_test_path(path.split("/")[:-1]) or not source.mentions(WORDS):
            continue
        found = faults_in(source.text)
        if not found:
            continue
        exception = covered_by(path, listed)
        if exception is not None:
            used.add(exception)
            continue
        for line, what in found:
            faults.append(f"{path}:{line}: {what}: a key a server chooses needs "
                          "common::ServerKeyedMap / ServerKeyedSet (or list the file "
                          f"in {EXCEPTIONS} with the reason its keys are not a "
                          "server's)")
    for name, number in sorted(listed.items(), key=lambda item: item[1]):
        if name not in used:
            faults.append(f"{EXCEPTIONS}:{number}: {name} holds no container with the plain "
                          "hash: the entry is stale")
    return faults


def main() -> int:
    if len(sys.argv) != 3:
        print(__doc__.strip().splitlines()[-4], file=sys.stderr)
        return 2
    root, stamp = sys.argv[1], sys.argv[2]
    faults = check(root)
    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        return 1
    os.makedirs(os.path.dirname(stamp) or ".", exist_ok=True)
    with open(stamp, "w", encoding="utf-8"):
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
