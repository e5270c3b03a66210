#!/usr/bin/env python3
"""Generates the kinds and payload types of the game event union.

Every alternative of `GameEvent` is declared once, as data, in one TOML file
per family of alternatives (lib/game/data/events/<family>.toml); the types
that payloads use but that are written by hand are listed in types.toml in
the same folder. This script checks the declarations as a whole and writes:

  <include>/kelvanor/game/event_kind.hpp       enum class GameEventKind, all kinds
  <include>/kelvanor/game/event_count.hpp      the number of kinds alone, for code
                                               sized by it (dispatch tables)
  <include>/kelvanor/game/screen.hpp           the client's screens: their byte
                                               values and log names
  <include>/kelvanor/game/events/<family>.hpp  one plain struct per alternative
                                               with data, and the family's records
  <source>/event_kind_table.cpp                name, payload shape, memory
                                               ownership, screens and news bit of
                                               every kind
  <source>/event_payload_checks.cpp            compile-time checks of the payloads
  <test-include>/kelvanor/game/event_samples.hpp
                                               for tests: an event of any kind with
                                               its payload at its defaults, so that
                                               a check can walk every kind

Only what changed is rewritten, so editing one family rebuilds little.

Usage (run by CMake; python3 >= 3.11 for tomllib):
  gen_game_events.py --decl-dir DIR --include-dir DIR --source-dir DIR
                     --test-include-dir DIR

Family file
-----------
  screens = ["in_game"]          # required: the screens on which the family's server
                                 # answers act, unless an event names its own

  [[record]]                     # a plain record that payloads of any family carry
  name = "EntityAppearance"
  fields = [ { name = "gid", type = "u32" }, ... ]

  [[event]]                      # one alternative; files hold ascending indices
  index = 0                      # optional: see below
  name = "LoginAccepted"
  fields = [ { name = "aid", type = "u32" }, ... ]
  # payload = "none"             # instead of fields: the alternative carries nothing
  note = "..."                   # optional: where two descriptions of the alternative
                                 # were merged, what was chosen
  screens = ["login"]            # optional: the screens on which a server's answer
                                 # of this kind acts, in place of the family's
  news = "..."                   # optional: the server's news, in words: what it
                                 # tells unasked (see News below)

Every alternative states its payload: fields or "none", so no alternative
becomes data-less by a forgotten field list. The alternatives with an index
are the fixed list: together the files hold its indices from 0 up exactly
once, ascending within each file, and the families follow each other without
gaps. An alternative added to the game later is declared without an index,
after its file's indexed ones: it is numbered after the fixed list, in the
order of the families (by their first index) and of the file. The number of
alternatives is the number declared (`kGameEventKindCount`), never written
by hand.

Fields (name and type required):
  type      i8 u8 i16 u16 i32 u32 i64 u64 f32 bool   numbers and flags
            text                                    an owned UTF-8 text
            T[N]                                    N numbers or texts (std::array)
            T[]                                     a list of any type (std::vector)
            Rec                                     a record of a family file
            Ext                                     a type listed in types.toml
  optional  true: may be absent (std::optional)
  secret    true: the value lets someone act as the player; documented on the
            member. Nothing prints payloads, so it is never logged.

Screens: the names of the client's screens, as SCREEN_TABLE below lists them
in the order of the screen byte. The list and its order are stated there
alone: the screen constants the client uses, their count, and the names the
log gives the screens are generated from it
(<include>/kelvanor/game/screen.hpp). A server's
answer acts only while the client shows one of its screens (the dispatch
ignores it elsewhere, with one warning per kind and screen): those its event
names, else its family's. Every family file names its screens, so that no
event acts everywhere by omission; an event that acts on every screen, a
screen added later included, says screens = "every screen". A list is not
empty and names each screen once. Intents are not held to the list: a
window raises them only on its own screen, and those handed on to the event
arms pass no screen check.

News: a server's event either answers a request of the player's, and acts
only when it takes that request's wait in the client (an answer nobody
awaits changes nothing), or is the server's news: what the server tells
whether or not the player asked (units appearing and moving, stats
changing, another player's invitation, a move to another map), which acts
as it comes. The news say so with `news`, a text telling what the server
tells; it becomes the news bit of the kind table (`is_news`), which the
client's dispatch test reads: every kind with an arm that a server sends
in game is either news or, sent unasked, ignored by the waits. An answer
that acts on what the player's request named or kept (opens the window it
asked for, writes the line its refusal needs) is not news, though the
server may send it again on its own later (that copy is ignored); a result
that only tells what the server now holds (an item's place, a list, a
count), whoever asked for it, is news.
Intents, the kinds a window raises and no server sends, are told by the
client's intents' table, not by a declaration: they carry no `news`.
`news` is a text of words on an event: a flag (news = true) or an empty
text is refused, and so is a family-wide `news`, so that no answer of a
family becomes news by omission.

A scalar `SkillEnum` must be optional: an id that is not a known skill is
carried as no skill. A name that is a C++ keyword gets a trailing "_" in C++.

types.toml
----------
  [[type]]
  name = "ServerInfo"                         # the name declarations use
  cpp = "ServerInfo"                          # optional: the C++ spelling
  header = "kelvanor/game/event_records.hpp"  # where it is declared
  owns_memory = true                          # it holds texts, lists or boxes
  init = "FameKind::Blacksmith"               # optional: default member initializer

owns_memory is checked by the compiler: a type owns memory exactly when it is
not trivially copyable.
"""

