#!/usr/bin/env python3
"""Turns one enumeration table (lib/models/data/<theme>.tsv) into a public
header and a source file of kelvanor_models.

Table format: sections that each start with "@enum<TAB>TypeName", followed by
directives ("@interfaces", "@feature", "@namespace", "@kind", "@texts"), one
header row of tab-separated column names and one row per member in declaration
order. "-" in a cell means "none". Lines starting with "#" are comments. A .tsv
file that does not start with "@enum" is side data that a table's directives
name.

Interfaces ("@interfaces<TAB>number name ..."): number (a "value" column),
name (a "name" column; without one, each member's name is its ident), display
(a "display" column), mask16/32/64 (a "mask" column).

Texts ("@texts<TAB>column<TAB>column..."): each named column becomes a member
function of that name returning the row's text (`label()`), empty for "-".

Features ("@feature<TAB>name<TAB>arguments..."), each adding members to the
class:
  from_mask, flag_from_job_name, lenient_from_string: declarations only; the
    definitions are written by hand in lib/models/src/enums/.
  variant_names: `debug_name()`, the member's variant name, which the debug
    (fmt) form writes. Every row's ident must be the variant name of its
    constant name: drop the first piece up to its "_", split the rest at "_",
    write each piece with its first character upper case and the rest lower
    case, join them (an empty piece adds nothing), and keep the dropped piece,
    written the same way, when the rest begins with a digit (EF_POTION_ gives
    Potion, EF_4WAYBODY gives Ef4waybody).
  from_skill<TAB>mapping<TAB>skill table<TAB>first<TAB>last: `from_skill(SkillEnum)`,
    a dense table over the skill positions from the skill constant `first` to
    `last`. The mapping (a side file beside the table) has one line per skill
    with an effect, "SKILL_CONSTANT<TAB>MEMBER_CONSTANT"; an unknown name, a
    skill outside first..last or a skill given twice fails the build.

Numbers map to members through dense segments; a table whose numbers span at
most DENSE_SPAN values gets one segment, so a lookup is one bounds test and
one load.

The generated code is data: constexpr tables walked by the small lookup
functions of lib/models/src/enums/lookup.hpp, so the build stays fast however
many members a table has. Standard library only.
"""

import argparse
import os
import sys

CPP_KEYWORDS = set("""alignas alignof and and_eq asm auto bitand bitor bool break case catch char
char8_t char16_t char32_t class compl concept const consteval constexpr constinit const_cast
continue co_await co_return co_yield decltype default delete do double dynamic_cast else enum
explicit export extern false float for friend goto if inline int long mutable namespace new
noexcept not not_eq nullptr operator or or_eq private protected public register
reinterpret_cast requires return short signed sizeof static static_assert static_cast struct
switch template this thread_local throw true try typedef typeid typename union unsigned using
virtual void volatile wchar_t while xor xor_eq""".split())

RESERVED_MEMBER_IDENTS = {"Member"}
# Member functions every enumeration may have: a text column cannot take their names.
RESERVED_TEXT_COLUMNS = {"index", "from_index", "value", "as_str", "display_text", "debug_name",
                         "id", "to_name", "client_icon", "is_platinium", "ident", "name"}
NO_INDEX = 0xFFFF
SEGMENT_GAP = 64  # a gap wider than this between sorted values starts a new dense segment
DENSE_SPAN = 4096  # numbers spanning at most this many values share one segment
MAX_NAME_LEN = 64  # the ASCII fast path of the ignore-case lookup lowers into a buffer this big


class TableError(Exception):
    pass


class Enum:
    def __init__(self, name, path):
        self.name = name
        self.path = path
        self.interfaces = set()
        self.features = []
        self.feature_args = {}
        self.namespace = None
        self.kind = "plain"
        self.columns = None
        self.rows = []
        self.texts = []


