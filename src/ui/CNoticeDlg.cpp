/*
 * Turns the answer to a notice into a close and, for two of the types, a message about the
 * player's table. Both answers close the dialog through the shared controller first; only Yes goes
 * on to read the table and send.
 */
#include "ui/CNoticeDlg.h"

#include "app/Main.h"
#include "chat/CMessageCtrl.h"
#include "comms/Outbox.h"
#include "game/CTableCtrl.h"
#include "kit/Trace.h"
#include "ui/CCommonCtrl.h"

#include <utility>

CNoticeDlg::CNoticeDlg(std::string text, int type, double x, double y)
    : text_(std::move(text)), type_(type), x_(x), y_(y) {}

void CNoticeDlg::OnOptionYes() {
    // Closing drops the shared controller's hold on this dialog, so keep it alive (and its
    // type) until the answer has been acted on.
    auto self = std::static_pointer_cast<CNoticeDlg>(shared_from_this());
    if (Main::commonCtrl) Main::commonCtrl->DestroyNoticeDlg();
    // No controller and no table both come out as -1, and then Yes only closes.
    const int table = Main::commonCtrl ? Main::commonCtrl->myTableIdx : -1;
    if (table == -1) return;
    if (type_ == TYPE_PUSH_SHOT) {
        if (Outbox::Current()) Outbox::Current()->SendServerPushShot(table);
    } else if (type_ == TYPE_PLAYER_TURN) {
        // Without a table controller the turn counts as false, so true is sent.
        const bool turn1P = Main::tableCtrl && Main::tableCtrl->GetTurn(table);
        if (auto& chat = Main::commonCtrl->messageCtrl) {
            chat->Message(std::string("OnOptionYes - turn1P: ") + (turn1P ? "true" : "false"), COLOUR_TURN_CHOICE);
            chat->Message("SendServerPlayerTurn - tableIdx: " + std::to_string(table) +
                              ", turn1P: " + (!turn1P ? "true" : "false"),
                          COLOUR_TURN_CHOICE);
        }
        if (Outbox::Current()) Outbox::Current()->SendServerPlayerTurn(table, !turn1P);
    }
}

void CNoticeDlg::OnOptionNo() {
    // Holds the dialog until the function returns, as in OnOptionYes.
    auto self = shared_from_this();
    if (Main::commonCtrl) Main::commonCtrl->DestroyNoticeDlg();
}