from __future__ import annotations

import argparse
import glob
import os
import re
import sys
import tomllib
from dataclasses import dataclass, field as dc_field

# The shared helpers come from the other generators; no bytecode is left in
# the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_enums import CPP_KEYWORDS  # noqa: E402
from packets_gen import write_if_changed  # noqa: E402

TYPES_FILE = "types.toml"
NUMBERS = {
    "i8": "std::int8_t",
    "u8": "std::uint8_t",
    "i16": "std::int16_t",
    "u16": "std::uint16_t",
    "i32": "std::int32_t",
    "u32": "std::uint32_t",
    "i64": "std::int64_t",
    "u64": "std::uint64_t",
    "f32": "float",
    "bool": "bool",
}
EVENT_KEYS = {"index", "name", "fields", "payload", "note", "screens", "news"}
# The client's screens, by the value of its screen byte: the name the
# declarations use, the C++ constant and the name the log gives it. The
# screen constants are generated from this list alone.
SCREEN_TABLE = [
    ("login_server_list", "kLoginServerList", "login-server list"),
    ("login", "kLogin", "login"),
    ("char_server_list", "kCharServerList", "character-server list"),
    ("char_select", "kCharSelect", "character select"),
    ("char_create", "kCharCreate", "character creation"),
    ("in_game", "kInGame", "in-game"),
]
SCREENS = [name for name, _, _ in SCREEN_TABLE]
# The value that names every screen, present and to come.
EVERY_SCREEN = "every screen"
ALL_SCREENS = (1 << len(SCREENS)) - 1
RECORD_KEYS = {"name", "fields", "note"}
FIELD_KEYS = {"name", "type", "optional", "secret"}
TYPE_KEYS = {"name", "cpp", "header", "owns_memory", "init"}
IDENT = re.compile(r"^[A-Za-z_][A-Za-z0-9_]*$")
UPPER_IDENT = re.compile(r"^[A-Z][A-Za-z0-9]*$")


class DeclError(Exception):
    pass


@dataclass
class External:
    name: str
    cpp: str
    header: str
    owns_memory: bool
    init: str | None


@dataclass
class Field:
    name: str
    base: str          # number, "text", record or external name
    count: int | None  # N of T[N]
    is_list: bool
    optional: bool
    secret: bool

    @property
    def member(self) -> str:
        return self.name + "_" if self.name in CPP_KEYWORDS else self.name