def parse_table(path):
    enums = []
    current = None
    with open(path, encoding="utf-8") as f:
        for lineno, raw in enumerate(f, 1):
            line = raw.rstrip("\n")
            where = f"{path}:{lineno}"
            if not line.strip() or line.startswith("#"):
                continue
            cells = line.split("\t")
            if cells[0].startswith("@"):
                key = cells[0][1:]
                arg = cells[1] if len(cells) > 1 else ""
                if key == "enum":
                    current = Enum(arg, path)
                    enums.append(current)
                elif current is None:
                    raise TableError(f"{where}: directive before @enum")
                elif key == "interfaces":
                    current.interfaces = set(arg.split())
                elif key == "feature":
                    current.features.append(arg)
                    current.feature_args[arg] = cells[2:]
                elif key == "namespace":
                    current.namespace = arg
                elif key == "kind":
                    current.kind = arg
                elif key == "texts":
                    current.texts = cells[1:]
                else:
                    raise TableError(f"{where}: unknown directive {cells[0]}")
                continue
            if current is None:
                raise TableError(f"{where}: row before @enum")
            if current.columns is None:
                current.columns = cells
                continue
            if len(cells) != len(current.columns):
                raise TableError(f"{where}: {len(cells)} cells, expected {len(current.columns)}")
            current.rows.append({c: (None if v == "-" else v) for c, v in zip(current.columns, cells)})
    for e in enums:
        if not e.rows:
            raise TableError(f"{path}: enumeration {e.name} has no members")
    return enums


def cpp_string(text):
    out = []
    for ch in text:
        if ch in '"\\':
            out.append("\\" + ch)
        elif 0x20 <= ord(ch) < 0x7F:
            out.append(ch)
        else:
            raise TableError(f"non-ASCII or control character in {text!r}")
    return '"' + "".join(out) + '"'


def camel_case(constant):
    pieces = constant.split("_")
    if any(not p for p in pieces):
        raise TableError(f"empty piece in constant name {constant!r}")
    return "".join(p[0].upper() + p[1:].lower() for p in pieces)


def variant_name(constant):
    """The variant name of a constant name (see variant_names above)."""
    head, sep, rest = constant.partition("_")
    if not sep or not rest:
        raise TableError(f"constant name {constant!r} has nothing after its prefix")
    def word(p):
        return p[0].upper() + p[1:].lower()
    name = "".join(word(p) for p in rest.split("_") if p)
    if rest[0].isdigit():
        name = word(head) + name
    return name


def check_ident(ident, enum):
    if not ident or not (ident[0].isalpha()) or not all(c.isalnum() or c == "_" for c in ident):
        raise TableError(f"{enum}: {ident!r} is not an identifier")
    if ident in CPP_KEYWORDS:
        ident += "_"
    if ident in RESERVED_MEMBER_IDENTS:
        raise TableError(f"{enum}: member identifier {ident!r} is reserved")
    return ident


def parse_int(text, what):
    try:
        return int(text, 0)
    except (TypeError, ValueError):
        raise TableError(f"{what}: {text!r} is not a number")


def segments_of(pairs):
    """Dense segments over (value, index) pairs sorted by value."""
    segments = []
    slots = []
    dense = bool(pairs) and pairs[-1][0] - pairs[0][0] < DENSE_SPAN
    for value, index in pairs:
        if segments and (dense or value - (segments[-1][0] + segments[-1][1]) < SEGMENT_GAP):
            first, count, offset = segments[-1]
            gap = value - (first + count)
            slots.extend([NO_INDEX] * gap)
            slots.append(index)
            segments[-1] = (first, count + gap + 1, offset)
        else:
            segments.append((value, 1, len(slots)))
            slots.append(index)
    return segments, slots


def wrap(items, indent="    ", width=96):
    lines = []
    line = indent
    for item in items:
        piece = item + ", "
        if len(line) + len(piece) > width and line.strip():
            lines.append(line.rstrip())
            line = indent
        line += piece
    if line.strip():
        lines.append(line.rstrip())
    return "\n".join(lines)


def name_entries(names):
    """(name, index) sorted by (length, bytes): the order the lookup searches."""
    entries = sorted(((n, i) for i, n in enumerate(names) if n is not None),
                     key=lambda e: (len(e[0]), e[0].encode()))
    return "\n".join(f"    {{{cpp_string(n)}, {i}}}," for n, i in entries)


