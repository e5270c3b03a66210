#!/usr/bin/env python3
"""Generates the message and record types of one message family.

Every protocol message type is declared once, as data, in a TOML file per
family (lib/packets/messages/<family>.toml) and turned by this script into a
header (plain classes with the named members) and a source (one constant
layout table per type). One generic codec, printer and JSON writer walk the
tables (lib/packets/src), so the code per type stays small.

Usage (run by CMake; python3 >= 3.11 for tomllib):
  packets_gen.py family <decl.toml> --decl-dir DIR --header OUT.hpp --source OUT.cpp
                [--lengths OUT.hpp]
  packets_gen.py index --source OUT.cpp FAMILY...

Declaration file
----------------
  uses = ["account_login"]       # optional: families whose records are nested here

  [[record]]                      # a record nested in messages (no id)
  name = "ServerAddr"
  fields = [ { name = "ip", type = "u32" }, ... ]

  [[message]]
  name = "PacketCaLogin"          # the exact type name `name()` returns
  id = 0x0064                     # one id at every packet version, or bands:
  # ids = [[0, 0x0085], [20040726, 0x009b]]   (first packet version, id); first band at 0
  # id_text = "0x1B0B"            # the id text where it is not "0x" + low + high byte
  # packet_id = false             # no implicit `packet_id`: the first listed field is an
  #                               # ordinary number (`header`, `pakcet_type`)
  # packetver = true              # `from` takes the packet version (implied by since/until)
  # variable = true               # carries its own length; with no trailing field it reads
  #                               # only its fixed part
  # base_len = 55                 # self-check of the computed length, or by packet version:
  # base_len = { "0" = 5, "20040705" = 8 }
  # list_first = true            # ends in a record list `Rec[]` that is checked before any
  #                               # other field: bytes shorter than the list's start fail on
  #                               # the range of its first record
  fields = [ ... ]                # after the implicit `packet_id`, in wire order

Fields (every key but name and type is optional):
  name        exact field name; odd spellings are kept. A name that is a C++
              keyword or a `Packet` operation gets a trailing "_" in C++ only.
  type        i8 u8 i16 u16 i32 u32 u64 bool          numbers and booleans
              char[N]                                  N characters, one per byte
              u8[N] i8[N] i16[N] u16[N] i32[N] u32[N]  N numbers (fillers: u8[N])
              i16[] u16[] i32[] u32[] u8[]             numbers up to the end of the message
              string                                   trailing text (last byte dropped)
              Rec                                      nested record (or an embedded message
                                                       declared before it)
              Rec[]                                    records up to the end of the message
                                                       (records only, not messages)
              Rec[N]                                   exactly N records: the reader fails at
                                                       the first that does not fit, the writer
                                                       writes the records it holds
  ctype       the C type of the descriptor where it differs from the default:
              "unsigned int" for a u32 printed "unsigned int as u32", "long" for i32
  descriptor  the whole descriptor text, where even that is not enough
  since       exists from this packet version on (inclusive)
  until       exists up to this packet version (inclusive)
  before      exists before this packet version
  on          exists at this one packet version only (20050718)
  label       literal printed range, e.g. "6, ?" (default: the range in the layout
              with every declared field in place; "?" for a variable end; a list
              shows its first record)
  json        "pos": a packed map position written as {"x", "y", "dir"} and read
              from "/<name>/x", "/y" and "/dir": on a u8[3] field the 3 bytes of
              x and y in 10 bits and the direction in 4; on a u16[3] field the
              wide form, which packs the same way but keeps all 16 bits of each
              element. "omit": neither written nor read.
  secret      true: masked in every text form, whatever the value: *** in the
              readable and debug forms, and in the JSON form "***" for a
              char[] or string field, 0 for an integer (so that the text
              reads back as the mask); only those kinds may be secret
  fixed_part  true on an embedded type that ends in a list, text or array: read
              from its fixed part only (what follows is not its tail), as in a
              message framed by a fixed length; written whole

What the generated code holds, per type: a class with, per field, the value
`<name>` and its wire bytes `<name>_raw`, setters `set_<name>` and
`set_<name>_raw`, `raw_` (the whole message or record: a record of one length
at every packet version keeps it, like a nested record field's copy, in an
InlineBytes<N> rather than a std::vector; a record that holds a list, even
one of a fixed count `Rec[N]` and even through a nested record, keeps a
std::vector, since its writer writes as many records as the list holds),
`from` (tl::expected<T,
DecodeError>), the statics `type_desc()`, `type_name()`, `id_for(pv)`,
`base_len_for(pv)` and, for messages, the `Packet` operations and the id
bands as a constant of the header, `kIdBands` (the request builders check the
ids they name against it at compile time). A new value holds the id of packet
version 0; `T(pv)` holds the id of `pv`. Beside the family's header, a
small one (<kelvanor/packets/lengths/<family>.hpp>, written when `--lengths`
names it) holds a `WireLength` per type under its own name in
`kelvanor::packets::lengths`: the shortest and the longest length of its
fixed part over the packet versions (a whole record of one length; a
message's part before its variable tail), so that code sized by a message
includes a few constants, not the message types. The JSON
reader of every type is `from_json<T>(entries, pv)` (json_form.hpp): a
template over the same layout table, instantiated only where it is called,
since a generated `T::from_json` per type nearly doubled the build time of
the generated code.

Where each feature is declared (copy from there):
  plain fixed message, secret field      messages/account_login.toml  PacketCaLogin
  record list up to the end              messages/account_login.toml  PacketAcAcceptLogin
  trailing text, variable length         messages/chat.toml           PacketCzWhisper
  field from a date                      messages/chat.toml           PacketZcWhisper
  first field an ordinary number         messages/chat.toml           PacketZcBroadcast4
  ctype ("unsigned int", "long")         messages/chat.toml, map_session.toml
  ids by band, fillers, one day (on)     messages/movement.toml       PacketCzRequestMove
  number array, packed position (json)   messages/movement.toml, map_session.toml
  id text override                       messages/map_session.toml    PacketZcLoadConfirm
  embedded message, its fixed part only  messages/character_server.toml PacketHcAcceptEnterNeoUnionHeader
  records of a fixed count, in a record  messages/mail_auction_quest.toml PacketZcQuestMissionInfo
  list checked first (list_first)        messages/buying_store.toml   PacketZcSearchStoreInfoAck
  nested record, literal label, bool,    lib/packets/tests/declarations/field_kinds.toml
  i8/u64, array to the end, versioned
  record, before
"""