@dataclass
class Record:
    name: str
    family: str
    fields: list[Field]
    note: str | None


@dataclass
class Event:
    index: int
    name: str
    family: str
    payload: str  # "data" or "none"
    fields: list[Field] = dc_field(default_factory=list)
    note: str | None = None
    fixed: bool = True  # declared with its index
    screens: int = ALL_SCREENS  # a bit per screen byte value it acts on
    news: str | None = None  # the server's own word: what it tells


@dataclass
class Family:
    name: str
    path: str
    events: list[Event]
    records: list[Record]


def where(path: str) -> str:
    return os.path.basename(path)


def check_keys(table: dict, allowed: set[str], what: str) -> None:
    unknown = set(table) - allowed
    if unknown:
        raise DeclError(f"{what}: unknown keys {sorted(unknown)}")


def load_types(path: str) -> dict[str, External]:
    with open(path, "rb") as fh:
        data = tomllib.load(fh)
    check_keys(data, {"type"}, where(path))
    types: dict[str, External] = {}
    for entry in data.get("type", []):
        check_keys(entry, TYPE_KEYS, f"{where(path)}: type {entry.get('name')}")
        for key in ("name", "header", "owns_memory"):
            if key not in entry:
                raise DeclError(f"{where(path)}: type {entry.get('name')} lacks {key}")
        name = entry["name"]
        if name in types:
            raise DeclError(f"{where(path)}: type {name} declared twice")
        types[name] = External(name, entry.get("cpp", name), entry["header"],
                               bool(entry["owns_memory"]), entry.get("init"))
    return types


def parse_field(entry: dict, what: str) -> Field:
    check_keys(entry, FIELD_KEYS, what)
    if "name" not in entry or "type" not in entry:
        raise DeclError(f"{what}: a field needs a name and a type")
    name, text = entry["name"], entry["type"]
    if not IDENT.match(name):
        raise DeclError(f"{what}: field name {name!r} is not an identifier")
    m = re.fullmatch(r"([A-Za-z_][A-Za-z0-9_]*)(\[(\d*)\])?", text)
    if not m:
        raise DeclError(f"{what}: field {name}: unknown type {text!r}")
    base = m.group(1)
    is_list = m.group(2) is not None and m.group(3) == ""
    count = int(m.group(3)) if m.group(3) else None
    if count is not None and base not in NUMBERS and base != "text":
        raise DeclError(f"{what}: field {name}: a fixed array holds numbers or texts, "
                        f"not {base}")
    if count == 0:
        raise DeclError(f"{what}: field {name}: an array of 0 elements")
    return Field(name, base, count, is_list, bool(entry.get("optional", False)),
                 bool(entry.get("secret", False)))


def parse_fields(entries: list, what: str) -> list[Field]:
    fields = [parse_field(entry, what) for entry in entries]
    seen: set[str] = set()
    for f in fields:
        if f.name in seen:
            raise DeclError(f"{what}: field {f.name} declared twice")
        seen.add(f.name)
    return fields


def parse_screens(entry: dict, what: str, default: int) -> int:
    if "screens" not in entry:
        return default
    names = entry["screens"]
    if names == EVERY_SCREEN:
        return ALL_SCREENS
    if not isinstance(names, list) or not names:
        raise DeclError(f'{what}: screens is "{EVERY_SCREEN}" or a list of at least one screen')
    mask = 0
    for name in names:
        if name not in SCREENS:
            raise DeclError(f"{what}: unknown screen {name!r} (the screens are "
                            f"{', '.join(SCREENS)})")
        bit = 1 << SCREENS.index(name)
        if mask & bit:
            raise DeclError(f"{what}: screen {name} named twice")
        mask |= bit
    return mask