class Model:
    """One enumeration, checked, with everything the emitters need."""

    def __init__(self, e, theme):
        self.e = e
        self.theme = theme
        self.name = e.name
        self.count = len(e.rows)
        self.index_type = "std::uint8_t" if self.count <= 256 else "std::uint16_t"
        self.ns_prefix = f"{e.namespace}::" if e.namespace else ""
        self.qualified = f"kelvanor::models::enums::{self.ns_prefix}{self.name}"
        # The namespace of the member's tables in the generated source.
        self.tag = "".join("_" + c.lower() if c.isupper() else c for c in self.name).lstrip("_") + "_tables"
        if e.kind == "skill":
            self._skill()
        else:
            self._plain()
        seen = set()
        for ident in self.idents:
            if ident in seen:
                raise TableError(f"{self.name}: duplicate identifier {ident}")
            seen.add(ident)

    def _plain(self):
        e = self.e
        unknown = e.interfaces - {"number", "name", "display", "mask16", "mask32", "mask64"}
        if unknown:
            raise TableError(f"{self.name}: unknown interfaces {unknown}")
        self.has_number = "number" in e.interfaces
        self.has_name = "name" in e.interfaces
        self.has_display = "display" in e.interfaces
        masks = [i for i in e.interfaces if i.startswith("mask")]
        self.mask_bits = int(masks[0][4:]) if masks else None
        self.idents = [check_ident(r["ident"], self.name) for r in e.rows]
        if self.has_number:
            self.values = [None if r["value"] is None else parse_int(r["value"], self.name)
                           for r in e.rows]
            present = [v for v in self.values if v is not None]
            if len(set(present)) != len(present):
                raise TableError(f"{self.name}: duplicate number values")
            if any(v < 0 or v >= 1 << 64 for v in present):
                raise TableError(f"{self.name}: number value out of range")
            self.value_optional = len(present) != len(self.values)
        if self.has_name:
            named = "name" in e.columns
            self.names = [r["name"] if named else r["ident"] for r in e.rows]
            self._check_names(self.names)
        if self.has_display:
            self.displays = [r["display"] for r in e.rows]
        self.texts = {}
        for column in e.texts:
            if column not in e.columns:
                raise TableError(f"{self.name}: @texts names {column!r}, which is no column")
            if column in RESERVED_TEXT_COLUMNS or not column.isidentifier() or \
                    column in CPP_KEYWORDS:
                raise TableError(f"{self.name}: {column!r} cannot name a text accessor")
            self.texts[column] = [r[column] or "" for r in e.rows]
        if "variant_names" in e.features:
            if not self.has_name:
                raise TableError(f"{self.name}: variant_names needs the name interface")
            self.variants = [variant_name(n) for n in self.names]
            for row, variant in zip(e.rows, self.variants):
                if row["ident"] != variant:
                    raise TableError(f"{self.name}: ident {row['ident']!r} of {row['name']!r} "
                                     f"is not its variant name {variant!r}")
        if "from_skill" in e.features:
            self._from_skill(e.feature_args["from_skill"])
        if self.mask_bits:
            self.masks = [None if r["mask"] is None else parse_int(r["mask"], self.name)
                          for r in e.rows]
            present = [m for m in self.masks if m is not None]
            if len(set(present)) != len(present):
                raise TableError(f"{self.name}: duplicate masks")
            if any(m < 0 or m >= 1 << self.mask_bits for m in present):
                raise TableError(f"{self.name}: mask wider than {self.mask_bits} bits")

    def _from_skill(self, args):
        if not self.has_name or len(args) != 4:
            raise TableError(f"{self.name}: from_skill needs the name interface and "
                             "mapping, skill table, first and last skill")
        mapping_file, skill_file, first, last = args
        folder = os.path.dirname(self.e.path)
        skills = next((e for e in parse_table(os.path.join(folder, skill_file)) if e.kind == "skill"),
                      None)
        if skills is None:
            raise TableError(f"{skill_file}: no skill enumeration")
        skill_position = {r["constant"]: i for i, r in enumerate(skills.rows)}
        member_position = {n: i for i, n in enumerate(self.names)}
        for bound in (first, last):
            if bound not in skill_position:
                raise TableError(f"{self.name}: from_skill bound {bound} is not a skill")
        self.skill_first = skill_position[first]
        self.skill_type = skills.name
        self.skill_theme = os.path.splitext(os.path.basename(skill_file))[0]
        count = skill_position[last] - self.skill_first + 1
        if count <= 0 or count > NO_INDEX:
            raise TableError(f"{self.name}: from_skill range {first}..{last} is empty")
        table = [NO_INDEX] * count
        path = os.path.join(folder, mapping_file)
        self.side_files = [os.path.join(folder, skill_file), path]
        with open(path, encoding="utf-8") as f:
            for lineno, raw in enumerate(f, 1):
                line = raw.rstrip("\n")
                if not line.strip() or line.startswith("#"):
                    continue
                where = f"{path}:{lineno}"
                cells = line.split("\t")
                if len(cells) != 2:
                    raise TableError(f"{where}: expected a skill and a member, tab-separated")
                skill, member = cells
                if skill not in skill_position:
                    raise TableError(f"{where}: unknown skill {skill}")
                if member not in member_position:
                    raise TableError(f"{where}: unknown {self.name} member {member}")
                slot = skill_position[skill] - self.skill_first
                if slot < 0 or slot >= count:
                    raise TableError(f"{where}: {skill} lies outside {first}..{last}")
                if table[slot] != NO_INDEX:
                    raise TableError(f"{where}: {skill} given twice")
                table[slot] = member_position[member]
        self.skill_table = table

    def _check_names(self, names):
        if len(set(names)) != len(names):
            raise TableError(f"{self.name}: duplicate name texts")
        lowered = [n.lower() for n in names]
        if len(set(lowered)) != len(lowered):
            raise TableError(f"{self.name}: two name texts differ only in case")
        for n in names:
            if not n or len(n) > MAX_NAME_LEN or not n.isascii():
                raise TableError(f"{self.name}: name text {n!r} must be 1 to {MAX_NAME_LEN} ASCII bytes")

    def _skill(self):
        e = self.e
        self.ids = [parse_int(r["id"], self.name) for r in e.rows]
        if self.ids != sorted(self.ids) or len(set(self.ids)) != len(self.ids):
            raise TableError(f"{self.name}: ids must rise strictly")
        if any(i <= 0 or i >= 1 << 32 for i in self.ids):
            raise TableError(f"{self.name}: id out of range")
        self.constants = [r["constant"] for r in e.rows]
        self._check_names(self.constants)
        self.idents = [check_ident(camel_case(c), self.name) for c in self.constants]
        self.icons = [parse_int(r["client_icon"], self.name) for r in e.rows]
        if any(i < 0 or i > NO_INDEX for i in self.icons):
            raise TableError(f"{self.name}: client icon out of range")
        self.platinum = [parse_int(r["platinum"], self.name) for r in e.rows]
        if any(p not in (0, 1) for p in self.platinum):
            raise TableError(f"{self.name}: platinum must be 0 or 1")


