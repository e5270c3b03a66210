#include "ui/questions.hpp"

#include "ui/window_objects.hpp"

#include <array>

namespace kelvanor::client_core::ui::questions {

namespace {

Windows& win(App& app) { return app.world.windows; }

// An amount or text prompt a window keeps as an optional member, or a
// transient dialog held in an optional slot of the window set.
template <auto Member>
constexpr Question optional_row(std::string_view what) {
  return {what, [](App& a) { return (win(a).objects().*Member).has_value(); },
          [](App& a) { (win(a).objects().*Member).reset(); }};
}

template <auto Window, auto Prompt>
constexpr Question prompt_row(std::string_view what) {
  return {what, [](App& a) { return ((win(a).objects().*Window).*Prompt).has_value(); },
          [](App& a) { ((win(a).objects().*Window).*Prompt).reset(); }};
}

using Objects = WindowObjects;
namespace game = ui_component::game;

const auto kQuestions = std::to_array<Question>({
    // Its answer, armed beside the dialog, goes with it.
    {"the yes-or-no question", [](App& a) { return win(a).confirm_dialog.state.has_value(); },
     [](App& a) { a.game.game_state.drop_confirm(win(a)); }},
    {"the system menu's confirmation", [](App& a) { return win(a).system_menu.asks(); },
     [](App& a) { win(a).system_menu.drop_question(); }},
    {"the NPC's conversation", [](App& a) { return win(a).npc_dialog.is_showing(); },
     [](App& a) {
       auto& w = win(a);
       w.npc_dialog.data.close();
       w.npc_dialog.number_prompt.reset();
     }},
    {"the NPC's shop", [](App& a) { return win(a).npc_shop.is_open(); },
     [](App& a) { win(a).npc_shop.close(); }},
    {"the storage password", [](App& a) { return win(a).storage_password.open; },
     [](App& a) { win(a).storage_password.close(); }},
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
    {"the warp destinations", [](App& a) { return win(a).warp_list.open_; },
     [](App& a) {
       auto& w = win(a);
       w.warp_list.open_ = false;
       w.warp_list.destinations.clear();
     }},
    {"the item-list choice", [](App& a) { return win(a).item_list_selection.open_; },
     [](App& a) { win(a).item_list_selection.close(); }},
    {"the cart choice", [](App& a) { return win(a).cart_select.open; },
     [](App& a) { win(a).cart_select.open = false; }},
    {"the items to make", [](App& a) { return win(a).make_item.open_; },
     [](App& a) { win(a).make_item.drop_offer(); }},
    {"the amount bought from a shop", [](App& a) { return win(a).vending_shop.prompt.has_value(); },
     [](App& a) {
       auto& w = win(a);
       w.vending_shop.prompt.reset();
       w.vending_shop.pending_row.reset();
     }},
});

}  // namespace

std::span<const Question> all() { return kQuestions; }

void close_all(App& app) {
  for (const auto& question : all()) {
    if (question.open(app)) question.close(app);
  }
}

}  // namespace kelvanor::client_core::ui::questions