def load_family(path: str) -> Family:
    family = os.path.splitext(os.path.basename(path))[0]
    if not IDENT.match(family):
        raise DeclError(f"{where(path)}: a family name must be an identifier")
    with open(path, "rb") as fh:
        data = tomllib.load(fh)
    if "news" in data:
        raise DeclError(f"{where(path)}: news is declared on each event the server tells "
                        "unasked, never for a whole family")
    check_keys(data, {"screens", "event", "record"}, where(path))
    if "screens" not in data:
        raise DeclError(f"{where(path)}: names no screens: give the family's, as "
                        "screens = [\"in_game\"] before its first record or event")
    family_screens = parse_screens(data, where(path), ALL_SCREENS)
    records = []
    for entry in data.get("record", []):
        check_keys(entry, RECORD_KEYS, f"{where(path)}: record {entry.get('name')}")
        if "name" not in entry or "fields" not in entry:
            raise DeclError(f"{where(path)}: a record needs a name and fields")
        what = f"{where(path)}: record {entry['name']}"
        fields = parse_fields(entry["fields"], what)
        if not fields:
            raise DeclError(f"{what}: a record needs at least one field")
        records.append(Record(entry["name"], family, fields, entry.get("note")))
    events = []
    for entry in data.get("event", []):
        what = f"{where(path)}: event {entry.get('index')} {entry.get('name')}"
        check_keys(entry, EVENT_KEYS, what)
        if "name" not in entry:
            raise DeclError(f"{what}: an event needs a name")
        if "index" in entry and (not isinstance(entry["index"], int) or entry["index"] < 0):
            raise DeclError(f"{what}: an index is a number from 0 up")
        has_fields = "fields" in entry
        payload = entry.get("payload")
        if has_fields and payload is not None:
            raise DeclError(f"{what}: give either fields or payload, not both")
        if not has_fields and payload != "none":
            raise DeclError(f"{what}: states no payload: give fields or payload = \"none\"")
        fields = parse_fields(entry["fields"], what) if has_fields else []
        if has_fields and not fields:
            raise DeclError(f"{what}: an empty field list: write payload = \"none\"")
        news = entry.get("news")
        if news is not None and (not isinstance(news, str) or not news.strip()):
            raise DeclError(f"{what}: news says in words what the server tells unasked")
        events.append(Event(entry.get("index", -1), entry["name"], family,
                            "data" if has_fields else "none", fields, entry.get("note"),
                            "index" in entry, parse_screens(entry, what, family_screens),
                            news))
    fixed = [e for e in events if e.fixed]
    for before, after in zip(fixed, fixed[1:]):
        if after.index <= before.index:
            raise DeclError(f"{where(path)}: index {after.index} ({after.name}) follows "
                            f"{before.index}: indices must ascend")
    for before, after in zip(events, events[1:]):
        if after.fixed and not before.fixed:
            raise DeclError(f"{where(path)}: {after.name} has an index but follows "
                            f"{before.name}, which has none: the added alternatives come last")
    return Family(family, path, events, records)