from __future__ import annotations

import argparse
import glob
import os
import re
import sys
import tomllib
from dataclasses import dataclass, field as dc_field

NUMBERS = {
    # wire type: (C++ type, width, default C type, FieldKind)
    "i8": ("std::int8_t", 1, "char", "I8"),
    "u8": ("std::uint8_t", 1, "unsigned char", "U8"),
    "i16": ("std::int16_t", 2, "short", "I16"),
    "u16": ("std::uint16_t", 2, "unsigned short", "U16"),
    "i32": ("std::int32_t", 4, "int", "I32"),
    "u32": ("std::uint32_t", 4, "unsigned long", "U32"),
    "u64": ("std::uint64_t", 8, "unsigned int64", "U64"),
    "bool": ("bool", 1, "bool", "Bool"),
}
ARRAY_CTYPES = {
    "i8": "char[]",
    "u8": "unsigned char[]",
    "i16": "short[]",
    "u16": "unsigned short[]",
    "i32": "int[]",
    "u32": "unsigned long[]",
}
RESERVED = {
    # C++ keywords that a protocol name could be
    "alignas", "alignof", "and", "asm", "auto", "bool", "break", "case", "catch", "char",
    "class", "const", "continue", "default", "delete", "do", "double", "else", "enum",
    "explicit", "export", "extern", "false", "float", "for", "friend", "goto", "if", "inline",
    "int", "long", "mutable", "namespace", "new", "not", "operator", "or", "private",
    "protected", "public", "register", "return", "short", "signed", "sizeof", "static",
    "struct", "switch", "template", "this", "throw", "true", "try", "typedef", "typename",
    "union", "unsigned", "using", "virtual", "void", "volatile", "while", "xor",
    # operations of the generated classes
    "id", "name", "base_len", "display", "debug", "pretty_debug", "fill_raw",
    "fill_raw_with_packetver", "raw", "raw_mut", "as_any", "as_any_mut", "to_json", "from",
    "type_desc", "type_name", "id_for", "base_len_for",
}
# A record has no `Packet` operations: only these names collide there.
RECORD_OPERATIONS = {"id", "name", "base_len", "display", "debug", "pretty_debug", "as_any",
                     "as_any_mut", "to_json", "type_name", "id_for", "base_len_for"}