# ---------------------------------------------------------------------------
# Header

def emit_class(m):
    n = m.name
    out = []
    out.append(f"class {n} {{")
    out.append(" public:")
    out.append(f"  enum Member : {m.index_type} {{")
    out.append(wrap(m.idents))
    out.append("  };")
    out.append(f"  static constexpr std::size_t kCount = {m.count};")
    out.append("")
    out.append(f"  constexpr {n}(Member member) noexcept : member_(member) {{}}")
    out.append("  constexpr operator Member() const noexcept { return member_; }")
    out.append("  // The member's place in the declaration (0 to kCount - 1).")
    out.append("  [[nodiscard]] constexpr std::size_t index() const noexcept { return member_; }")
    out.append(f"  [[nodiscard]] static constexpr std::optional<{n}> from_index(std::size_t index) noexcept {{")
    out.append(f"    if (index < kCount) return {n}(static_cast<Member>(index));")
    out.append("    return std::nullopt;")
    out.append("  }")
    if m.e.kind == "skill":
        out.append("")
        out.append("  // Client icon of a skill that has none.")
        out.append(f"  static constexpr std::uint16_t kNoClientIcon = {NO_INDEX};")
        out.append("")
        out.append("  [[nodiscard]] std::uint32_t id() const noexcept;")
        out.append("  [[nodiscard]] std::string_view to_name() const noexcept;")
        out.append("  // The member index of a ClientEffectIcon member, or kNoClientIcon.")
        out.append("  [[nodiscard]] std::uint16_t client_icon() const noexcept;")
        out.append("  [[nodiscard]] bool is_platinium() const noexcept;")
        out.append("  // The CamelCase form of the constant name, as logs print a skill.")
        out.append("  [[nodiscard]] std::string_view debug_name() const noexcept;")
        out.append("  // Errors: \"unknown skill with id {id}\" / \"unknown skill with name {name}\".")
        out.append(f"  [[nodiscard]] static EnumResult<{n}> try_from_value(std::uint32_t id);")
        out.append(f"  [[nodiscard]] static EnumResult<{n}> from_id(std::uint32_t id);")
        out.append(f"  [[nodiscard]] static EnumResult<{n}> from_name(std::string_view name);")
    else:
        if m.has_number:
            out.append("")
            vt = "std::optional<std::uint64_t>" if m.value_optional else "std::uint64_t"
            if m.value_optional:
                out.append("  // Empty for the member that no number converts to.")
            out.append(f"  [[nodiscard]] {vt} value() const noexcept;")
            out.append(f"  [[nodiscard]] static EnumResult<{n}> try_from_value(std::uint64_t value);")
            out.append(f"  [[nodiscard]] static EnumResult<{n}> from_value(std::uint64_t value);")
        if m.has_name:
            out.append("")
            out.append("  [[nodiscard]] std::string_view as_str() const noexcept;")
            out.append(f"  [[nodiscard]] static EnumResult<{n}> try_from_string(std::string_view text);")
            out.append(f"  [[nodiscard]] static EnumResult<{n}> from_string(std::string_view text);")
            out.append(f"  [[nodiscard]] static EnumResult<{n}> try_from_string_ignore_case(std::string_view text);")
            out.append(f"  [[nodiscard]] static EnumResult<{n}> from_string_ignore_case(std::string_view text);")
        if m.mask_bits:
            mt = f"std::uint{m.mask_bits}_t"
            out.append("")
            out.append("  // Exact mask match: no bit test, a union of members' bits finds nothing")
            out.append("  // unless a member has exactly that mask.")
            out.append(f"  [[nodiscard]] static EnumResult<{n}> try_from_flag({mt} flag);")
            out.append(f"  [[nodiscard]] static EnumResult<{n}> from_flag({mt} flag);")
        if m.has_display:
            out.append("")
            out.append("  // The text the display and debug forms write.")
            out.append("  [[nodiscard]] std::string_view display_text() const noexcept;")
        if m.texts:
            out.append("")
            out.append("  // The member's texts of the table's columns of those names.")
            for column in m.texts:
                out.append(f"  [[nodiscard]] std::string_view {column}() const noexcept;")
    for feature in m.e.features:
        out.append("")
        out.extend(FEATURE_DECLS[feature](m))
    out.append("")
    out.append(" private:")
    out.append("  Member member_;")
    out.append("};")
    return out