class Model:
    """All families and types, checked as a whole."""

    def __init__(self, families: list[Family], types: dict[str, External]):
        self.types = types
        for fam in families:
            if not fam.events:
                raise DeclError(f"{where(fam.path)}: a family without events")
        # By their first index; a family of added alternatives only comes last.
        self.families = sorted(families, key=lambda f: (not f.events[0].fixed,
                                                        f.events[0].index, f.name))
        self.records: dict[str, Record] = {}
        self.events: list[Event] = []
        for fam in self.families:
            self.events.extend(e for e in fam.events if e.fixed)
            for rec in fam.records:
                if rec.name in self.records:
                    raise DeclError(f"record {rec.name} declared twice")
                self.records[rec.name] = rec
        self.check_indices()
        # The added alternatives are numbered after the fixed list.
        for fam in self.families:
            for ev in fam.events:
                if not ev.fixed:
                    ev.index = len(self.events)
                    self.events.append(ev)
        self.check_names()
        for rec in self.records.values():
            self.check_fields(rec.fields, f"record {rec.name}")
        for ev in self.events:
            self.check_fields(ev.fields, f"event {ev.index} {ev.name}")
        self.check_record_order()

    def check_indices(self) -> None:
        expected = 0
        for ev in self.events:
            if ev.index < expected:
                raise DeclError(f"index {ev.index} ({ev.name}) is declared twice or out of order")
            if ev.index > expected:
                raise DeclError(f"index {expected} is missing (next is {ev.index} {ev.name})")
            expected += 1
        if expected == 0:
            raise DeclError("no alternatives declared with an index")

    def check_names(self) -> None:
        owners: dict[str, str] = {}
        for name in self.types:
            owners[name] = "types.toml"
        for rec in self.records.values():
            if rec.name in owners:
                raise DeclError(f"name {rec.name} is used twice (record, {owners[rec.name]})")
            owners[rec.name] = f"record of {rec.family}"
        for ev in self.events:
            if not UPPER_IDENT.match(ev.name):
                raise DeclError(f"event {ev.index}: {ev.name!r} is not an UpperCamel name")
            if ev.name in owners:
                raise DeclError(f"name {ev.name} is used twice (event {ev.index}, "
                                f"{owners[ev.name]})")
            owners[ev.name] = f"event {ev.index}"

    def check_fields(self, fields: list[Field], what: str) -> None:
        for f in fields:
            if f.base not in NUMBERS and f.base != "text" and f.base not in self.records \
                    and f.base not in self.types:
                raise DeclError(f"{what}: field {f.name}: unknown type {f.base!r}")
            if f.base == "SkillEnum" and not f.is_list and not f.optional:
                raise DeclError(f"{what}: field {f.name}: a skill is optional (an unknown id "
                                "is carried as no skill)")
            if f.is_list and f.optional:
                raise DeclError(f"{what}: field {f.name}: an optional list; an empty list "
                                "says nothing is there")

    def check_record_order(self) -> None:
        # Records are used where they are declared or later: before a record in its
        # own family, or by the events and records of later families. Every header
        # then reads top to bottom and no two family headers include each other.
        position: dict[str, tuple[int, int]] = {}
        for fi, fam in enumerate(self.families):
            for ri, rec in enumerate(fam.records):
                position[rec.name] = (fi, ri)
        for fi, fam in enumerate(self.families):
            users = [(f"record {r.name}", r.fields, position[r.name]) for r in fam.records]
            users += [(f"event {e.index} {e.name}", e.fields, (fi, len(fam.records)))
                      for e in fam.events]
            for what, fields, at in users:
                for f in fields:
                    if f.base in self.records and position[f.base] >= at:
                        raise DeclError(f"{what}: field {f.name} uses {f.base}, "
                                        "declared after it")

    def owns_memory(self, fields: list[Field]) -> bool:
        for f in fields:
            if f.is_list or f.base == "text":
                return True
            if f.base in self.records and self.owns_memory(self.records[f.base].fields):
                return True
            if f.base in self.types and self.types[f.base].owns_memory:
                return True
        return False

    def cpp_base(self, f: Field) -> str:
        if f.base in NUMBERS:
            return NUMBERS[f.base]
        if f.base == "text":
            return "std::string"
        if f.base in self.types:
            return self.types[f.base].cpp
        return f.base

    def cpp_type(self, f: Field) -> str:
        base = self.cpp_base(f)
        if f.count is not None:
            base = f"std::array<{base}, {f.count}>"
        if f.is_list:
            return f"std::vector<{base}>"
        if f.optional:
            return f"std::optional<{base}>"
        return base

    def initializer(self, f: Field) -> str:
        if f.is_list or f.optional:
            return ""
        if f.count is not None:
            return "{}"
        if f.base == "bool":
            return " = false"
        if f.base == "f32":
            return " = 0.0f"
        if f.base in NUMBERS:
            return " = 0"
        if f.base in self.types and self.types[f.base].init:
            return f"{{{self.types[f.base].init}}}"
        return ""

    def includes(self, fields: list[Field], family: str) -> tuple[set[str], set[str]]:
        std: set[str] = set()
        ours: set[str] = set()
        for f in fields:
            if f.base in NUMBERS:
                std.add("<cstdint>")
            if f.base == "text":
                std.add("<string>")
            if f.count is not None:
                std.add("<array>")
            if f.is_list:
                std.add("<vector>")
            if f.optional:
                std.add("<optional>")
            if f.base in self.types:
                ours.add(f"<{self.types[f.base].header}>")
            if f.base in self.records and self.records[f.base].family != family:
                ours.add(f"<kelvanor/game/events/{self.records[f.base].family}.hpp>")
        return std, ours


