#!/usr/bin/env python3
"""Turns the request id table (lib/network/data/request_ids.txt) into a C++
header of constant tables, one per request builder.

Usage: request_ids_gen.py INPUT OUTPUT

Each line that is not blank or a comment ("#") is one band:
  <builder> <first packet version> <id>
for example "build_zone_enter_packet 20040726 0x007e". The builder is a C++
identifier starting with "build_"; the version a decimal number below 2^32;
the id a hexadecimal number below 0x10000. The bands of one builder must come
in strictly ascending order of version; a repeated row, a repeated version or
a version below the one before it is refused, as is a malformed line, so a
bad table fails the build.

The header holds, in namespace kelvanor::network::sender::request_ids, one
`std::array<RequestIdBand, N>` named after each builder, in the order the
builders first appear; RequestIdBand comes from "sender/request.hpp".
"""
import pathlib
import re
import sys

BUILDER = re.compile(r"build_[a-z0-9_]+\Z")
VERSION = re.compile(r"[0-9]+\Z")
IDENT = re.compile(r"0x[0-9a-fA-F]{1,4}\Z")


class TableError(Exception):
    pass


def parse(text, name="request_ids.txt"):
    """Returns {builder: [(first, id), ...]} in order of first appearance."""
    tables = {}
    for number, raw in enumerate(text.split("\n"), start=1):
        line = raw.split("#", 1)[0].strip()
        if not line:
            continue
        where = f"{name}:{number}"
        parts = line.split()
        if len(parts) != 3:
            raise TableError(f"{where}: expected builder, packet version and id: {raw!r}")
        builder, version, ident = parts
        if not BUILDER.match(builder):
            raise TableError(f"{where}: not a builder name: {builder!r}")
        if not VERSION.match(version) or int(version) >= 1 << 32:
            raise TableError(f"{where}: not a packet version: {version!r}")
        if not IDENT.match(ident):
            raise TableError(f"{where}: not a message id: {ident!r}")
        bands = tables.setdefault(builder, [])
        first = int(version)
        if (first, int(ident, 16)) in bands:
            raise TableError(f"{where}: duplicate row for {builder}")
        if bands and first <= bands[-1][0]:
            raise TableError(
                f"{where}: {builder}: version {first} is not after {bands[-1][0]}")
        bands.append((first, int(ident, 16)))
    if not tables:
        raise TableError(f"{name}: no bands")
    return tables


def render(tables, source_name):
    lines = [f"// Generated from {source_name} by request_ids_gen.py; do not edit.",
             "#pragma once", "", "#include <array>", "", '#include "sender/request.hpp"', "",
             "namespace kelvanor::network::sender::request_ids {", ""]
    for builder, bands in tables.items():
        rows = ", ".join(f"{{{first}, 0x{ident:04x}}}" for first, ident in bands)
        lines.append(f"inline constexpr std::array<RequestIdBand, {len(bands)}> {builder} = {{{{{rows}}}}};")
    lines += ["", "}  // namespace kelvanor::network::sender::request_ids", ""]
    return "\n".join(lines)


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    source = pathlib.Path(argv[1])
    try:
        tables = parse(source.read_text(encoding="utf-8"), source.name)
    except TableError as error:
        print(f"error: {error}", file=sys.stderr)
        return 1
    output = pathlib.Path(argv[2])
    text = render(tables, source.name)
    # Leave an unchanged file alone so that nothing rebuilds needlessly.
    if not output.exists() or output.read_text(encoding="utf-8") != text:
        output.parent.mkdir(parents=True, exist_ok=True)
        output.write_text(text, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
