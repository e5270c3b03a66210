#!/usr/bin/env python3
"""The one generator of the companion AI settings.

Usage:
  gen_companion_settings.py records HOMUNCULUS_TABLE MERCENARY_TABLE OUTPUT
  gen_companion_settings.py INPUT OUTPUT HOMUNCULUS_TABLE MERCENARY_TABLE

Records (lib/ai/data/homun_config.txt, merc_config.txt): each non-blank line
that does not start with '#' holds the settings key, the record's member
name, its type (i32 or f32) and its default, in declaration order. The first
form writes one header with both records (`HomunConfig`, `MercConfig`, members
initialised to their defaults), their `json_record` descriptions and one
constant member table per record (key, member pointer, default), so that key
order, names and defaults come from one place. A repeated key or member, a
malformed member name, an unknown type or a default outside its type fails
the build.

Context copy (client/data/companion_settings.txt): the second form turns the
table of settings that reach the engine into the C++ functions that copy a
homunculus' or a mercenary's settings record into the engine's per-frame
context, after checking each row against the record tables: a key the kind's
record lacks needs a fixed rule for that kind, and the member must be the
record's member for that key.

In the context table each line holds four columns: the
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


def keyed_rows(text: str, name: str):
    """(where, key, member, third, fourth) for each four-column row, with the
    member a C++ name and no key or member given twice."""
    keys, members = set(), set()
    for number, line in enumerate(text.split('\n'), 1):
        line = line.strip()
        if not line or line.startswith('#'):
            continue
        where = f'{name}:{number}'
        columns = line.split()
        if len(columns) != 4:
            raise TableError(f'{where}: expected 4 columns, found {len(columns)}')
        key, member, third, fourth = columns
        if not IDENTIFIER.match(member):
            raise TableError(f'{where}: "{member}" is not a member name')
        if key in keys or member in members:
            raise TableError(f'{where}: {key} ({member}) appears twice')
        keys.add(key)
        members.add(member)
        yield where, key, member, third, fourth


def parse(text: str, name: str) -> list[tuple[str, str, str, str]]:
    rows = []
    for where, key, member, homunculus, mercenary in keyed_rows(text, name):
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


MEMBER_TYPES = {'i32': 'std::int32_t', 'f32': 'float'}
F32_MAX = 3.4028234663852886e38
FLOAT = re.compile(r'-?([0-9]+(\.[0-9]*)?|\.[0-9]+)([eE][-+]?[0-9]+)?\Z')


def parse_record(text: str, name: str) -> list[tuple[str, str, str, str]]:
    """The (key, member, type, default) rows of one settings record."""
    rows = []
    for where, key, member, kind, default in keyed_rows(text, name):
        if not re.match(r'[A-Za-z_][A-Za-z0-9_]*\Z', key):
            raise TableError(f'{where}: "{key}" is not a settings key')
        if kind == 'i32':
            if not INTEGER.match(default) or not -2**31 <= int(default) < 2**31:
                raise TableError(f'{where}: {default} is not a signed 32-bit integer')
        elif kind == 'f32':
            if not FLOAT.match(default) or abs(float(default)) > F32_MAX:
                raise TableError(f'{where}: {default} is not a 32-bit float')
        else:
            raise TableError(f'{where}: unknown type "{kind}"')
        rows.append((key, member, kind, default))
    if not rows:
        raise TableError(f'{name}: no settings')
    return rows


def check_against_records(rows, records) -> None:
    """Each context row either names the kind's record member for its key or
    gives that kind a fixed value."""
    for key, member, *rules in rows:
        for (kind, _), rule, record in zip(KINDS, rules, records):
            found = next((row for row in record if row[0] == key), None)
            if found is None:
                if rule in ('value', 'nonzero', 'one'):
                    raise TableError(f'row {key}: the {kind} record has no key {key}, '
                                     f'so its rule must be a fixed value')
            elif found[1] != member:
                raise TableError(f'row {key}: the {kind} record names its member '
                                 f'{found[1]}, not {member}')


def default_literal(kind: str, default: str) -> str:
    if kind == 'f32':
        return (default if ('.' in default or 'e' in default.lower()) else default + '.0') + 'F'
    return default if int(default) != -2**31 else '(-2147483647 - 1)'


def generate_records(records, source_names) -> str:
    lines = [f'// Generated from {" and ".join(source_names)} by gen_companion_settings.py; '
             'do not edit.',
             '// The homunculus\' and the mercenary\'s AI settings records.',
             '#pragma once', '',
             '#include <kelvanor/common/json_record.hpp>', '',
             '#include <array>', '#include <cstdint>', '#include <string_view>', '',
             'namespace kelvanor::ai {', '',
             '// One member of a settings record: its key, the member (one of the two',
             '// pointers is set, by the member\'s type) and its default.',
             'template <class Record>', 'struct SettingMember {',
             '  std::string_view key;', '  std::int32_t Record::*int_member = nullptr;',
             '  float Record::*float_member = nullptr;', '  double default_value = 0.0;', '};', '']
    for (_, type_name), rows in zip(KINDS, records):
        name = type_name.split('::')[-1]
        lines.append(f'struct {name} {{')
        for key, member, kind, default in rows:
            lines.append(f'  {MEMBER_TYPES[kind]} {member} = {default_literal(kind, default)};'
                         f'  // {key}')
        lines += ['', f'  friend bool operator==(const {name}&, const {name}&) = default;', '};',
                  '']
        lines.append(f'inline constexpr std::array<SettingMember<{name}>, {len(rows)}> '
                     f'k{name}Members = {{{{')
        for key, member, kind, default in rows:
            pointer = (f'&{name}::{member}, nullptr' if kind == 'i32'
                       else f'nullptr, &{name}::{member}')
            lines.append(f'    {{"{key}", {pointer}, {float(default)!r}}},')
        lines += ['}};', '']
        lines += [f'constexpr auto json_record(std::type_identity<{name}>) {{',
                  '  using ::kelvanor::common::json::field;',
                  f'  return ::kelvanor::common::json::record<{name}>(',
                  f'      "{name}",']
        fields = [f'      field("{key}", &{name}::{member})' for key, member, _, _ in rows]
        lines.append(',\n'.join(fields) + ');')
        lines += ['}', '']
    lines += ['}  // namespace kelvanor::ai', '']
    return '\n'.join(lines)


def write_if_changed(output: pathlib.Path, text: str) -> None:
    # An unchanged file is left alone so that nothing rebuilds needlessly.
    if not output.exists() or output.read_text(encoding='utf-8') != text:
        output.parent.mkdir(parents=True, exist_ok=True)
        output.write_text(text, encoding='utf-8')


def read_records(paths):
    return [parse_record(path.read_text(encoding='utf-8'), path.name) for path in paths]


def main() -> int:
    args = sys.argv[1:]
    try:
        if len(args) == 4 and args[0] == 'records':
            paths = [pathlib.Path(a) for a in args[1:3]]
            text = generate_records(read_records(paths), [p.name for p in paths])
            write_if_changed(pathlib.Path(args[3]), text)
            return 0
        if len(args) != 4:
            print(__doc__, file=sys.stderr)
            return 2
        source, output = pathlib.Path(args[0]), pathlib.Path(args[1])
        records = read_records([pathlib.Path(a) for a in args[2:4]])
        rows = parse(source.read_text(encoding='utf-8'), source.name)
        check_against_records(rows, records)
    except TableError as error:
        print(f'gen_companion_settings.py: {error}', file=sys.stderr)
        return 1
    text = generate(rows, source.name)
    write_if_changed(output, text)
    return 0


if __name__ == '__main__':
    sys.exit(main())