def comment(text: str, indent: str = "") -> list[str]:
    words = text.split()
    lines, line = [], ""
    for word in words:
        if line and len(indent) + 3 + len(line) + 1 + len(word) > 100:
            lines.append(f"{indent}// {line}")
            line = word
        else:
            line = f"{line} {word}" if line else word
    if line:
        lines.append(f"{indent}// {line}")
    return lines


def emit_members(model: Model, fields: list[Field]) -> list[str]:
    out = []
    for f in fields:
        if f.secret:
            out.append("  // Secret: lets someone act as the player; never logged or shown.")
        out.append(f"  {model.cpp_type(f)} {f.member}{model.initializer(f)};")
    return out


def emit_kind_header(model: Model) -> str:
    out = [
        "// Generated by tools/gen_game_events.py from lib/game/data/events: edit the",
        "// declarations, not this file.",
        "//",
        "// Owns the full enumeration of the game event kinds: one enumerator per",
        "// alternative at its fixed index (the index is part of the contract between",
        "// the network session, the windows and the handlers). Plain constants: any",
        "// thread.",
        "#pragma once",
        "",
        "#include <kelvanor/game/event.hpp>",
        "#include <kelvanor/game/event_count.hpp>",
        "",
        "#include <cstdint>",
        "",
        "namespace kelvanor::game::event {",
        "",
        "enum class GameEventKind : std::uint16_t {",
    ]
    for ev in model.events:
        if ev.news:
            out += comment("News, no answer: " + ev.news, "  ")
        out.append(f"  {ev.name} = {ev.index},")
    out += [
        "};",
        "",
        "}  // namespace kelvanor::game::event",
        "",
    ]
    return "\n".join(out)


def emit_count_header(model: Model) -> str:
    out = [
        "// Generated by tools/gen_game_events.py from lib/game/data/events: edit the",
        "// declarations, not this file.",
        "//",
        "// Owns the number of game event kinds, counted from the declarations: kinds",
        "// run from 0 to kGameEventKindCount - 1. Apart from the enumeration, so that",
        "// what is sized by the number (the dispatch tables) does not read every",
        "// kind's name. A plain constant: any thread.",
        "#pragma once",
        "",
        "#include <cstddef>",
        "",
        "namespace kelvanor::game::event {",
        "",
        f"inline constexpr std::size_t kGameEventKindCount = {len(model.events)};",
        "",
        "}  // namespace kelvanor::game::event",
        "",
    ]
    return "\n".join(out)


def emit_screen_header() -> str:
    out = [
        "// Generated by tools/gen_game_events.py: edit its screen table, not this",
        "// file.",
        "//",
        "// Owns the client's screens: the value of the screen byte of each, in the",
        "// order the event declarations name them, their number, and the name the",
        "// log gives each. Plain constants: any thread.",
        "#pragma once",
        "",
        "#include <cstdint>",
        "#include <string_view>",
        "",
        "namespace kelvanor::game::screen {",
        "",
    ]
    for value, (_, constant, _) in enumerate(SCREEN_TABLE):
        out.append(f"inline constexpr std::uint8_t {constant} = {value};")
    out += [
        "",
        f"inline constexpr std::uint8_t kCount = {len(SCREEN_TABLE)};",
        "",
        '// The screen\'s name in the log ("character select"), or "unknown" for a',
        "// value that is no screen.",
        "[[nodiscard]] constexpr std::string_view name(std::uint8_t screen) noexcept {",
        "  switch (screen) {",
    ]
    for _, constant, text in SCREEN_TABLE:
        out += [f"    case {constant}:", f'      return "{text}";']
    out += [
        "    default:",
        '      return "unknown";',
        "  }",
        "}",
        "",
        "}  // namespace kelvanor::game::screen",
        "",
    ]
    return "\n".join(out)


