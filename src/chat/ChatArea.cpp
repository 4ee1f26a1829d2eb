/*
 * Passes the table screen's events on to the chat's widgets, which are looked up in the shared
 * context on each call so that a replaced widget is picked up. Entering the table screen lays the
 * widgets out in order of dependency; leaving it lays out only the conversations and the input
 * line again. A change of table moves the layer's views, and settling at it scrolls the history.
 */
#include "chat/ChatArea.h"

#include "chat/CChatEdit.h"
#include "chat/CChatLog.h"
#include "chat/CColorPicker.h"
#include "chat/CIMCtrl.h"
#include "chat/CMessageCtrl.h"
#include "chat/CSendEdit.h"
#include "chat/ChatContext.h"
#include "chat/ChatLayerViews.h"
#include "base/LocalPlayer.h"
#include "kit/Stage.h"

void ChatArea::PostJoinLine(const std::string& name, int table, int previousTable) {
    // GetJoinStr may yield no line, and then nothing is posted.
    const auto line = ctx_.log.GetJoinStr(name, table, previousTable);
    if (CMessageCtrl* history = ctx_.objects.history; history && line) history->Message(*line, "990000");
}

void ChatArea::LocalTableChanged(int table) {
    if (ChatLayerViews* views = ctx_.objects.layerViews) views->UpdateChildChatInLobby(table == -1);
}

void ChatArea::LocalTableSettled(int) {
    if (CMessageCtrl* history = ctx_.objects.history) history->UpdateScrollBar(true);
}

void ChatArea::ChatButtonPressed(kit::Stage* stage) {
    if (CSendEdit* input = ctx_.objects.input()) {
        // Losing the focus hides the line in overlay mode, so it is shown again before it takes
        // the focus.
        input->setVisible(true);
        if (stage) stage->setFocus(input);
    }
    if (CMessageCtrl* history = ctx_.objects.history) history->ShowChat(240);
}

void ChatArea::TableScreenLaidOut(const TableScreenLayout& layout) {
    // The table screen's layout never lays the chat over the table view.
    ctx_.overlayChatMode = false;
    CColorPicker* picker = ctx_.objects.picker;
    CChatEdit* field = ctx_.objects.historyField();
    CSendEdit* input = ctx_.objects.input();
    // The picker comes first because the input line's width and height use its button, then the
    // history field, whose lower edge places the input line. The conversations and the picker's
    // own position in turn use the input line's finished box.
    if (picker) picker->Resize();
    if (field) {
        field->SetOverlay(false);
        field->Resize();
    }
    if (input) {
        input->SetOverlay(false);
        input->Resize();
    }
    if (CMessageCtrl* history = ctx_.objects.history) history->Refresh();
    if (CIMCtrl* im = ctx_.objects.conversations) {
        if (field) im->setX(field->x());
        if (field && field->bOverlay)
            im->setY(layout.tableViewHeight);
        else if (input)
            im->setY(input->y() + input->height());
        im->Resize(false);
    }
    if (picker) {
        if (input) {
            picker->setX(input->x() + input->width());
            picker->setY(input->y());
        }
        picker->setVisible(true);
    }
}

void ChatArea::TableScreenLeft() {
    if (CIMCtrl* im = ctx_.objects.conversations) im->Resize(false);
    if (CSendEdit* input = ctx_.objects.input()) input->Resize();
}

void ChatArea::ShowLoggedInPlayer() {
    if (CColorPicker* picker = ctx_.objects.picker) picker->UpdateColor(ctx_.local.chatColour);
}
