/*
 * Arranges the chat's widgets for the lobby and takes them out of it again. Lay works from the
 * widgets that others depend on to those that depend on them, then reports the history field's box
 * to the caller; Leave hands back the input line's box and empties the history. The remaining
 * calls pass single events to the layer's views, the history, the conversations or the friends
 * bar. The widgets are read from the shared context at the time of the call.
 */
#include "chat/ChatInLobby.h"

#include "chat/CChatEdit.h"
#include "chat/CChatLog.h"
#include "chat/ChatLayerViews.h"
#include "chat/CColorPicker.h"
#include "chat/CFriendsList.h"
#include "chat/CIMCtrl.h"
#include "chat/CMessageCtrl.h"
#include "chat/CSendEdit.h"
#include "chat/ChatContext.h"
#include "base/Geometry.h"
#include "comms/Shell.h"
#include "comms/Users.h"
#include "kit/Geom.h"
#include "kit/Trace.h"

#include <string>
#include <vector>

double ChatInLobby::BarHeight() const { return CIMCtrl::BarHeight(ctx_.geometry.gameScaleY); }

bool ChatInLobby::Lay(double stageHeight, kit::Rectangle& historyBox, double& scrollBarColumn) {
    const ChatObjects& c = ctx_.objects;
    // Set before the bar is placed, as its y below is the stage height less this value: a stage of
    // 800 with a bar of 30 gives 770.
    if (c.conversations) c.conversations->m_barHeight = BarHeight();
    // Drawn at the scale the window had when the picker was made, or last at a table: first,
    // as the input line ends where its button starts.
    if (c.picker) c.picker->FollowScale();
    if (c.historyField()) {
        // The field is laid out before the input line, which takes its position and width from it.
        c.historyField()->SetOverlay(false);
        c.historyField()->Resize();
    }
    if (c.input()) c.input()->Resize();
    if (c.history && c.historyField()) {
        // The width passed includes the scroll bar's column: a field 400 wide with a column of 20
        // gives 420.
        c.history->Init(c.historyField()->width() + c.historyField()->ScrollBarColumn(), c.historyField()->y());
        // The lines take the present scale's size, and the bar the history's new place.
        c.history->Refresh();
    }
    if (c.conversations) {
        c.conversations->setX(0);
        c.conversations->setY(stageHeight - c.conversations->m_barHeight);
        c.conversations->Resize();
    }
    if (c.picker && c.input()) {
        c.picker->setVisible(true);
        c.picker->setX(c.input()->x() + c.input()->width());
        c.picker->setY(c.input()->y());
    }
    // The other widgets have been placed by now; on false the two output values are left
    // untouched.
    if (!c.historyField()) return false;
    const CChatEdit& field = *c.historyField();
    historyBox = kit::Rectangle{field.x(), field.y(), field.width(), field.height()};
    scrollBarColumn = field.ScrollBarColumn();
    return true;
}

double ChatInLobby::HistoryWidth() const { return ctx_.objects.historyField() ? ctx_.objects.historyField()->width() : 0; }

bool ChatInLobby::Leave(kit::Rectangle& lineBox) {
    const ChatObjects& c = ctx_.objects;
    // Without an input line lineBox keeps the caller's value, but the other steps of leaving still
    // run.
    if (c.input()) lineBox = kit::Rectangle{c.input()->x(), c.input()->y(), c.input()->width(), c.input()->height()};
    if (c.friends()) c.friends()->setVisible(false);
    if (c.conversations) {
        c.conversations->setY(565);  // a fixed place, not scaled
        c.conversations->SortIMBarObjects();
    }
    if (c.history) c.history->Clear();
    return c.input() != nullptr;
}

void ChatInLobby::AddToLayer() {
    if (ChatLayerViews* views = ctx_.objects.layerViews) views->AddChat();
}

void ChatInLobby::Greet(const std::string& text, const std::string& colour) {
    CMessageCtrl* history = ctx_.objects.history;
    if (!history) return;
    // Clearing comes first, or it would remove the greeting too.
    history->Clear();
    history->Message(text + CChatLog::DateFirstStamp(ctx_.log.LocalNow()), colour);
}

void ChatInLobby::OpenConversation(const std::string& uid) {
    if (CIMCtrl* im = ctx_.objects.conversations) im->CreateIM(uid, true);
}

void ChatInLobby::RoomListed() {
    CIMCtrl* im = ctx_.objects.conversations;
    const Users* users = ctx_.shell ? ctx_.shell->m_users.get() : nullptr;
    if (!im || !users) return;
    // The uids are gathered first so that RemoveIM cannot change imObj while the loop walks it,
    // and as copies they do not depend on the windows being removed.
    std::vector<std::string> gone;
    for (const auto& window : im->imObj)
        if (window && users->GetUserIdxFromUID(window->im_uid) < 0) gone.push_back(window->im_uid);
    for (const std::string& uid : gone) {
        KIT_TRACE("ChatInLobby", "RoomListed", "the server does not list " + uid + "; the conversation with him ends");
        im->RemoveIM(uid);
    }
}

void ChatInLobby::FriendRatingChanged(const std::string& uid) {
    if (CFriendsList* friends = ctx_.objects.friends()) friends->UpdateRating(uid);
}

void ChatInLobby::FriendRatingAt(int friendIdx, int rating) {
    if (CFriendsList* friends = ctx_.objects.friends()) friends->UpdateRatingByIdx(friendIdx, rating);
}