def emit_family_header(model: Model, fam: Family) -> str:
    all_fields = [f for r in fam.records for f in r.fields] + \
        [f for e in fam.events for f in e.fields]
    std, ours = model.includes(all_fields, fam.name)
    out = [
        "// Generated by tools/gen_game_events.py from "
        f"lib/game/data/events/{fam.name}.toml: edit",
        "// the declarations, not this file.",
        "//",
        f"// Owns the payloads of the {fam.name} family's game event alternatives: one",
        "// plain struct per alternative with data, named as the alternative, carrying",
        "// its kind as kKind, and the records only these payloads carry. Plain values:",
        "// built on any thread, moved whole, never shared.",
        "#pragma once",
        "",
        "#include <kelvanor/game/event.hpp>",
    ]
    out += [f"#include {h}" for h in sorted(ours)]
    if std:
        out.append("")
        out += [f"#include {h}" for h in sorted(std)]
    out += ["", "namespace kelvanor::game::event {", ""]
    for rec in fam.records:
        if rec.note:
            out += comment(rec.note)
        out.append(f"struct {rec.name} {{")
        out += emit_members(model, rec.fields)
        out += ["};", ""]
    for ev in fam.events:
        if ev.payload != "data":
            continue
        if ev.note:
            out += comment(ev.note)
        if ev.news:
            out += comment("News, no answer: " + ev.news)
        out.append(f"struct {ev.name} {{")
        out.append(f"  static constexpr GameEventKind kKind{{{ev.index}}};")
        out += emit_members(model, ev.fields)
        out += ["};", ""]
    out += ["}  // namespace kelvanor::game::event", ""]
    return "\n".join(out)


def emit_kind_table(model: Model) -> str:
    shape = {"data": "kData", "none": "kNone"}
    out = [
        "// Generated by tools/gen_game_events.py from lib/game/data/events: edit the",
        "// declarations, not this file.",
        '#include "event_kind_table.hpp"',
        "",
        "#include <array>",
        "",
        "namespace kelvanor::game::event::detail {",
        "namespace {",
        "",
        f"constexpr std::array<KindInfo, {len(model.events)}> kKinds{{{{",
    ]
    for ev in model.events:
        owns = "true" if model.owns_memory(ev.fields) else "false"
        news = "true" if ev.news else "false"
        out.append(f'    {{"{ev.name}", PayloadShape::{shape[ev.payload]}, {owns}, '
                   f'0x{ev.screens:02X}, {news}}},')
    out += [
        "}};",
        "",
        "}  // namespace",
        "",
        "std::span<const KindInfo> kind_table() noexcept { return kKinds; }",
        "",
        "}  // namespace kelvanor::game::event::detail",
        "",
    ]
    return "\n".join(out)