def feature_from_mask(m):
    return [
        "  // The class of a class mask: one base-class bit, optionally with one branch",
        "  // bit (0x100, 0x200) and one group bit (0x1000, 0x2000, 0x4000); `male`",
        "  // chooses between the two classes some masks stand for. Any other mask: none.",
        f"  [[nodiscard]] static std::optional<{m.name}> from_mask(std::uint64_t mask, bool male) noexcept;",
    ]


def feature_flag_from_job_name(m):
    return [
        "  // The union of the equip-class masks a job class belongs to (0 for none).",
        "  [[nodiscard]] static std::uint64_t flag_from_job_name(JobName job) noexcept;",
    ]


def feature_lenient_from_string(m):
    return [
        "  // Never refuses: the exact spellings of the item-type table, where positions",
        "  // 11 and 12 read \"Delayconsume\" and \"Shadowgear\"; any other text gives",
        "  // Unknown.",
        f"  [[nodiscard]] static {m.name} from_string_lenient(std::string_view text) noexcept;",
    ]


def feature_variant_names(m):
    return [
        "  // The variant name (the constant name in CamelCase), which the debug form",
        "  // writes.",
        "  [[nodiscard]] std::string_view debug_name() const noexcept;",
    ]


def feature_from_skill(m):
    return [
        f"  // The member a skill names, or none (also for every skill outside the",
        f"  // table's range).",
        f"  [[nodiscard]] static std::optional<{m.name}> from_skill({m.skill_type} skill) noexcept;",
    ]


FEATURE_DECLS = {
    "variant_names": feature_variant_names,
    "from_skill": feature_from_skill,
    "from_mask": feature_from_mask,
    "flag_from_job_name": feature_flag_from_job_name,
    "lenient_from_string": feature_lenient_from_string,
}


