#!/usr/bin/env python3
"""Generates the id and length tables of the message decoder.

Reads every message declaration and four data files, checks them against each
other and writes one C++ source with constant tables that
lib/packets/src/packets_parser.cpp walks. A message type declared with one id
(`id = 0x....`) states its own facts: its id decodes to it at every packet
version, its length is its declared length, and it carries its own length when
it is declared `variable`. The data files hold only what a declaration cannot
say, the exceptions:

  message_ids.txt     ids that decode to another type than the one that reports
                      them, or not at every packet version, by packet version;
                      every id of a type declared with id bands (`ids`)
  packet_lengths.txt  fixed total lengths that are not the decoded type's own
                      declared length, by packet version
  variable_ids.txt    ids that carry their own length other than as their
                      declaration says, with the first packet version they do
  base_len_table.txt  expected base lengths of the version-dependent types

Every data file holds one row per line ("#" starts a comment); the runs of one
id (or type) stand in ascending order of their first packet version, and a run
holds until the next run of the same id begins. A row that only repeats what
the declaration says is refused: each fact is stated once.

Usage (run by CMake):
  packets_tables.py --decl-dir DIR --data-dir DIR --source OUT.cpp

Checks, each a build error:
  - every type of the id table is a declared message type;
  - every id the table decodes to a type is an id that type reports in some band
    (the two are separate data, so a slip in either shows here);
  - every declared message is reachable: at least one of the ids it reports
    decodes to it at some packet version, or each of its ids is listed in the id
    table as decoding to another type; an id that two single-id types report is
    listed (which one it decodes to is not guessed);
  - a type named in the length table is declared, and its declared base length
    agrees with the expected base lengths at the first and last version of every run;
  - coverage: at every version where a row begins, an id that decodes to a type has
    a fixed length there or is variable there, and an id that decodes to no type
    has neither.
"""

from __future__ import annotations

import argparse
import os
import sys
import tomllib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import packets_gen  # noqa: E402  (the declaration loader)

MAX_PV = 0xFFFFFFFF
NO_LENGTH = 0xFFFFFFFF


class TableError(Exception):
    pass