MAX_PV = 0xFFFFFFFF
FIELD_KEYS = {"name", "type", "ctype", "descriptor", "since", "until", "before", "on", "label",
              "json", "secret", "fixed_part"}
MESSAGE_KEYS = {"name", "id", "ids", "id_text", "packet_id", "packetver", "variable", "base_len",
                "fields", "list_first"}
RECORD_KEYS = {"name", "packetver", "fields"}


class DeclError(Exception):
    pass


@dataclass
class Field:
    name: str
    kind: str  # FieldKind enumerator
    elem: str = "U8"
    count: int = 0
    wire: str = ""  # number wire type of scalars and arrays
    record: "TypeDecl | None" = None
    descriptor: str = ""
    min_pv: int = 0
    max_pv: int = MAX_PV
    label: str | None = None
    json: str = "Value"
    secret: bool = False
    fixed_part: bool = False
    role: str = "Plain"
    in_record: bool = False

    @property
    def member(self) -> str:
        reserved = RESERVED - RECORD_OPERATIONS if self.in_record else RESERVED
        return self.name + "_" if self.name in reserved else self.name

    @property
    def versioned(self) -> bool:
        return self.min_pv != 0 or self.max_pv != MAX_PV

    def exists_at(self, pv: int | None) -> bool:
        return pv is None or self.min_pv <= pv <= self.max_pv

    def width(self, pv: int | None) -> int | None:
        if self.kind == "Chars":
            return self.count
        if self.kind == "Array":
            return self.count * NUMBERS[self.wire][1]
        if self.kind == "RecordList" and self.count:
            rec_len = self.record.fixed_len(pv)
            return None if rec_len is None else self.count * rec_len
        if self.kind in ("ArrayToEnd", "Text", "RecordList"):
            return None
        if self.kind == "Record":
            return self.record.fixed_len(pv)
        return NUMBERS[self.wire][1]

    def value_type(self) -> str:
        if self.kind == "Chars":
            return f"std::array<char32_t, {self.count}>"
        if self.kind == "Array":
            return f"std::array<{NUMBERS[self.wire][0]}, {self.count}>"
        if self.kind == "ArrayToEnd":
            return f"std::vector<{NUMBERS[self.wire][0]}>"
        if self.kind == "Text":
            return "std::string"
        if self.kind == "Record":
            return self.record.name
        if self.kind == "RecordList":
            return f"std::vector<{self.record.name}>"
        return NUMBERS[self.wire][0]

    def raw_type(self) -> str:
        if self.kind in ("ArrayToEnd", "Text"):
            return BYTE_VECTOR
        if self.kind == "Record":
            return self.record.raw_holder()
        if self.kind == "RecordList":
            return f"std::vector<{self.record.raw_holder()}>"
        return f"std::array<std::uint8_t, {self.width(None)}>"

    def initializer(self) -> str:
        if self.kind in NUMBERS_KINDS:
            return " = false" if self.kind == "Bool" else " = 0"
        if self.kind in ("Chars", "Array"):
            return "{}"
        return ""


NUMBERS_KINDS = {"I8", "U8", "I16", "U16", "I32", "U32", "U64", "Bool"}
BYTE_VECTOR = "std::vector<std::uint8_t>"


@dataclass
class TypeDecl:
    name: str
    family: str
    is_record: bool
    fields: list[Field] = dc_field(default_factory=list)
    ids: list[tuple[int, int, str]] = dc_field(default_factory=list)
    takes_packetver: bool = False
    variable: bool = False
    list_first: bool = False

    def fixed_len(self, pv: int | None) -> int | None:
        total = 0
        for f in self.fields:
            if not f.exists_at(pv):
                continue
            w = f.width(pv)
            if w is None:
                return None
            total += w
        return total

    def same_len_everywhere(self) -> bool:
        """Whether every value has one wire length at every packet version."""
        for f in self.fields:
            if f.versioned or f.kind in ("ArrayToEnd", "Text"):
                return False
            # Even a list of a fixed count: its writer writes the records it
            # holds, which can be more than the count.
            if f.kind == "RecordList":
                return False
            if f.record is not None and not f.record.same_len_everywhere():
                return False
        return True

    def raw_holder(self) -> str:
        """The C++ type of the raw bytes: a record of one length everywhere keeps
        them inline, so that a long list of records costs no allocation per record."""
        if self.is_record and self.same_len_everywhere():
            length = self.fixed_len(None)
            if length:
                return f"InlineBytes<{length}>"
        return BYTE_VECTOR

    def version_starts(self) -> set[int]:
        """The packet versions at which a field of the type, or of a record in
        it, comes or goes: its lengths change only there."""
        starts = {0}
        for f in self.fields:
            starts.add(f.min_pv)
            if f.max_pv < MAX_PV:
                starts.add(f.max_pv + 1)
            if f.record is not None:
                starts |= f.record.version_starts()
        return starts

    def base_len_range(self) -> tuple[int, int]:
        """The shortest and the longest `base_len` over the packet versions."""
        lengths = [self.base_len(pv) for pv in self.version_starts()]
        return min(lengths), max(lengths)

    def base_len(self, pv: int) -> int:
        total = 0
        for f in self.fields:
            if not f.exists_at(pv):
                continue
            w = f.width(pv)
            if w is None:
                if f.kind == "Record":
                    total += f.record.base_len(pv)
                break
            total += w
        return total