def emit_header(theme, models, table_name):
    out = []
    out.append(f"// Generated from lib/models/data/{table_name} by tools/gen_enums.py: edit the table,")
    out.append("// not this file.")
    out.append("//")
    names = ", ".join(m.name for m in models)
    out.append(f"// Owns the enumeration{'s' if len(models) > 1 else ''} {names}: members in declaration")
    out.append("// order (the position is part of the contract) with their fixed numbers, masks")
    out.append("// and texts. Fixed data: any thread may call everything without a lock.")
    out.append("// Failure: conversions return EnumResult; the try_ forms return the refusal")
    out.append("// text, the plain forms return the same after logging it at error level.")
    out.append("#pragma once")
    out.append("")
    out.append("#include <kelvanor/models/enums/enum_support.hpp>")
    out.append("")
    out.append("#include <cstddef>")
    out.append("#include <cstdint>")
    out.append("#include <functional>")
    out.append("#include <optional>")
    out.append("#include <string>")
    out.append("#include <string_view>")
    out.append("")
    for m in models:
        ns = "kelvanor::models::enums" + (f"::{m.e.namespace}" if m.e.namespace else "")
        out.append(f"namespace {ns} {{")
        out.append("")
        if "from_skill" in m.e.features:
            out.append(f"class {m.skill_type};")
            out.append("")
        out.extend(emit_class(m))
        if m.e.kind != "skill" and m.has_display:
            out.append("")
            out.append(f"[[nodiscard]] inline std::string to_string({m.name} member) {{")
            out.append("  return std::string(member.display_text());")
            out.append("}")
        out.append("")
        out.append(f"}}  // namespace {ns}")
        out.append("")
        out.append("template <>")
        out.append(f"struct std::hash<{m.qualified}> {{")
        out.append(f"  std::size_t operator()({m.qualified} member) const noexcept {{ return member.index(); }}")
        out.append("};")
        out.append("")
        if m.e.kind == "skill" or "variant_names" in m.e.features:
            text_fn = "debug_name"
        else:
            text_fn = "display_text" if m.has_display else None
        if text_fn:
            out.append("// Writes the text alone: width, fill, alignment and precision are ignored.")
            out.append("template <>")
            out.append(f"struct fmt::formatter<{m.qualified}>")
            out.append("    : kelvanor::models::enums::TextOnlyFormatter {")
            out.append("  template <class Context>")
            out.append(f"  auto format({m.qualified} member, Context& ctx) const {{")
            out.append(f"    return write_text(member.{text_fn}(), ctx);")
            out.append("  }")
            out.append("};")
            out.append("")
    return "\n".join(out).rstrip("\n") + "\n"


# ---------------------------------------------------------------------------
# Source

def emit_number_tables(values, prefix="k"):
    pairs = sorted((v, i) for i, v in enumerate(values) if v is not None)
    segments, slots = segments_of(pairs)
    out = []
    out.append(f"constexpr detail::NumberSegment {prefix}Segments[] = {{")
    out.append(wrap([f"{{{f}u, {c}u, {o}u}}" for f, c, o in segments]))
    out.append("};")
    out.append(f"constexpr std::uint16_t {prefix}Slots[] = {{")
    out.append(wrap([str(s) for s in slots]))
    out.append("};")
    out.append(f"constexpr detail::NumberIndex {prefix}NumberIndex{{{prefix}Segments, {prefix}Slots}};")
    return out