def read_rows(path: str, width: int) -> list[list[str]]:
    rows = []
    with open(path, encoding="utf-8") as fh:
        for number, line in enumerate(fh, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            parts = line.split()
            if len(parts) != width:
                raise TableError(f"{path}:{number}: expected {width} columns")
            rows.append(parts)
    return rows


def parse_id(text: str, where: str) -> int:
    try:
        value = int(text, 16)
    except ValueError:
        raise TableError(f"{where}: {text!r} is not an id") from None
    if not text.startswith("0x") or not 0 <= value <= 0xFFFF:
        raise TableError(f"{where}: {text!r} is not an id")
    return value


def parse_pv(text: str, where: str) -> int:
    if not text.isdigit() or int(text) > MAX_PV:
        raise TableError(f"{where}: {text!r} is not a packet version")
    return int(text)


def group_runs(rows, key, where):
    """{key: [(first, value), ...]} with the firsts of each key strictly ascending."""
    runs: dict = {}
    for k, first, value in rows:
        lst = runs.setdefault(key(k), [])
        if lst and lst[-1][0] >= first:
            raise TableError(f"{where}: runs of {k} are not in ascending order")
        lst.append((first, value))
    return runs


def value_at(runs, pv):
    current = None
    for first, value in runs:
        if first <= pv:
            current = value
    return current


def load_declarations(decl_dir: str) -> dict[str, packets_gen.TypeDecl]:
    """The message types of every declaration file."""
    return packets_gen.load_messages(decl_dir)


def single_id_types(types: dict[str, packets_gen.TypeDecl]) -> dict[int, list[str]]:
    """Id to the types declared with that one id at every packet version."""
    by_id: dict[int, list[str]] = {}
    for name, t in sorted(types.items()):
        if len(t.ids) == 1:
            by_id.setdefault(t.ids[0][1], []).append(name)
    return by_id


def own_length(t: packets_gen.TypeDecl):
    """The fixed length a single-id type's id has by its declaration: a byte count
    when it is one at every packet version, else the type (its base length at the
    packet version)."""
    if t.takes_packetver or any(f.versioned for f in t.fields):
        return t.name
    return t.base_len(0)


def build(decl_dir: str, data_dir: str):
    types = load_declarations(decl_dir)
    singles = single_id_types(types)
    id_rows = [(parse_id(i, "message_ids"), parse_pv(f, "message_ids"), t)
               for i, f, t in read_rows(os.path.join(data_dir, "message_ids.txt"), 3)]
    listed = group_runs(id_rows, lambda k: k, "message_ids.txt")
    for idv, runs in listed.items():
        for first, name in runs:
            t = types.get(name)
            if t is None:
                raise TableError(f"message_ids.txt: 0x{idv:04x} decodes to {name}, "
                                 "which no declaration defines")
            if idv not in {value for _, value, _ in t.ids}:
                raise TableError(f"message_ids.txt: 0x{idv:04x} decodes to {name}, "
                                 "which never reports that id")
        if runs == [(0, name)] and singles.get(idv) == [name] and len(types[name].ids) == 1:
            raise TableError(f"message_ids.txt: 0x{idv:04x} 0 {name} repeats the declaration "
                             f"of {name}: remove the row")

    # The ids the declarations decode by themselves.
    decode = dict(listed)
    for idv, names in singles.items():
        if idv in listed:
            continue
        if len(names) > 1:
            raise TableError(f"0x{idv:04x} is reported by {' and '.join(names)}: list in "
                             "message_ids.txt which one it decodes to")
        decode[idv] = [(0, names[0])]
    # Both ways: every declared message is reached, by its own id or by a row
    # that names it; a band's id no row lists decodes to nothing.
    decoded = {name for runs in decode.values() for _, name in runs}
    for name, t in sorted(types.items()):
        if name in decoded:
            continue
        for _, value, _ in t.ids:
            if value not in listed:
                raise TableError(f"{name} is declared but never decoded: list its id "
                                 f"0x{value:04x} in message_ids.txt")

    len_rows = []
    for i, f, v in read_rows(os.path.join(data_dir, "packet_lengths.txt"), 3):
        idv, first = parse_id(i, "packet_lengths"), parse_pv(f, "packet_lengths")
        if v == "none":
            value = None
        elif v.isdigit():
            value = int(v)
        elif v in types:
            value = v
        else:
            raise TableError(f"packet_lengths.txt: 0x{idv:04x} names {v}, which is not declared")
        len_rows.append((idv, first, value))
    lengths = group_runs(len_rows, lambda k: k, "packet_lengths.txt")

    variable: dict[int, int] = {}
    for i, f in read_rows(os.path.join(data_dir, "variable_ids.txt"), 2):
        idv = parse_id(i, "variable_ids")
        if idv in variable:
            raise TableError(f"variable_ids.txt: 0x{idv:04x} twice")
        variable[idv] = parse_pv(f, "variable_ids")

    # An id that decodes to one single-id type at every version takes its
    # framing from that type, unless a length or variable row says otherwise.
    own_framed = sorted(idv for idv, runs in decode.items()
                        if len(runs) == 1 and runs[0][0] == 0 and len(types[runs[0][1]].ids) == 1)
    for idv in own_framed:
        t = types[decode[idv][0][1]]
        if idv in lengths or idv in variable:
            own = [(0, None if t.variable else own_length(t))]
            if lengths.get(idv) == own and idv not in variable:
                raise TableError(f"packet_lengths.txt: the row of 0x{idv:04x} repeats the "
                                 f"declared length of {t.name}: remove it")
            if variable.get(idv) == 0 and t.variable and idv not in lengths:
                raise TableError(f"variable_ids.txt: 0x{idv:04x} repeats the declaration of "
                                 f"{t.name}: remove the row")
            continue
        if t.variable:
            variable[idv] = 0
        else:
            lengths[idv] = [(0, own_length(t))]

    base_rows = [(t, parse_pv(f, "base_len_table"), int(n))
                 for t, f, n in read_rows(os.path.join(data_dir, "base_len_table.txt"), 3)]
    expected_base = group_runs(base_rows, lambda k: k, "base_len_table.txt")
    for name, runs in expected_base.items():
        t = types.get(name)
        if t is None:
            raise TableError(f"base_len_table.txt: {name} is not declared")
        for k, (first, n) in enumerate(runs):
            last = runs[k + 1][0] - 1 if k + 1 < len(runs) else MAX_PV
            for pv in (first, last):
                got = t.base_len(pv)
                if got != n:
                    raise TableError(f"{name}: base length {got} at {pv} by the declaration, "
                                     f"{n} expected")

    def fixed_len(idv, pv):
        value = value_at(lengths.get(idv, []), pv)
        if isinstance(value, str):
            return types[value].base_len(pv)
        return value

    # Coverage, at every date where some answer may change.
    dates = {0}
    for table in (decode, lengths):
        for runs in table.values():
            dates.update(first for first, _ in runs)
    dates.update(variable.values())
    for pv in sorted(dates):
        for idv in set(decode) | set(lengths) | set(variable):
            decodes = value_at(decode.get(idv, []), pv) is not None
            framed = (fixed_len(idv, pv) is not None or
                      (idv in variable and variable[idv] <= pv))
            if decodes != framed:
                state = "has a length" if framed else "has no length"
                raise TableError(f"0x{idv:04x} at {pv}: "
                                 f"{'decodes to a type' if decodes else 'decodes to no type'} "
                                 f"but {state}")
    return types, decode, lengths, variable


def emit(types, decode, lengths, variable) -> str:
    ids = sorted(set(decode) | set(lengths) | set(variable))
    used = sorted({name for runs in decode.values() for _, name in runs} |
                  {v for runs in lengths.values() for _, v in runs if isinstance(v, str)})
    out = [
        "// Generated by tools/packets_tables.py from lib/packets/data. Do not edit.",
        '#include "message_tables.hpp"',
        "",
        "namespace kelvanor::packets {",
        "namespace descs {",
    ]
    out += [f"extern const TypeDesc k{name}Desc;" for name in used]
    out += ["}  // namespace descs", "}  // namespace kelvanor::packets", "",
            "namespace kelvanor::packets::tables {", ""]
    out.append("constinit const TypeRun kTypeRuns[] = {")
    for idv in ids:
        for first, name in decode.get(idv, []):
            out.append(f"    {{{first}u, &descs::k{name}Desc}},  // 0x{idv:04x}")
    out.append("    {0u, nullptr},")
    out.append("};")
    out.append("")
    out.append("constinit const LengthRun kLengthRuns[] = {")
    for idv in ids:
        for first, value in lengths.get(idv, []):
            if value is None:
                out.append(f"    {{{first}u, kNoLength, nullptr}},  // 0x{idv:04x}")
            elif isinstance(value, int):
                out.append(f"    {{{first}u, {value}u, nullptr}},  // 0x{idv:04x}")
            else:
                out.append(f"    {{{first}u, 0u, &descs::k{value}Desc}},  // 0x{idv:04x}")
    out.append("    {0u, kNoLength, nullptr},")
    out.append("};")
    out.append("")
    out.append("constinit const IdSlot kSlots[] = {")
    t_at = l_at = 0
    for idv in ids:
        nt, nl = len(decode.get(idv, [])), len(lengths.get(idv, []))
        var = f"{variable[idv]}u" if idv in variable else "kNeverVariable"
        out.append(f"    {{{t_at}, {t_at + nt}, {l_at}, {l_at + nl}, {var}}},  // 0x{idv:04x}")
        t_at += nt
        l_at += nl
    out.append("};")
    out.append("")
    out.append("int slot_of(std::uint16_t id) {")
    out.append("  switch (id) {")
    for slot, idv in enumerate(ids):
        out.append(f"    case 0x{idv:04x}: return {slot};")
    out.append("    default: return -1;")
    out.append("  }")
    out.append("}")
    out.append("")
    out.append("}  // namespace kelvanor::packets::tables")
    out.append("")
    return "\n".join(out)


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--decl-dir", required=True)
    parser.add_argument("--data-dir", required=True)
    parser.add_argument("--source", required=True)
    args = parser.parse_args()
    try:
        text = emit(*build(args.decl_dir, args.data_dir))
    except (TableError, packets_gen.DeclError, tomllib.TOMLDecodeError, OSError) as error:
        print(f"packets_tables.py: {error}", file=sys.stderr)
        return 1
    packets_gen.write_if_changed(args.source, text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
