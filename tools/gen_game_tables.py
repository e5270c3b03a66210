#!/usr/bin/env python3
"""Turns one table file of a library (lib/game/data/tables/<name>.tsv,
lib/effects/data/<name>.tsv) into a C++ fragment of constant arrays, included
by the source that declares the row types.

Table format (UTF-8): lines starting with "#" and blank lines are comments.
A section starts with "@table<SP>ArrayName<SP>RowType", then
"@columns<SP>name:type ..." and one row per line, cells separated by tabs
and kept byte for byte. Column types:
  skill        a SkillEnum constant name ("MG_STONECURSE"), written as the
               member (SkillEnum::MgStonecurse); refused unless --skills
               lists it
  effect       an EffectId constant name ("EF_HIT1"), written as the member
               (EffectId::Hit1); refused unless --effects lists it
  bool         true or false
  text         any text, written as a string literal
  lines        a text of several lines: each "\\n" (backslash, n) stands for
               a line feed, which a cell cannot hold
  int          a decimal integer
  u16          a decimal integer from 0 to 65535
  float        a decimal number, written as a float literal
  enum:Type    an identifier, written as Type::Value
  T[]          the list form of any type above except int: items separated by
               "," (so an item holds no comma), never empty, no item twice;
               written as a constant array of its own (ArrayName_column_row)
               that the row names, for a std::span<const T> field
  T[]?         the same list form, where an empty cell is an empty list
               (written as {})
The first column is the key: a key given twice in one table is refused.
A table that declares "@grouped" (before its @columns) keeps several rows
per key instead, on consecutive rows: a key that comes back after another
key is refused.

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


def header_rows(path):
    """The data rows of a tab-separated table whose first row names its
    columns, each as a column name -> cell mapping ("#" comments and "@"
    directives skipped)."""
    columns = None
    for raw in pathlib.Path(path).read_text(encoding="utf-8").split("\n"):
        if not raw.strip() or raw.startswith("#") or raw.startswith("@"):
            continue
        cells = raw.split("\t")
        if columns is None:
            columns = cells
            continue
        yield dict(zip(columns, cells))


def skill_constants(path):
    """The constant names of the SkillEnum table (its "constant" column)."""
    names = {row["constant"] for row in header_rows(path)}
    if not names:
        raise TableError(f"{path}: no skill constants")
    return names


def effect_members(path):
    """EF_ constant name -> EffectId member (the "name" and "ident" columns
    of the EffectId table)."""
    members = {row["name"]: row["ident"] for row in header_rows(path)}
    if not members:
        raise TableError(f"{path}: no effect constants")
    return members


# The C++ element type of each list form.
LIST_ELEMENT = {"skill": "SkillEnum", "effect": "EffectId", "text": "std::string_view",
                "lines": "std::string_view", "float": "float", "bool": "bool",
                "u16": "std::uint16_t"}


class Table:
    def __init__(self, array, row_type, where):
        self.array = array
        self.row_type = row_type
        self.where = where
        self.columns = None
        self.rows = []
        self.keys = set()
        # Several rows per key, on consecutive rows (@grouped).
        self.grouped = False
        self.last_key = None
        # (name, element type, item codes) of each list cell, in row order.
        self.lists = []


def list_element(kind):
    if kind.startswith("enum:"):
        return kind[5:]
    return LIST_ELEMENT.get(kind)


def cell_code(kind, value, where, skills, effects=None):
    if kind == "effect":
        if effects is None or value not in effects:
            raise TableError(f"{where}: {value!r} is not an EffectId constant")
        return f"EffectId::{effects[value]}"
    if kind == "bool":
        if value not in ("true", "false"):
            raise TableError(f"{where}: {value!r} is not true or false")
        return value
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
    if kind == "u16":
        if not INT.match(value) or not 0 <= int(value) <= 0xFFFF:
            raise TableError(f"{where}: {value!r} is not an integer from 0 to 65535")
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


def list_code(table, column, kind, value, where, skills, effects, may_be_empty=False):
    """Records the list cell's own array and answers its name."""
    items = value.split(",") if value else []
    if not items and may_be_empty:
        return "{}"
    if not items:
        raise TableError(f"{where}: empty list in column {column}")
    if len(set(items)) != len(items):
        raise TableError(f"{where}: an item given twice in column {column}")
    name = f"{table.array}_{column}_{len(table.rows)}"
    table.lists.append((name, list_element(kind),
                        [cell_code(kind, item, where, skills, effects) for item in items]))
    return name


def cell_or_list_code(table, name, kind, value, where, skills, effects):
    if kind.endswith("[]?"):
        return list_code(table, name, kind[:-3], value, where, skills, effects, may_be_empty=True)
    if kind.endswith("[]"):
        return list_code(table, name, kind[:-2], value, where, skills, effects)
    return cell_code(kind, value, where, skills, effects)


def parse(path, skills, effects=None):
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
        if line.strip() == "@grouped":
            if current.columns is not None:
                raise TableError(f"{where}: @grouped after @columns of {current.array}")
            current.grouped = True
            continue
        if line.startswith("@columns"):
            if current.columns is not None:
                raise TableError(f"{where}: second @columns for {current.array}")
            columns = []
            for field_decl in line.split()[1:]:
                name, _, kind = field_decl.partition(":")
                if not IDENT.match(name) or not kind:
                    raise TableError(f"{where}: expected name:type, got {field_decl!r}")
                element = kind.removesuffix("?").removesuffix("[]")
                if kind.startswith("enum:") and not SCOPED.match(element[5:]):
                    raise TableError(f"{where}: bad enumeration type in {field_decl!r}")
                if kind.endswith(("[]", "[]?")) and list_element(element) is None:
                    raise TableError(f"{where}: no list form of {element!r}")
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
        continuing = current.grouped and current.last_key == cells[0]
        if cells[0] in current.keys and not continuing:
            raise TableError(f"{where}: key {cells[0]!r} given twice in {current.array}")
        current.keys.add(cells[0])
        current.last_key = cells[0]
        current.rows.append([cell_or_list_code(current, name, kind, value, where, skills, effects)
                             for (name, kind), value in zip(current.columns, cells)])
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
        if table.lists:
            lines.append("")
        for name, element, items in table.lists:
            lines.append(f"inline constexpr {element} {name}[] = {{{', '.join(items)}}};")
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
    parser.add_argument("--effects", help="the EffectId table (effect_id.tsv)")
    args = parser.parse_args(argv)
    try:
        effects = effect_members(args.effects) if args.effects else None
        text = render(args.input, parse(args.input, skill_constants(args.skills), effects))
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