def emit_plain_source(m):
    n = m.name
    q = f"{m.ns_prefix}{n}"
    t = m.tag
    out = []
    out.append(f"namespace {t} {{")
    out.append(f"constexpr std::string_view kType = {cpp_string(n)};")
    if m.has_number:
        vals = [0 if v is None else v for v in m.values]
        out.append("constexpr std::uint64_t kValues[] = {")
        out.append(wrap([f"{v}u" for v in vals]))
        out.append("};")
        if m.value_optional:
            out.append("constexpr bool kHasValue[] = {")
            out.append(wrap(["false" if v is None else "true" for v in m.values]))
            out.append("};")
        out.extend(emit_number_tables(m.values))
    if m.has_name:
        out.append("constexpr std::string_view kNames[] = {")
        out.append(wrap([cpp_string(s) for s in m.names]))
        out.append("};")
        out.append("constexpr detail::NameEntry kByName[] = {")
        out.append(name_entries(m.names))
        out.append("};")
        out.append("constexpr detail::NameEntry kByLowerName[] = {")
        out.append(name_entries([s.lower() for s in m.names]))
        out.append("};")
        out.append(f"constexpr std::size_t kMaxNameLength = {max(len(s) for s in m.names)};")
    if m.mask_bits:
        pairs = sorted((v, i) for i, v in enumerate(m.masks) if v is not None)
        out.append("constexpr detail::MaskEntry kByMask[] = {")
        out.append(wrap([f"{{{v}u, {i}}}" for v, i in pairs]))
        out.append("};")
    if m.has_display:
        out.append("constexpr std::string_view kDisplay[] = {")
        out.append(wrap([cpp_string(s) for s in m.displays]))
        out.append("};")
    for column, texts in m.texts.items():
        out.append(f"constexpr std::string_view kText_{column}[] = {{")
        out.append(wrap([cpp_string(s) for s in texts]))
        out.append("};")
    if "variant_names" in m.e.features:
        out.append("constexpr std::string_view kDebugNames[] = {")
        out.append(wrap([cpp_string(s) for s in m.variants]))
        out.append("};")
    if "from_skill" in m.e.features:
        out.append(f"constexpr std::uint16_t kSkillFirst = {m.skill_first};")
        out.append(f"// The member of each skill from position kSkillFirst on; {NO_INDEX} for none.")
        out.append(f"constexpr std::uint16_t kFromSkill[{len(m.skill_table)}] = {{")
        out.append(wrap([str(v) for v in m.skill_table]))
        out.append("};")
    out.append(f"}}  // namespace {t}")
    out.append("")
    defs = []
    if m.has_number:
        if m.value_optional:
            defs.append(f"std::optional<std::uint64_t> {q}::value() const noexcept {{")
            defs.append(f"  if (!{t}::kHasValue[member_]) return std::nullopt;")
            defs.append(f"  return {t}::kValues[member_];")
            defs.append("}")
        else:
            defs.append(f"std::uint64_t {q}::value() const noexcept {{ return {t}::kValues[member_]; }}")
        defs.append(f"EnumResult<{q}> {q}::try_from_value(std::uint64_t value) {{")
        defs.append(f"  return detail::make_result<{q}>(detail::find_number({t}::kNumberIndex, value), {t}::kType, value);")
        defs.append("}")
        defs.append(f"EnumResult<{q}> {q}::from_value(std::uint64_t value) {{")
        defs.append("  return detail::logged(try_from_value(value), kLogTarget);")
        defs.append("}")
    if m.has_name:
        defs.append(f"std::string_view {q}::as_str() const noexcept {{ return {t}::kNames[member_]; }}")
        defs.append(f"EnumResult<{q}> {q}::try_from_string(std::string_view text) {{")
        defs.append(f"  return detail::make_result<{q}>(detail::find_name({t}::kByName, text), {t}::kType, text);")
        defs.append("}")
        defs.append(f"EnumResult<{q}> {q}::from_string(std::string_view text) {{")
        defs.append("  return detail::logged(try_from_string(text), kLogTarget);")
        defs.append("}")
        defs.append(f"EnumResult<{q}> {q}::try_from_string_ignore_case(std::string_view text) {{")
        defs.append(f"  return detail::make_result<{q}>(")
        defs.append(f"      detail::find_name_ignore_case({t}::kByLowerName, {t}::kMaxNameLength, text), {t}::kType, text);")
        defs.append("}")
        defs.append(f"EnumResult<{q}> {q}::from_string_ignore_case(std::string_view text) {{")
        defs.append("  return detail::logged(try_from_string_ignore_case(text), kLogTarget);")
        defs.append("}")
    if m.mask_bits:
        mt = f"std::uint{m.mask_bits}_t"
        defs.append(f"EnumResult<{q}> {q}::try_from_flag({mt} flag) {{")
        defs.append(f"  return detail::make_result<{q}>(detail::find_mask({t}::kByMask, flag), {t}::kType, flag);")
        defs.append("}")
        defs.append(f"EnumResult<{q}> {q}::from_flag({mt} flag) {{")
        defs.append("  return detail::logged(try_from_flag(flag), kLogTarget);")
        defs.append("}")
    if m.has_display:
        defs.append(f"std::string_view {q}::display_text() const noexcept {{ return {t}::kDisplay[member_]; }}")
    for column in m.texts:
        defs.append(f"std::string_view {q}::{column}() const noexcept {{ return {t}::kText_{column}[member_]; }}")
    if "variant_names" in m.e.features:
        defs.append(f"std::string_view {q}::debug_name() const noexcept {{ return {t}::kDebugNames[member_]; }}")
    if "from_skill" in m.e.features:
        defs.append(f"std::optional<{q}> {q}::from_skill({m.skill_type} skill) noexcept {{")
        defs.append("  // Skills before the first wrap around to large numbers and fall out with")
        defs.append("  // those after the last.")
        defs.append(f"  const auto slot = static_cast<std::uint16_t>(skill.index() - {t}::kSkillFirst);")
        defs.append(f"  if (slot >= std::size({t}::kFromSkill) || {t}::kFromSkill[slot] == detail::kNoMember) {{")
        defs.append("    return std::nullopt;")
        defs.append("  }")
        defs.append(f"  return {q}(static_cast<Member>({t}::kFromSkill[slot]));")
        defs.append("}")
    return out, defs


