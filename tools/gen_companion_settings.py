#!/usr/bin/env python3
"""Turns the table of companion AI settings (client/data/companion_settings.txt)
into the C++ functions that copy a homunculus' or a mercenary's settings
record into the engine's per-frame context.

Usage: gen_companion_settings.py INPUT OUTPUT

Each non-blank line that does not start with '#' holds four columns: the
settings key, the member name (the same in the settings record and in the
context), the homunculus rule and the mercenary rule. A rule is one of
  value    the stored number (a number member)
  nonzero  true when the stored number is not 0 (a switch)
  one      true only when the stored number is 1 (a switch)
  INTEGER  that fixed number (a number member the kind lacks)
  true, false  that fixed switch (a switch the kind lacks)
A row mixing number and switch rules, an unknown rule, a malformed member
name, an integer outside the signed 32-bit range, or a key or member that
appears twice fails the build.
"""
import pathlib
import re
import sys

KINDS = (('homunculus', 'ai::HomunConfig'), ('mercenary', 'ai::MercConfig'))
SWITCH_RULES = {'nonzero', 'one', 'true', 'false'}
IDENTIFIER = re.compile(r'[a-z_][a-z0-9_]*\Z')
INTEGER = re.compile(r'-?[0-9]+\Z')


class TableError(Exception):
    pass


def rule_kind(rule: str, where: str) -> str:
    if rule == 'value':
        return 'number'
    if rule in SWITCH_RULES:
        return 'switch'
    if INTEGER.match(rule):
        if not -2**31 <= int(rule) < 2**31:
            raise TableError(f'{where}: {rule} is outside the signed 32-bit range')
        return 'number'
    raise TableError(f'{where}: unknown rule "{rule}"')


def parse(text: str, name: str) -> list[tuple[str, str, str, str]]:
    rows = []
    keys, members = set(), set()
    for number, line in enumerate(text.split('\n'), 1):
        line = line.strip()
        if not line or line.startswith('#'):
            continue
        where = f'{name}:{number}'
        columns = line.split()
        if len(columns) != 4:
            raise TableError(f'{where}: expected 4 columns, found {len(columns)}')
        key, member, homunculus, mercenary = columns
        if not IDENTIFIER.match(member):
            raise TableError(f'{where}: "{member}" is not a member name')
        if key in keys or member in members:
            raise TableError(f'{where}: {key} ({member}) appears twice')
        keys.add(key)
        members.add(member)
        if rule_kind(homunculus, where) != rule_kind(mercenary, where):
            raise TableError(f'{where}: {key} mixes a number rule and a switch rule')
        rows.append((key, member, homunculus, mercenary))
    if not rows:
        raise TableError(f'{name}: no settings')
    return rows


def expression(member: str, rule: str) -> str:
    if rule == 'value':
        return f'settings.{member}'
    if rule == 'nonzero':
        return f'settings.{member} != 0'
    if rule == 'one':
        return f'settings.{member} == 1'
    return rule  # a fixed number, true or false


def generate(rows, source_name: str) -> str:
    lines = [f'// Generated from {source_name} by gen_companion_settings.py; do not edit.',
             '#include <kelvanor/client_core/companion.hpp>', '',
             'namespace kelvanor::client_core::game_updates::companion {', '']
    for index, (kind, record) in enumerate(KINDS):
        rules = [(key, member, row_rules[index]) for key, member, *row_rules in rows]
        uses_record = any(rule in ('value', 'nonzero', 'one') for _, _, rule in rules)
        parameter = 'settings' if uses_record else '/*settings*/'
        lines.append(f'void apply_settings(const {record}& {parameter}, ai::AiContext& context) {{')
        for key, member, rule in rules:
            lines.append(f'  context.{member} = {expression(member, rule)};  // {key}')
        lines += ['}', '']
    lines += ['}  // namespace kelvanor::client_core::game_updates::companion', '']
    return '\n'.join(lines)


def main() -> int:
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    source, output = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    try:
        rows = parse(source.read_text(encoding='utf-8'), source.name)
    except TableError as error:
        print(error, file=sys.stderr)
        return 1
    text = generate(rows, source.name)
    # An unchanged file is left alone so that nothing rebuilds needlessly.
    if not output.exists() or output.read_text(encoding='utf-8') != text:
        output.parent.mkdir(parents=True, exist_ok=True)
        output.write_text(text, encoding='utf-8')
    return 0


if __name__ == '__main__':
    sys.exit(main())