def emit_checks(model: Model) -> str:
    out = [
        "// Generated by tools/gen_game_events.py from lib/game/data/events: edit the",
        "// declarations, not this file.",
        "//",
        "// Compile-time checks of the payloads: each is a plain aggregate, and owns",
        "// memory (texts, lists, boxes) exactly as the declarations say, so the kind",
        "// table's ownership column cannot drift from the types.",
    ]
    out += [f"#include <kelvanor/game/events/{fam.name}.hpp>" for fam in model.families]
    out += ["", "#include <type_traits>", "", "namespace kelvanor::game::event {", "namespace {",
            ""]
    used_types = sorted({f.base for r in model.records.values() for f in r.fields
                         if f.base in model.types} |
                        {f.base for e in model.events for f in e.fields if f.base in model.types})
    for name in used_types:
        ext = model.types[name]
        op = "!" if ext.owns_memory else ""
        out.append(f"static_assert({op}std::is_trivially_copyable_v<{ext.cpp}>,")
        out.append(f'              "{name}: owns_memory in types.toml is wrong");')
    for rec in model.records.values():
        op = "!" if model.owns_memory(rec.fields) else ""
        out.append(f"static_assert({op}std::is_trivially_copyable_v<{rec.name}>);")
    for ev in model.events:
        if ev.payload != "data":
            continue
        op = "!" if model.owns_memory(ev.fields) else ""
        out.append(f"static_assert(std::is_aggregate_v<{ev.name}> && "
                   f"{op}std::is_trivially_copyable_v<{ev.name}>);")
    out += ["", "}  // namespace", "}  // namespace kelvanor::game::event", ""]
    return "\n".join(out)


def emit_samples_header(model: Model) -> str:
    out = [
        "// Generated by tools/gen_game_events.py from lib/game/data/events: edit the",
        "// declarations, not this file.",
        "//",
        "// For tests: an event of any kind with its payload at its defaults, so",
        "// that a check can walk every kind (the dispatch test sends each unasked).",
        "// Plain values: any thread.",
        "#pragma once",
        "",
        "#include <kelvanor/game/event.hpp>",
        "#include <kelvanor/game/event_kind.hpp>",
    ]
    out += [f"#include <kelvanor/game/events/{fam.name}.hpp>" for fam in model.families]
    out += [
        "",
        "namespace kelvanor::game::event {",
        "",
        "// The event of `kind` with every payload field at its default; a kind",
        "// without payload carries none, and a number that is no kind gives",
        "// `Ignored`, as `GameEvent::from_kind` does.",
        "[[nodiscard]] inline GameEvent default_event(GameEventKind kind) {",
        "  switch (kind) {",
    ]
    for ev in model.events:
        if ev.payload != "data":
            continue
        out += [f"    case GameEventKind::{ev.name}:",
                f"      return GameEvent::make({ev.name}{{}});"]
    out += [
        "    default:",
        "      return GameEvent::from_kind(kind);",
        "  }",
        "}",
        "",
        "}  // namespace kelvanor::game::event",
        "",
    ]
    return "\n".join(out)


def load_model(decl_dir: str) -> Model:
    types = load_types(os.path.join(decl_dir, TYPES_FILE))
    paths = sorted(p for p in glob.glob(os.path.join(decl_dir, "*.toml"))
                   if os.path.basename(p) != TYPES_FILE)
    return Model([load_family(p) for p in paths], types)


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--decl-dir", required=True)
    parser.add_argument("--include-dir", required=True)
    parser.add_argument("--source-dir", required=True)
    parser.add_argument("--test-include-dir", required=True)
    args = parser.parse_args()
    try:
        model = load_model(args.decl_dir)
    except (DeclError, tomllib.TOMLDecodeError, OSError) as error:
        print(f"gen_game_events: {error}", file=sys.stderr)
        return 1
    game = os.path.join(args.include_dir, "kelvanor", "game")
    write_if_changed(os.path.join(game, "event_kind.hpp"), emit_kind_header(model))
    write_if_changed(os.path.join(game, "event_count.hpp"), emit_count_header(model))
    write_if_changed(os.path.join(game, "screen.hpp"), emit_screen_header())
    for fam in model.families:
        write_if_changed(os.path.join(game, "events", fam.name + ".hpp"),
                         emit_family_header(model, fam))
    write_if_changed(os.path.join(args.source_dir, "event_kind_table.cpp"),
                     emit_kind_table(model))
    write_if_changed(os.path.join(args.source_dir, "event_payload_checks.cpp"),
                     emit_checks(model))
    write_if_changed(os.path.join(args.test_include_dir, "kelvanor", "game", "event_samples.hpp"),
                     emit_samples_header(model))
    return 0


if __name__ == "__main__":
    sys.exit(main())
