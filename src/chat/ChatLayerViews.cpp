#include "chat/ChatLayerViews.h"

#include "chat/CChatEdit.h"
#include "chat/CColorPicker.h"
#include "chat/CMessageCtrl.h"
#include "chat/CSendEdit.h"
#include "kit/Sprite.h"
#include "kit/Trace.h"
#include "table/CGameCtrl.h"
#include "table/TableViewCtrl.h"

#include <string>

void ChatLayerViews::AddChat() {
    if (added) return;
    added = true;
    const std::shared_ptr<kit::DisplayObject> views[] = {historyField_, input_, history_, picker_};
    for (const auto& v : views)
        if (v) layer_.addChild(v);
}

void ChatLayerViews::RemoveChat() {
    if (!added) return;
    added = false;
    const std::shared_ptr<kit::DisplayObject> views[] = {historyField_, input_, history_, picker_};
    for (const auto& v : views)
        if (v && v->parent() == &layer_) layer_.removeChild(v);
}

void ChatLayerViews::UpdateChildChatInLobby(bool lobby) {
    inLobby = lobby;
    const bool overlay = historyField_ && historyField_->bOverlay;
    // The line keeps the shared controller's name: it is the operation the run's watchers know.
    KIT_TRACE("CCommonCtrl", "UpdateChildChatInLobby",
              std::string(lobby ? "lobby" : "table") + ", bOverlay: " + (overlay ? "true" : "false"));
    // Only a history drawn over the table moves with the player; a side panel stays put.
    if (!overlay) return;
    const std::shared_ptr<kit::DisplayObject> views[] = {historyField_, input_, history_};
    auto detach = [&](kit::DisplayObjectContainer* from) {
        for (const auto& v : views)
            if (v && from && v->parent() == from) from->removeChild(v);
    };
    kit::Sprite* table = game_ && game_->tableView ? game_->tableView->display() : nullptr;
    if (lobby) {
        if (onLayer) return;
        if (onTableView) {
            detach(table);
            onTableView = false;
        }
        for (const auto& v : views)
            if (v) layer_.addChild(v);
        if (picker_ && picker_->parent() == &layer_) layer_.addChild(picker_);  // back on top
        onLayer = true;
    } else {
        if (onTableView || !table) return;
        if (onLayer) {
            detach(&layer_);
            onLayer = false;
        }
        // Top of the table view: the history, then the input line, the history field topmost.
        if (history_) table->addChild(history_);
        if (input_) table->addChild(input_);
        if (historyField_) table->addChild(historyField_);
        onTableView = true;
    }
}
