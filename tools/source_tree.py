"""What the build's source checks read, read the one way they all share.

Each check (check_hashers.py, check_send_doors.py) runs once per build over
the C and C++ files of the folders it names. It reads each file once, and
works through only the files that hold a word it looks for: the costly part
of a check is setting a file's comments and literals apart, and most files
hold none of its words. A word is looked for in the file as the compiler's
first step sees it, its lines joined where a backslash ends them, so that a
name split over two lines is still found.

Standard library only.
"""

import os
import re

SOURCE_SUFFIXES = (".c", ".cc", ".cpp", ".cxx", ".h", ".hh", ".hpp", ".hxx", ".inc", ".inl",
                   ".ipp", ".tcc", ".tpp")

# A backslash ending a line (the compilers allow blanks after it).
SPLICE = re.compile(r"\\[ \t]*\r?\n")


class TreeFile:
    """One file found: its path relative to the root ('/' between folders),
    whether it is a link (then it is not read), and its text."""

    def __init__(self, path, is_link, text=None):
        self.path = path
        self.is_link = is_link
        self.text = text

    def mentions(self, words):
        """Whether any of `words` stands in the text, its lines joined."""
        if self.text is None:
            return False
        if not any(word in self.text for word in words) and "\\" not in self.text:
            return False
        joined = SPLICE.sub("", self.text)
        return any(word in joined for word in words)


def walk(root, folders, follow_file_links=True):
    """Every C and C++ file under `folders` of `root`, in a fixed order, each
    read once. A link to a folder is never entered; it is listed as a link,
    as is every link to a file unless `follow_file_links`, where the source
    it leads to is read."""
    for folder in folders:
        top = os.path.join(root, folder)
        if os.path.islink(top):
            yield TreeFile(folder, True)
            continue
        for base, dirs, files in os.walk(top):
            dirs.sort()
            for name in dirs + sorted(files):
                full = os.path.join(base, name)
                relative = os.path.relpath(full, root).replace(os.sep, "/")
                if name in dirs:
                    if os.path.islink(full):
                        yield TreeFile(relative, True)
                    continue
                if os.path.islink(full) and not follow_file_links:
                    yield TreeFile(relative, True)
                    continue
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                with open(full, encoding="utf-8", errors="replace") as source:
                    yield TreeFile(relative, False, source.read())
            dirs[:] = [d for d in dirs if not os.path.islink(os.path.join(base, d))]