def id_text(value: int) -> str:
    return f"0x{value & 0xFF:02x}{value >> 8:02x}"


def parse_pv(value, what: str) -> int:
    if not isinstance(value, int) or not 0 <= value <= MAX_PV:
        raise DeclError(f"{what}: packet version {value!r} is not a u32")
    return value


def parse_field(raw: dict, owner: str, records: dict[str, TypeDecl], in_record: bool) -> Field:
    unknown = set(raw) - FIELD_KEYS
    if unknown:
        raise DeclError(f"{owner}: unknown field keys {sorted(unknown)}")
    try:
        name, type_text = raw["name"], raw["type"]
    except KeyError as missing:
        raise DeclError(f"{owner}: a field lacks {missing}") from None
    where = f"{owner}.{name}"
    if not re.fullmatch(r"[a-z_][a-z0-9_]*", name):
        raise DeclError(f"{where}: field names are lower case words joined by '_'")
    f = Field(name=name, kind="", in_record=in_record)
    m = re.fullmatch(r"([A-Za-z0-9_]+)(?:\[(\d*)\])?", type_text)
    if not m:
        raise DeclError(f"{where}: cannot read type {type_text!r}")
    base, count = m.group(1), m.group(2)
    ctype = raw.get("ctype")
    if base == "char" and count:
        f.kind, f.count, f.wire = "Chars", int(count), "u8"
        descriptor = "char[] as char[]"
    elif base in NUMBERS and count is None:
        f.wire = base
        f.kind = NUMBERS[base][3]
        descriptor = f"{ctype or NUMBERS[base][2]} as {base}"
    elif base in ARRAY_CTYPES and count is not None:
        f.wire, f.elem = base, NUMBERS[base][3]
        if count:
            f.kind, f.count = "Array", int(count)
        else:
            f.kind = "ArrayToEnd"
        descriptor = f"{ctype or ARRAY_CTYPES[base]} as {base}[]"
    elif base == "string" and count is None:
        f.kind = "Text"
        descriptor = "char[] as String"
    elif base in records:
        f.record = records[base]
        f.kind = "RecordList" if count is not None else "Record"
        f.count = int(count) if count else 0
        if f.kind == "RecordList" and not f.record.is_record:
            raise DeclError(f"{where}: a list holds records; declare {base} as a [[record]]")
        descriptor = "[] as Vec" if count is not None else "struct as Struct"
    else:
        raise DeclError(f"{where}: unknown type {type_text!r} (records must be declared first)")
    if f.kind in ("Chars", "Array") and f.count == 0:
        raise DeclError(f"{where}: an array of 0 elements")
    f.descriptor = raw.get("descriptor", descriptor)
    if "since" in raw:
        f.min_pv = parse_pv(raw["since"], where)
    if "until" in raw:
        f.max_pv = parse_pv(raw["until"], where)
    if "before" in raw:
        f.max_pv = parse_pv(raw["before"], where) - 1
    if "on" in raw:
        f.min_pv = f.max_pv = parse_pv(raw["on"], where)
    if f.min_pv > f.max_pv:
        raise DeclError(f"{where}: the field exists at no packet version")
    f.label = raw.get("label")
    json = raw.get("json")
    if json == "pos":
        if not (f.kind == "Array" and f.wire in ("u8", "u16") and f.count == 3):
            raise DeclError(f"{where}: json = \"pos\" needs a u8[3] or u16[3] field")
        f.json = "PackedPos"
    elif json == "omit":
        f.json = "Omit"
    elif json is not None:
        raise DeclError(f"{where}: json is \"pos\" or \"omit\"")
    f.secret = bool(raw.get("secret", False))
    if f.secret and f.kind not in ("Chars", "Text") and f.kind not in NUMBERS_KINDS - {"Bool"}:
        raise DeclError(f"{where}: only a char[], string or integer field may be secret")
    f.fixed_part = bool(raw.get("fixed_part", False))
    if f.fixed_part and not (f.kind == "Record" and f.record.fixed_len(None) is None):
        raise DeclError(f"{where}: fixed_part needs an embedded type that ends in a list, "
                        "text or array")
    return f