def emit_skill_source(m):
    q = m.name
    t = m.tag
    out = []
    out.append(f"namespace {t} {{")
    out.append("constexpr std::uint32_t kIds[] = {")
    out.append(wrap([f"{v}u" for v in m.ids]))
    out.append("};")
    out.extend(emit_number_tables(m.ids))
    out.append("constexpr std::string_view kConstants[] = {")
    out.append(wrap([cpp_string(s) for s in m.constants]))
    out.append("};")
    out.append("constexpr detail::NameEntry kByConstant[] = {")
    out.append(name_entries(m.constants))
    out.append("};")
    out.append("constexpr std::string_view kDebugNames[] = {")
    out.append(wrap([cpp_string(s) for s in m.idents]))
    out.append("};")
    out.append("constexpr std::uint16_t kClientIcons[] = {")
    out.append(wrap([str(v) for v in m.icons]))
    out.append("};")
    out.append("constexpr bool kPlatinum[] = {")
    out.append(wrap(["true" if v else "false" for v in m.platinum]))
    out.append("};")
    out.append(f"}}  // namespace {t}")
    out.append("")
    defs = [
        f"std::uint32_t {q}::id() const noexcept {{ return {t}::kIds[member_]; }}",
        f"std::string_view {q}::to_name() const noexcept {{ return {t}::kConstants[member_]; }}",
        f"std::uint16_t {q}::client_icon() const noexcept {{ return {t}::kClientIcons[member_]; }}",
        f"bool {q}::is_platinium() const noexcept {{ return {t}::kPlatinum[member_]; }}",
        f"std::string_view {q}::debug_name() const noexcept {{ return {t}::kDebugNames[member_]; }}",
        f"EnumResult<{q}> {q}::try_from_value(std::uint32_t id) {{",
        f"  if (auto index = detail::find_number({t}::kNumberIndex, id)) return {q}(static_cast<Member>(*index));",
        "  return tl::make_unexpected(fmt::format(\"unknown skill with id {}\", id));",
        "}",
        f"EnumResult<{q}> {q}::from_id(std::uint32_t id) {{",
        "  return detail::logged(try_from_value(id), kLogTarget);",
        "}",
        f"EnumResult<{q}> {q}::from_name(std::string_view name) {{",
        f"  if (auto index = detail::find_name({t}::kByConstant, name)) return {q}(static_cast<Member>(*index));",
        "  return detail::logged(",
        f"      EnumResult<{q}>(tl::make_unexpected(fmt::format(\"unknown skill with name {{}}\", name))),",
        "      kLogTarget);",
        "}",
    ]
    return out, defs


def emit_source(theme, models, table_name):
    out = []
    out.append(f"// Generated from lib/models/data/{table_name} by tools/gen_enums.py: edit the table,")
    out.append("// not this file.")
    out.append(f"#include <kelvanor/models/enums/{theme}.hpp>")
    for m in models:
        if "from_skill" in m.e.features:
            out.append(f"#include <kelvanor/models/enums/{m.skill_theme}.hpp>")
    out.append("")
    out.append("#include \"enums/lookup.hpp\"")
    out.append("")
    out.append("#include <iterator>")
    out.append("")
    out.append("namespace kelvanor::models::enums {")
    out.append("")
    out.append("namespace {")
    out.append(f"constexpr std::string_view kLogTarget = \"kelvanor_models::enums::{theme}\";")
    out.append("")
    all_defs = []
    for m in models:
        tables, defs = (emit_skill_source if m.e.kind == "skill" else emit_plain_source)(m)
        out.extend(tables)
        all_defs.extend(defs)
        all_defs.append("")
    out.append("}  // namespace")
    out.append("")
    out.extend(all_defs)
    out.append("}  // namespace kelvanor::models::enums")
    # Named for its theme: the check build compiles several of these sources
    # as one unit, where a shared local name would clash.
    log_target = f"k{camel_case(theme)}LogTarget"
    return "\n".join(out).replace("kLogTarget", log_target) + "\n"


def write_if_changed(path, text):
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    except FileNotFoundError:
        pass
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--table", required=True)
    parser.add_argument("--theme", required=True)
    parser.add_argument("--header", required=True)
    parser.add_argument("--source", required=True)
    args = parser.parse_args()
    try:
        enums = parse_table(args.table)
        models = [Model(e, args.theme) for e in enums]
        for m in models:
            for feature in m.e.features:
                if feature not in FEATURE_DECLS:
                    raise TableError(f"{m.name}: unknown feature {feature}")
        table_name = os.path.basename(args.table)
        header = emit_header(args.theme, models, table_name)
        source = emit_source(args.theme, models, table_name)
    except TableError as err:
        print(f"gen_enums: {err}", file=sys.stderr)
        return 1
    for path, text in ((args.header, header), (args.source, source)):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        write_if_changed(path, text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
