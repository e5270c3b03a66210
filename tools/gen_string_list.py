#!/usr/bin/env python3
"""Turns a text file of entries (one a line, UTF-8) into a C++ source file
holding them as a constant array, returned by one function as a span.

Usage: gen_string_list.py INPUT OUTPUT --namespace NS --function NAME
                          [--include HEADER]
Blank lines are skipped; every other line is one entry, kept byte for byte.
"""
import argparse
import pathlib
import sys


def cpp_literal(text: str) -> str:
    out = []
    for ch in text:
        if ch in '\\"':
            out.append('\\' + ch)
        elif ord(ch) < 0x20 or ord(ch) == 0x7F:
            # An octal escape cannot swallow the characters after it.
            out.append('\\%03o' % ord(ch))
        else:
            out.append(ch)
    return '"' + ''.join(out) + '"'


def write_source(output: pathlib.Path, lines: list[str]) -> None:
    """Writes the lines, leaving an unchanged file alone so that nothing
    rebuilds needlessly."""
    text = '\n'.join(lines)
    if not output.exists() or output.read_text(encoding='utf-8') != text:
        output.parent.mkdir(parents=True, exist_ok=True)
        output.write_text(text, encoding='utf-8')


def main() -> int:
    parser = argparse.ArgumentParser()
    parser.add_argument('input')
    parser.add_argument('output')
    parser.add_argument('--namespace', required=True)
    parser.add_argument('--function', required=True)
    parser.add_argument('--include')
    args = parser.parse_args()

    source = pathlib.Path(args.input)
    entries = [line for line in source.read_text(encoding='utf-8').split('\n') if line.strip()]
    if not entries:
        print(f'{source}: no entries', file=sys.stderr)
        return 1

    lines = [f'// Generated from {source.name} by gen_string_list.py; do not edit.']
    if args.include:
        lines.append(f'#include <{args.include}>')
    lines += ['', '#include <span>', '#include <string_view>', '',
              f'namespace {args.namespace} {{', '',
              f'std::span<const std::string_view> {args.function}() {{',
              f'  static constexpr std::string_view kEntries[{len(entries)}] = {{']
    lines += [f'      {cpp_literal(e)},' for e in entries]
    lines += ['  };', '  return kEntries;', '}', '',
              f'}}  // namespace {args.namespace}', '']
    write_source(pathlib.Path(args.output), lines)
    return 0


if __name__ == '__main__':
    sys.exit(main())