def finish_type(t: TypeDecl, raw: dict) -> None:
    """Checks the field order and computes the printed ranges."""
    where = t.name
    members = set()
    for f in t.fields:
        for member in (f.member, f.name + "_raw", "set_" + f.name, "set_" + f.name + "_raw"):
            if member in members:
                raise DeclError(f"{where}: member {member} declared twice")
            members.add(member)
        if f.versioned:
            t.takes_packetver = True
        if f.record is not None and f.record.takes_packetver:
            t.takes_packetver = True
    if raw.get("packetver") is False and t.takes_packetver:
        raise DeclError(f"{where}: packetver = false, but the layout depends on it")
    if raw.get("packetver"):
        t.takes_packetver = True
    pos = 0
    for i, f in enumerate(t.fields):
        w = f.width(None)
        if w is None and i != len(t.fields) - 1:
            raise DeclError(f"{where}.{f.name}: a variable-length field must be the last field")
        if f.kind == "RecordList":
            rec_len = f.record.fixed_len(None)
            if not rec_len:
                raise DeclError(f"{where}.{f.name}: list records need a fixed, non-zero length")
            computed = f"{pos}, {pos + rec_len}"
        elif w is None:
            computed = f"{pos}, ?"
        else:
            computed = f"{pos}, {pos + w}"
        if f.label is None:
            f.label = computed
        if w is not None:
            pos += w


def load_family(path: str, decl_dir: str, loaded: dict[str, dict[str, TypeDecl]]) -> str:
    family = os.path.splitext(os.path.basename(path))[0]
    if family in loaded:
        return family
    loaded[family] = {}
    with open(path, "rb") as fh:
        data = tomllib.load(fh)
    unknown = set(data) - {"uses", "record", "message"}
    if unknown:
        raise DeclError(f"{path}: unknown top-level keys {sorted(unknown)}")
    records: dict[str, TypeDecl] = {}
    for used in data.get("uses", []):
        load_family(os.path.join(decl_dir, used + ".toml"), decl_dir, loaded)
        records.update(loaded[used])
    types = loaded[family]
    for raw in data.get("record", []):
        unknown = set(raw) - RECORD_KEYS
        if unknown:
            raise DeclError(f"{raw.get('name')}: unknown record keys {sorted(unknown)}")
        t = TypeDecl(name=raw["name"], family=family, is_record=True)
        t.fields = [parse_field(f, t.name, records, True) for f in raw.get("fields", [])]
        finish_type(t, raw)
        records[t.name] = t
        types[t.name] = t
    for raw in data.get("message", []):
        unknown = set(raw) - MESSAGE_KEYS
        if unknown:
            raise DeclError(f"{raw.get('name')}: unknown message keys {sorted(unknown)}")
        name = raw["name"]
        if not re.fullmatch(r"[A-Z][A-Za-z0-9]*", name):
            raise DeclError(f"{name}: a type name is upper camel case")
        t = TypeDecl(name=name, family=family, is_record=False)
        if "id" in raw and "ids" not in raw:
            bands = [(0, raw["id"])]
        elif "ids" in raw and "id" not in raw:
            bands = [tuple(b) for b in raw["ids"]]
        else:
            raise DeclError(f"{name}: give exactly one of id and ids")
        firsts = [b[0] for b in bands]
        if firsts[0] != 0 or firsts != sorted(set(firsts)):
            raise DeclError(f"{name}: id bands start at 0 and ascend")
        for first, value in bands:
            parse_pv(first, name)
            if not isinstance(value, int) or not 0 <= value <= 0xFFFF:
                raise DeclError(f"{name}: id {value!r} is not a u16")
        texts = [id_text(v) for _, v in bands]
        if "id_text" in raw:
            if len(bands) != 1 or not re.fullmatch(r"0x[0-9A-Fa-f]{4}", raw["id_text"]):
                raise DeclError(f"{name}: id_text needs one id and the form 0xHHHH")
            if raw["id_text"].lower() != texts[0]:
                raise DeclError(f"{name}: id_text {raw['id_text']} is not the id {texts[0]}")
            texts = [raw["id_text"]]
        t.ids = [(first, value, text) for (first, value), text in zip(bands, texts)]
        t.variable = bool(raw.get("variable", False))
        t.list_first = bool(raw.get("list_first", False))
        fields = []
        if raw.get("packet_id", True):
            pid = Field(name="packet_id", kind="I16", wire="i16", descriptor="short as i16",
                        role="PacketId")
            fields.append(pid)
        fields += [parse_field(f, name, records, False) for f in raw.get("fields", [])]
        if not fields:
            raise DeclError(f"{name}: a message has at least one field")
        t.fields = fields
        finish_type(t, raw)
        last = t.fields[-1]
        if t.list_first and not (last.kind == "RecordList" and last.count == 0):
            raise DeclError(f"{name}: list_first needs a record list Rec[] as the last field")
        if "base_len" in raw:
            expected = raw["base_len"]
            checks = expected.items() if isinstance(expected, dict) else [("0", expected)]
            for pv_text, want in checks:
                got = t.base_len(int(pv_text))
                if got != want:
                    raise DeclError(f"{name}: base_len at {pv_text} is {got} by the fields, "
                                    f"declared {want}")
        if t.name in types or t.name in records:
            raise DeclError(f"{name}: declared twice")
        types[t.name] = t
        records[t.name] = t  # a later message may embed it
    return family



