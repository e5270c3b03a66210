#!/usr/bin/env python3
"""Turns one table file of the game library (lib/game/data/tables/<name>.tsv)
into a C++ fragment of constant arrays, included by the source that declares
the row types.

Table format (UTF-8): lines starting with "#" and blank lines are comments.
A section starts with "@table<SP>ArrayName<SP>RowType", then
"@columns<SP>name:type ..." and one row per line, cells separated by tabs
and kept byte for byte. Column types:
  skill        a SkillEnum constant name ("MG_STONECURSE"), written as the
               member (SkillEnum::MgStonecurse); refused unless --skills
               lists it
  text         any text, written as a string literal
  lines        a text of several lines: each "\\n" (backslash, n) stands for
               a line feed, which a cell cannot hold
  int          a decimal integer
  float        a decimal number, written as a float literal
  enum:Type    an identifier, written as Type::Value
The first column is the key: a key given twice in one table is refused.

The fragment holds one `inline constexpr RowType ArrayName[] = {...};` per
section, each row in brace order of its columns. Standard library only.
"""

import argparse
import pathlib
import re
import sys

from gen_string_list import cpp_literal

IDENT = re.compile(r"[A-Za-z_][A-Za-z0-9_]*\Z")
SCOPED = re.compile(r"[A-Za-z_][A-Za-z0-9_]*(::[A-Za-z_][A-Za-z0-9_]*)*\Z")
INT = re.compile(r"[-+]?[0-9]+\Z")
FLOAT = re.compile(r"[-+]?([0-9]+(\.[0-9]*)?|\.[0-9]+)([eE][-+]?[0-9]+)?\Z")


class TableError(Exception):
    pass


def camel_case(constant):
    # The member names of the generated enumerations (gen_enums.py).
    return "".join(p[0].upper() + p[1:].lower() for p in constant.split("_"))


def skill_constants(path):
    """The constant names of the SkillEnum table (its "constant" column)."""
    names = set()
    columns = None
    for raw in pathlib.Path(path).read_text(encoding="utf-8").split("\n"):
        if not raw.strip() or raw.startswith("#") or raw.startswith("@"):
            continue
        cells = raw.split("\t")
        if columns is None:
            columns = cells
            continue
        names.add(cells[columns.index("constant")])
    if not names:
        raise TableError(f"{path}: no skill constants")
    return names


class Table:
    def __init__(self, array, row_type, where):
        self.array = array
        self.row_type = row_type
        self.where = where
        self.columns = None
        self.rows = []
        self.keys = set()


def cell_code(kind, value, where, skills):
    if kind == "skill":
        if value not in skills:
            raise TableError(f"{where}: {value!r} is not a SkillEnum constant")
        return f"SkillEnum::{camel_case(value)}"
    if kind == "text":
        return cpp_literal(value)
    if kind == "lines":
        return cpp_literal(value.replace("\\n", "\n"))
    if kind == "int":
        if not INT.match(value):
            raise TableError(f"{where}: {value!r} is not an integer")
        return str(int(value))
    if kind == "float":
        if not FLOAT.match(value):
            raise TableError(f"{where}: {value!r} is not a number")
        return repr(float(value)) + "f"
    if kind.startswith("enum:"):
        if not IDENT.match(value):
            raise TableError(f"{where}: {value!r} is not an identifier")
        return f"{kind[5:]}::{value}"
    raise TableError(f"{where}: unknown column type {kind!r}")


def parse(path, skills):
    tables = []
    current = None
    for lineno, raw in enumerate(pathlib.Path(path).read_text(encoding="utf-8").split("\n"), 1):
        where = f"{path}:{lineno}"
        line = raw[:-1] if raw.endswith("\r") else raw
        if not line.strip() or line.startswith("#"):
            continue
        if line.startswith("@table"):
            words = line.split()
            if len(words) != 3 or not IDENT.match(words[1]) or not SCOPED.match(words[2]):
                raise TableError(f"{where}: expected '@table ArrayName RowType'")
            if any(t.array == words[1] for t in tables):
                raise TableError(f"{where}: table {words[1]} given twice")
            current = Table(words[1], words[2], where)
            tables.append(current)
            continue
        if current is None:
            raise TableError(f"{where}: row before @table")
        if line.startswith("@columns"):
            if current.columns is not None:
                raise TableError(f"{where}: second @columns for {current.array}")
            columns = []
            for field_decl in line.split()[1:]:
                name, _, kind = field_decl.partition(":")
                if not IDENT.match(name) or not kind:
                    raise TableError(f"{where}: expected name:type, got {field_decl!r}")
                if kind.startswith("enum:") and not SCOPED.match(kind[5:]):
                    raise TableError(f"{where}: bad enumeration type in {field_decl!r}")
                columns.append((name, kind))
            if not columns:
                raise TableError(f"{where}: no columns")
            current.columns = columns
            continue
        if line.startswith("@"):
            raise TableError(f"{where}: unknown directive {line.split()[0]}")
        if current.columns is None:
            raise TableError(f"{where}: row before @columns")
        cells = line.split("\t")
        if len(cells) != len(current.columns):
            raise TableError(f"{where}: {len(cells)} cells, expected {len(current.columns)}")
        if cells[0] in current.keys:
            raise TableError(f"{where}: key {cells[0]!r} given twice in {current.array}")
        current.keys.add(cells[0])
        current.rows.append([cell_code(kind, value, where, skills)
                             for (_, kind), value in zip(current.columns, cells)])
    if not tables:
        raise TableError(f"{path}: no @table")
    for table in tables:
        if not table.rows:
            raise TableError(f"{table.where}: table {table.array} has no rows")
    return tables


def render(path, tables):
    lines = [f"// Generated from {pathlib.Path(path).name} by gen_game_tables.py; do not edit.",
             "// Included by the source that declares the row types."]
    for table in tables:
        names = ", ".join(name for name, _ in table.columns)
        lines += ["", f"// {names}",
                  f"inline constexpr {table.row_type} {table.array}[] = {{"]
        lines += ["    {" + ", ".join(row) + "}," for row in table.rows]
        lines.append("};")
    return "\n".join(lines) + "\n"


def main(argv=None):
    parser = argparse.ArgumentParser()
    parser.add_argument("input")
    parser.add_argument("output")
    parser.add_argument("--skills", required=True, help="the SkillEnum table (skill_enums.tsv)")
    args = parser.parse_args(argv)
    try:
        text = render(args.input, parse(args.input, skill_constants(args.skills)))
    except TableError as error:
        print(f"gen_game_tables.py: {error}", file=sys.stderr)
        return 1
    output = pathlib.Path(args.output)
    # Leave an unchanged file alone so that nothing rebuilds needlessly.
    if not output.exists() or output.read_text(encoding="utf-8") != text:
        output.parent.mkdir(parents=True, exist_ok=True)
        output.write_text(text, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
