#include "ui/questions.hpp"

#include "ui/window_objects.hpp"

#include <array>

namespace kelvanor::client_core::ui::questions {

namespace {

// An amount or text prompt a window keeps as an optional member, or a
// transient dialog held in an optional slot of the window set.
template <auto Member>
constexpr Question optional_row(std::string_view what) {
  return {what, [](Windows& w) { return (w.objects().*Member).has_value(); },
          [](Windows& w) { (w.objects().*Member).reset(); }};
}

template <auto Window, auto Prompt>
constexpr Question prompt_row(std::string_view what) {
  return {what, [](Windows& w) { return ((w.objects().*Window).*Prompt).has_value(); },
          [](Windows& w) { ((w.objects().*Window).*Prompt).reset(); }};
}

using Objects = WindowObjects;
namespace game = ui_component::game;

const auto kQuestions = std::to_array<Question>({
    {"the yes-or-no question", [](Windows& w) { return w.confirm_dialog.state.has_value(); },
     [](Windows& w) { w.confirm_dialog.dismiss(); }},
    {"the system menu's confirmation", [](Windows& w) { return w.system_menu.asks(); },
     [](Windows& w) { w.system_menu.drop_question(); }},
    {"the NPC's conversation", [](Windows& w) { return w.npc_dialog.is_showing(); },
     [](Windows& w) {
       w.npc_dialog.data.close();
       w.npc_dialog.number_prompt.reset();
     }},
    {"the NPC's shop", [](Windows& w) { return w.npc_shop.is_open(); },
     [](Windows& w) { w.npc_shop.close(); }},
    {"the storage password", [](Windows& w) { return w.storage_password.open; },
     [](Windows& w) { w.storage_password.close(); }},
    optional_row<&Objects::drop_quantity>("the amount to drop"),
    optional_row<&Objects::guild_expel>("the guild expulsion"),
    optional_row<&Objects::card_insert>("the item a card goes into"),
    optional_row<&Objects::skill_talkbox>("the ground skill's text"),
    prompt_row<&Objects::inventory, &game::InventoryWindow::qty_dialog>(
        "the amount taken from the cart"),
    prompt_row<&Objects::cart, &game::CartWindow::qty_dialog>("the cart's amount"),
    prompt_row<&Objects::storage, &game::StorageWindow::qty_dialog>("the storage's amount"),
    prompt_row<&Objects::mailbox, &game::MailboxWindow::amount_prompt>("the mail's amount"),
    prompt_row<&Objects::trade, &game::TradeWindow::quantity_prompt>("the trade's amount"),
    // The choices a server offers: made after a move, they would reach a
    // server that never offered them.
    {"the warp destinations", [](Windows& w) { return w.warp_list.open_; },
     [](Windows& w) {
       w.warp_list.open_ = false;
       w.warp_list.destinations.clear();
     }},
    {"the item-list choice", [](Windows& w) { return w.item_list_selection.open_; },
     [](Windows& w) { w.item_list_selection.close(); }},
    {"the cart choice", [](Windows& w) { return w.cart_select.open; },
     [](Windows& w) { w.cart_select.open = false; }},
    {"the items to make", [](Windows& w) { return w.make_item.open_; },
     [](Windows& w) { w.make_item.drop_offer(); }},
    {"the amount bought from a shop", [](Windows& w) { return w.vending_shop.prompt.has_value(); },
     [](Windows& w) {
       w.vending_shop.prompt.reset();
       w.vending_shop.pending_row.reset();
     }},
});

}  // namespace

std::span<const Question> all() { return kQuestions; }

void close_all(Windows& windows) {
  for (const auto& question : all()) {
    if (question.open(windows)) question.close(windows);
  }
}

}  // namespace kelvanor::client_core::ui::questions
