#include <kelvanor/client_core/ui/registry.hpp>
#include <kelvanor/client_core/ui/windows.hpp>
#include "ui/window_objects.hpp"

#include <memory>
#include <utility>

namespace kelvanor::client_core::ui {

Windows::Windows()
    : objects_(std::make_unique<WindowObjects>()),
      chat(objects_->chat),
      inventory(objects_->inventory),
      equipment(objects_->equipment),
      skill_tree(objects_->skill_tree),
      storage_password(objects_->storage_password),
      trade(objects_->trade),
      world_map(objects_->world_map),
      map_missing(objects_->map_missing),
      status(objects_->status),
      basic_info(objects_->basic_info),
      shortcut_list(objects_->shortcut_list),
      emotion(objects_->emotion),
      quest(objects_->quest),
      cart(objects_->cart),
      guild(objects_->guild),
      chat_room_create(objects_->chat_room_create),
      party_friends(objects_->party_friends),
      homunculus(objects_->homunculus),
      mercenary(objects_->mercenary),
      pet(objects_->pet),
      sound_options(objects_->sound_options),
      graphic_options(objects_->graphic_options),
      minimap(objects_->minimap),
      confirm_dialog(objects_->confirm_dialog),
      context_menu(objects_->context_menu),
      hotkey_bar(objects_->hotkey_bar),
      cart_select(objects_->cart_select),
      no_item_amount_question(objects_->no_item_amount_question),
      npc_dialog(objects_->npc_dialog),
      npc_shop(objects_->npc_shop),
      skill_talkbox(objects_->skill_talkbox),
      hotkey_config(objects_->hotkey_config),
      storage(objects_->storage),
      mailbox(objects_->mailbox),
      read_mail(objects_->read_mail),
      make_item(objects_->make_item),
      vending_shop(objects_->vending_shop),
      vending_setup(objects_->vending_setup),
      my_shop(objects_->my_shop),
      party_helper(objects_->party_helper),
      emblem_picker(objects_->emblem_picker),
      homun_skill(objects_->homun_skill),
      mercenary_skill(objects_->mercenary_skill),
      book(objects_->book),
      monster_info(objects_->monster_info),
      companion_ai_config(objects_->companion_ai_config),
      chat_room_member(objects_->chat_room_member),
      quest_detail(objects_->quest_detail),
      warp_list(objects_->warp_list),
      item_list_selection(objects_->item_list_selection),
      item_info(objects_->item_info),
      item_pickup(objects_->item_pickup),
      level_up(objects_->level_up),
      hotkey_bar_window(objects_->hotkey_bar_window),
      status_icon_bar(objects_->status_icon_bar),
      system_menu(objects_->system_menu),
      drop_quantity(objects_->drop_quantity),
      guild_expel(objects_->guild_expel),
      card_insert(objects_->card_insert),
      escape(objects_->escape),
      drop_quantity_textures(objects_->drop_quantity_textures),
      card_insert_textures(objects_->card_insert_textures),
      overlay_time(objects_->overlay_time) {}

Windows::~Windows() = default;

Windows& Windows::operator=(Windows&& other) noexcept {
  *objects_ = std::move(*other.objects_);
  return *this;
}

ui_component::InGameWindow* Windows::registry_window(std::uint32_t id) {
  const auto accessor = registry_lookup(id);
  return accessor == nullptr ? nullptr : accessor(*this);
}

}  // namespace kelvanor::client_core::ui