# ---------------------------------------------------------------- all families

def load_messages(decl_dir: str) -> dict[str, TypeDecl]:
    """The message types of every declaration file in `decl_dir`. Two
    declarations of one name are an error."""
    types: dict[str, TypeDecl] = {}
    for path in sorted(glob.glob(os.path.join(decl_dir, "*.toml"))):
        loaded: dict[str, dict[str, TypeDecl]] = {}
        family = load_family(path, decl_dir, loaded)
        for name, t in loaded[family].items():
            if t.is_record:
                continue
            if name in types:
                raise DeclError(f"{name}: declared in {types[name].family} and {family}")
            types[name] = t
    return types


# ---------------------------------------------------------------- emitting

def desc_name(t: TypeDecl) -> str:
    return f"k{t.name}Desc"


def cpp_string(s: str) -> str:
    return '"' + s.replace("\\", "\\\\").replace('"', '\\"') + '"'


def emit_header(family: str, types: list[TypeDecl], uses: list[str]) -> str:
    out = [
        f"// Generated by tools/packets_gen.py from {family}.toml. Do not edit.",
        f"// The message and record types of the {family.replace('_', ' ')} family.",
        "#pragma once",
        "",
        "#include <kelvanor/packets/message_support.hpp>",
    ]
    out += [f"#include <kelvanor/packets/messages/{u}.hpp>" for u in uses]
    out += ["", "namespace kelvanor::packets {", ""]
    if types:
        out.append("namespace descs {")
        out += [f"extern const TypeDesc {desc_name(t)};" for t in types]
        out += ["}  // namespace descs", ""]
    for t in types:
        pv_arg = ", PacketVer packetver" if t.takes_packetver else ""
        if t.is_record:
            out.append(f"class {t.name} : public GeneratedRecord<{t.raw_holder()}> {{")
            out.append(" public:")
            out.append(f"  [[nodiscard]] static tl::expected<{t.name}, DecodeError> from("
                       f"std::span<const std::uint8_t> bytes{pv_arg});")
            out.append("  KELVANOR_RECORD_DECLARE()")
        else:
            out.append(f"class {t.name} final : public GeneratedMessage {{")
            out.append(" public:")
            out.append(f"  [[nodiscard]] static tl::expected<{t.name}, DecodeError> from("
                       f"std::span<const std::uint8_t> bytes{pv_arg});")
            out.append(f"  KELVANOR_PACKET_DECLARE({t.name})")
            # In the header, so that a request builder's id is checked against
            # the declaration when the builder is compiled.
            bands = ", ".join(f"{{{first}u, 0x{value:04x}, {cpp_string(text)}}}"
                              for first, value, text in t.ids)
            out.append(f"  static constexpr ::kelvanor::packets::IdBand kIdBands[] = {{{bands}}};")
        out.append("")
        for f in t.fields:
            out.append(f"  {f.value_type()} {f.member}{f.initializer()};")
            raw_init = "{}" if f.kind not in ("ArrayToEnd", "Text", "Record", "RecordList") else ""
            out.append(f"  {f.raw_type()} {f.name}_raw{raw_init};")
        out.append("")
        for f in t.fields:
            by_value = f.kind in NUMBERS_KINDS
            vt, rt = f.value_type(), f.raw_type()
            if by_value:
                out.append(f"  void set_{f.name}({vt} value) {{ this->{f.member} = value; }}")
            else:
                out.append(f"  void set_{f.name}({vt} value) {{ this->{f.member} = std::move(value); }}")
            out.append(f"  void set_{f.name}_raw({rt} value) {{ this->{f.name}_raw = std::move(value); }}")
        out.append("};")
        out.append("")
    out.append("}  // namespace kelvanor::packets")
    out.append("")
    return "\n".join(out)


