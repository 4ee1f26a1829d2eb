#include "table/CNoticeDlg.h"

#include "comms/Outbox.h"
#include "table/CTable.h"
#include "table/CTableCtrl.h"
#include "ui/CButton.h"
#include "ui/DialogBox.h"
#include "base/Geometry.h"
#include "table/TableContext.h"
#include "table/TableDialogs.h"
#include "comms/ChatLines.h"
#include "kit/Trace.h"

#include <utility>

CNoticeDlg::CNoticeDlg(TableContext& ctx, std::string text, int type, double x, double y)
    : ctx_(ctx), text_(std::move(text)), _type(type), x_(x), y_(y) {
    setName("noticeDlg");
    TableDialogs::KeepPresses(*this);
    const double s = ctx.geometry.gameScale;
    _width = dialogbox::kWidth * s;
    _height = dialogbox::kHeight * s;
    background_spr = dialogbox::addPanel(*this, _width, _height);
    _labelA = dialogbox::addText(*this, text_, static_cast<int>(24 * s), 10, _width, _height);
    if (_type != TYPE_NOTICE) {
        const dialogbox::YesNo b = dialogbox::addYesNo(*this, ctx_.geometry);
        _yes_btn = b.yes;
        _no_btn = b.no;
        _no_btn->addEventListener(kit::MouseEvent::CLICK, this,
                                  static_cast<void (CNoticeDlg::*)(kit::MouseEvent&)>(&CNoticeDlg::OnOptionNo));
        _yes_btn->addEventListener(kit::MouseEvent::CLICK, this,
                                   static_cast<void (CNoticeDlg::*)(kit::MouseEvent&)>(&CNoticeDlg::OnOptionYes));
    } else {
        _no_btn = dialogbox::addButton(*this, ctx_.geometry, "Close", "btnNo", width() / 2 - 90 * s / 2, height() / 2);
        _no_btn->addEventListener(kit::MouseEvent::CLICK, this,
                                  static_cast<void (CNoticeDlg::*)(kit::MouseEvent&)>(&CNoticeDlg::OnOptionNo));
    }
}

void CNoticeDlg::OnOptionYes(kit::MouseEvent&) { OnOptionYes(); }
void CNoticeDlg::OnOptionNo(kit::MouseEvent&) { OnOptionNo(); }

void CNoticeDlg::OnOptionYes() {
    // Closing drops the shared controller's hold on this dialog, so keep it alive (and its
    // type) until the answer has been acted on.
    auto self = std::static_pointer_cast<CNoticeDlg>(shared_from_this());
    if (!closeIfOpen()) return;
    const int table = ctx_.local.tableIdx;
    if (table == -1) return;
    if (_type != TYPE_PUSH_SHOT && _type != TYPE_PLAYER_TURN) return;
    // The rules ask the player on turn; an answer the turn has moved past since (the rack or
    // match over, the clock run out) is one the server would only refuse.
    if (!ctx_.tables || !ctx_.tables->MyTurn()) {
        KIT_TRACE("CNoticeDlg", "OnOptionYes", "\"" + text_ + "\" answered off turn; nothing sent");
        return;
    }
    if (_type == TYPE_PUSH_SHOT) {
        if (ctx_.outbox()) ctx_.outbox()->SendServerPushShot(table);
    } else {
        const bool turn1P = ctx_.tables->GetTurn(table);
        ctx_.lines.Post(std::string("OnOptionYes - turn1P: ") + (turn1P ? "true" : "false"), COLOUR_TURN_CHOICE);
        ctx_.lines.Post("SendServerPlayerTurn - tableIdx: " + std::to_string(table) +
                            ", turn1P: " + (!turn1P ? "true" : "false"),
                        COLOUR_TURN_CHOICE);
        // The shot is the other player's from this answer on, but the record changes only
        // with the server's turn message: a strike started meanwhile would be refused there.
        if (CTable* record = ctx_.tables->GetTable(table)) record->bTurnAnswered = true;
        if (ctx_.outbox()) ctx_.outbox()->SendServerPlayerTurn(table, !turn1P);
    }
}

void CNoticeDlg::OnOptionNo() {
    auto self = shared_from_this();
    closeIfOpen();
}

bool CNoticeDlg::closeIfOpen() {
    // A box already closed (its question withdrawn) answers nothing, and must not close the
    // notice that replaced it.
    if (!ctx_.dialogs || ctx_.dialogs->noticeDlg.get() != this) return false;
    ctx_.dialogs->DestroyNoticeDlg();
    return true;
}
