#!/usr/bin/env python3
"""Turns a table of id and name pairs (one "id<TAB>name" a line, UTF-8) into a
C++ source file holding them as a constant array of (u16, text) pairs in
ascending id order, returned by one function as a span.

Usage: gen_id_name_list.py INPUT OUTPUT --namespace NS --function NAME
                           [--include HEADER]
Blank lines are skipped; a name may be empty ("1074<TAB>" is a row) and is
kept byte for byte. An id that is not a decimal u16, or that does not rise
above the id before it, fails the build.
"""
import argparse
import pathlib
import sys

from gen_string_list import cpp_literal, write_source


def parse(source: pathlib.Path) -> list[tuple[int, str]]:
    rows = []
    for lineno, line in enumerate(source.read_text(encoding='utf-8').split('\n'), 1):
        if not line.strip():
            continue
        id_text, tab, name = line.partition('\t')
        if not tab or not id_text.isascii() or not id_text.isdigit() or int(id_text) > 0xFFFF:
            raise ValueError(f'{source}:{lineno}: expected "id<TAB>name" with a decimal u16 id')
        if rows and int(id_text) <= rows[-1][0]:
            raise ValueError(f'{source}:{lineno}: id {id_text} does not rise above {rows[-1][0]}')
        rows.append((int(id_text), name))
    if not rows:
        raise ValueError(f'{source}: no entries')
    return rows


def main() -> int:
    parser = argparse.ArgumentParser()
    parser.add_argument('input')
    parser.add_argument('output')
    parser.add_argument('--namespace', required=True)
    parser.add_argument('--function', required=True)
    parser.add_argument('--include')
    args = parser.parse_args()

    source = pathlib.Path(args.input)
    try:
        rows = parse(source)
    except ValueError as err:
        print(err, file=sys.stderr)
        return 1

    lines = [f'// Generated from {source.name} by gen_id_name_list.py; do not edit.']
    if args.include:
        lines.append(f'#include "{args.include}"')
    lines += ['', '#include <cstdint>', '#include <span>', '#include <string_view>',
              '#include <utility>', '', f'namespace {args.namespace} {{', '', 'namespace {', '',
              f'constexpr std::pair<std::uint16_t, std::string_view> kEntries[{len(rows)}] = {{']
    lines += [f'    {{{i}, {cpp_literal(name)}}},' for i, name in rows]
    lines += ['};', '', '}  // namespace', '',
              f'std::span<const std::pair<std::uint16_t, std::string_view>> {args.function}() {{',
              '  return kEntries;', '}', '', f'}}  // namespace {args.namespace}', '']
    write_source(pathlib.Path(args.output), lines)
    return 0


if __name__ == '__main__':
    sys.exit(main())