def emit_lengths(family: str, types: list[TypeDecl]) -> str:
    out = [
        f"// Generated by tools/packets_gen.py from {family}.toml. Do not edit.",
        f"// The wire lengths of the {family.replace('_', ' ')} family's types, shortest and",
        "// longest over the packet versions: a record's fixed part, a message's part",
        "// before its variable tail.",
        "#pragma once",
        "",
        "#include <kelvanor/packets/lengths.hpp>",
        "",
        "namespace kelvanor::packets::lengths {",
        "",
    ]
    for t in types:
        shortest, longest = t.base_len_range()
        out.append(f"inline constexpr WireLength {t.name}{{{shortest}, {longest}}};")
    out += ["", "}  // namespace kelvanor::packets::lengths", ""]
    return "\n".join(out)


def emit_access(t: TypeDecl, f: Field) -> str:
    return f"offsetof({t.name}, {f.member}), offsetof({t.name}, {f.name}_raw)"


def emit_source(family: str, types: list[TypeDecl]) -> str:
    out = [
        f"// Generated by tools/packets_gen.py from {family}.toml. Do not edit.",
        f"#include <kelvanor/packets/messages/{family}.hpp>",
        "",
        "#include <cstddef>",
        "",
        "// The generated classes derive from Packet, so they are not standard-layout;",
        "// without virtual bases their member offsets are fixed, which g++ and clang",
        "// both support for offsetof.",
        "#pragma GCC diagnostic ignored \"-Winvalid-offsetof\"",
        "",
        "namespace kelvanor::packets {",
        "",
        "namespace {",
        "using K = FieldKind;",
        "using J = JsonForm;",
        "using R = FieldRole;",
        "}  // namespace",
        "",
    ]
    for t in types:
        out.append("namespace descs {")
        out.append(f"constinit const FieldDesc k{t.name}Fields[] = {{")
        for f in t.fields:
            record = f"&descs::{desc_name(f.record)}" if f.record else "nullptr"
            out.append(
                f"    {{{cpp_string(f.name)}, {cpp_string(f.descriptor)}, {cpp_string(f.label)}, "
                f"K::{f.kind}, K::{f.elem}, {f.count}, {f.min_pv}u, {f.max_pv}u, R::{f.role}, "
                f"J::{f.json}, {'true' if f.secret else 'false'}, "
                f"{'true' if f.fixed_part else 'false'}, {record},")
            out.append(f"     {emit_access(t, f)}}},")
        out.append("};")
        raw_fn = f"[](void* o) -> void* {{ return &static_cast<{t.name}*>(o)->raw_; }}, "
        raw_fn += f"codec::raw_ops<{t.raw_holder()}>()"
        flags = ", ".join("true" if b else "false" for b in
                          (t.is_record, t.takes_packetver, t.variable, t.list_first))
        if t.is_record:
            out.append(f"constinit const TypeDesc {desc_name(t)}{{")
            out.append(f"    {cpp_string(t.name)}, k{t.name}Fields, {{}}, {flags},")
            out.append(f"    {raw_fn},")
            out.append(f"    codec::list_ops<{t.name}>(), nullptr, nullptr}};")
        else:
            out.append(f"constinit const TypeDesc {desc_name(t)}{{")
            out.append(f"    {cpp_string(t.name)}, k{t.name}Fields, {t.name}::kIdBands, {flags},")
            out.append(f"    {raw_fn},")
            # No list operations for messages: each costs a std::vector
            # instantiation, and lists hold records.
            out.append(f"    {{}}, []() -> NewMessage {{ auto* m = new {t.name}(); return {{m, m}}; }}, nullptr}};")
        out.append("}  // namespace descs")
        pv_param = ", PacketVer packetver" if t.takes_packetver else ""
        pv_arg = "packetver" if t.takes_packetver else "std::nullopt"
        where = f"descs::{desc_name(t)}"
        out.append(f"tl::expected<{t.name}, DecodeError> {t.name}::from("
                   f"std::span<const std::uint8_t> bytes{pv_param}) {{")
        # Spelt out rather than a shared template: it builds faster per type.
        out.append(f"  {t.name} value;")
        out.append(f"  if (auto done = codec::decode({where}, &value, bytes, {pv_arg}); !done) {{")
        out.append("    return tl::unexpected<DecodeError>(done.error());")
        out.append("  }")
        out.append("  return value;")
        out.append("}")
        macro = "KELVANOR_RECORD_DEFINE" if t.is_record else "KELVANOR_PACKET_DEFINE"
        out.append(f"{macro}({t.name}, {where})")
        out.append("")
    messages = [t for t in types if not t.is_record]
    out.append("namespace descs {")
    out.append(f"constinit const TypeDesc* const k{family}Messages[] = {{")
    out += [f"    &{desc_name(t)}," for t in messages]
    if not messages:
        out.append("    nullptr,")
    out.append("};")
    count = len(messages)
    out.append(f"extern const FamilyDesc kFamily_{family};")
    out.append(f"constinit const FamilyDesc kFamily_{family}{{{cpp_string(family)}, "
               f"std::span<const TypeDesc* const>(k{family}Messages, {count})}};")
    out.append("}  // namespace descs")
    out.append("")
    out.append("}  // namespace kelvanor::packets")
    out.append("")
    return "\n".join(out)


