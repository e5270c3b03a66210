#include <kelvanor/game/char_name.hpp>
#include <kelvanor/game/data_table/data_tables.hpp>
#include <kelvanor/game/display_name.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace kelvanor::game::display_name {
namespace {

constexpr std::string_view kNameless = "Nameless";
constexpr std::uint16_t kPlaceholderMessage = 581;

std::string colour_code(int red, int green, int blue) {
  return fmt::format("^{:02X}{:02X}{:02X}", red, green, blue);
}

int colour_byte(float value) {
  // NaN counts as 0; halves round away from zero.
  const float clamped = value > 0 ? std::min(value, 1.0f) : 0.0f;
  return static_cast<int>(std::round(clamped * 255.0f));
}

std::string_view strength_text(std::uint8_t strength) {
  switch (strength) {
    case 5:
      return "Very Strong ";
    case 10:
      return "Very Very Strong ";
    case 15:
      return "Very Very Very Strong ";
    default:
      return {};
  }
}

std::string_view possessive(std::uint8_t element) {
  constexpr std::string_view kTexts[] = {"'s ", "'s Ice ", "'s Earth ", "'s Fire ", "'s Wind "};
  return element < std::size(kTexts) ? kTexts[element] : std::string_view{};
}

std::string_view repetition(int count) {
  switch (count) {
    case 2:
      return "Double ";
    case 3:
      return "Triple ";
    case 4:
      return "Quadruple ";
    default:
      return {};
  }
}

std::string join(const std::vector<std::string>& texts) {
  std::string out;
  for (const auto& text : texts) {
    if (!out.empty()) out += ' ';
    out += text;
  }
  return out;
}

}  // namespace

std::string format_display_name(const Item& item, const data_table::ItemSlotCountTable* slots,
                                const data_table::CardNameTable* cards, const CharNameCache& names,
                                const std::optional<ColourForm>& colour) {
  if (!item.identified) return item.name;
  const unsigned slot_count = slots ? slots->get_slot_count(item.item_id) : 0;
  std::string out;
  if (item.refine != 0) out += fmt::format("+{} ", item.refine);

  if (item.is_named_item()) {
    const bool forged = item.cards[0] == 255;
    const auto element = forged ? static_cast<std::uint8_t>(item.cards[1] & 0xFF) : 0;
    if (forged) out += strength_text(static_cast<std::uint8_t>(item.cards[1] >> 8));
    const auto producer = names.get(item.producer_id());
    if (!colour) {
      if (producer) out += *producer;
    } else {
      if (producer) {
        out += colour_code(0x40, 0x40, 0xE0);
        out += *producer;
      } else {
        out += colour_code(0xE0, 0x40, 0x40);
        out += colour->placeholder;
      }
      out += colour_code(colour_byte(colour->base.red), colour_byte(colour->base.green),
                         colour_byte(colour->base.blue));
    }
    out += possessive(element);
    out += item.name;
    return out;
  }

  // Distinct cards in slot order with how often each occurs.
  std::vector<std::pair<std::uint16_t, int>> counted;
  for (const auto card : item.cards) {
    if (card == 0) continue;
    const auto found = std::find_if(counted.begin(), counted.end(),
                                    [card](const auto& entry) { return entry.first == card; });
    if (found == counted.end()) {
      counted.emplace_back(card, 1);
    } else {
      ++found->second;
    }
  }
  std::vector<std::string> prefixes;
  std::vector<std::string> postfixes;
  if (cards) {
    for (const auto& [card, count] : counted) {
      const auto card_name = cards->get_card_name(card);
      if (!card_name) continue;
      std::string text(repetition(count));
      text += *card_name;
      (cards->is_postfix(card) ? postfixes : prefixes).push_back(std::move(text));
    }
  }
  if (!prefixes.empty()) out += join(prefixes) + ' ';
  out += item.name;
  if (!postfixes.empty()) out += ' ' + join(postfixes);
  if (slot_count != 0) out += fmt::format(" [{}]", slot_count);
  return out;
}

std::string format_equipment_display_name(const Item& item,
                                          const data_table::ItemSlotCountTable* slots,
                                          const data_table::CardNameTable* cards,
                                          const CharNameCache& names) {
  return format_display_name(item, slots, cards, names, std::nullopt);
}

std::string format_equipment_display_name_colored(const Item& item,
                                                  const data_table::DataTables* tables,
                                                  const CharNameCache& names, Colour base) {
  std::string placeholder(kNameless);
  if (tables && tables->messages.texts.size() > kPlaceholderMessage &&
      !tables->messages.texts[kPlaceholderMessage].empty()) {
    placeholder = tables->messages.texts[kPlaceholderMessage];
  }
  return format_display_name(item, tables ? &tables->item_slot_counts : nullptr,
                             tables ? &tables->card_names : nullptr, names,
                             ColourForm{std::move(placeholder), base});
}

}  // namespace kelvanor::game::display_name