def emit_index(families: list[str]) -> str:
    out = [
        "// Generated by tools/packets_gen.py. Do not edit.",
        "#include <kelvanor/packets/layout.hpp>",
        "",
        "namespace kelvanor::packets {",
        "namespace descs {",
    ]
    out += [f"extern const FamilyDesc kFamily_{f};" for f in families]
    out += ["}  // namespace descs", "", "std::span<const FamilyDesc* const> all_families() {"]
    out.append("  static const FamilyDesc* const kFamilies[] = {")
    out += [f"      &descs::kFamily_{f}," for f in families]
    if not families:
        out.append("      nullptr,")
    out.append("  };")
    out.append(f"  return std::span<const FamilyDesc* const>(kFamilies, {len(families)});")
    out += ["}", "", "}  // namespace kelvanor::packets", ""]
    return "\n".join(out)


def write_if_changed(path: str, text: str) -> None:
    try:
        with open(path, encoding="utf-8") as fh:
            if fh.read() == text:
                return
    except FileNotFoundError:
        pass
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    with open(path, "w", encoding="utf-8") as fh:
        fh.write(text)


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    sub = parser.add_subparsers(dest="mode", required=True)
    fam = sub.add_parser("family")
    fam.add_argument("decl")
    fam.add_argument("--decl-dir", required=True)
    fam.add_argument("--header", required=True)
    fam.add_argument("--source", required=True)
    fam.add_argument("--lengths")
    idx = sub.add_parser("index")
    idx.add_argument("--source", required=True)
    idx.add_argument("families", nargs="*")
    args = parser.parse_args()
    try:
        if args.mode == "index":
            write_if_changed(args.source, emit_index(sorted(args.families)))
            return 0
        loaded: dict[str, dict[str, TypeDecl]] = {}
        family = load_family(args.decl, args.decl_dir, loaded)
        with open(args.decl, "rb") as fh:
            uses = tomllib.load(fh).get("uses", [])
        types = list(loaded[family].values())
        write_if_changed(args.header, emit_header(family, types, uses))
        write_if_changed(args.source, emit_source(family, types))
        if args.lengths:
            write_if_changed(args.lengths, emit_lengths(family, types))
    except (DeclError, KeyError, tomllib.TOMLDecodeError) as error:
        print(f"{args.__dict__.get('decl', 'index')}: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
