#include "table/TableDialogs.h"

#include "base/Geometry.h"
#include "base/LocalPlayer.h"
#include "kit/Trace.h"
#include "table/CExitTableDlg.h"
#include "table/CGameCtrl.h"
#include "table/CHelpDlg.h"
#include "table/CJoinTableDlg.h"
#include "table/CNoticeDlg.h"
#include "table/TableContext.h"
#include "table/TableViewCtrl.h"
#include "ui/CButton.h"
#include "ui/DialogBox.h"
#include "ui/PopupScale.h"
#include "view/DrawTable.h"

#include <algorithm>

namespace {

// Takes a closed dialog off whatever it lies on.
template <class Dialog>
void takeDown(std::shared_ptr<Dialog>& dialog) {
    if (!dialog) return;
    if (kit::DisplayObjectContainer* parent = dialog->parent()) parent->removeChild(dialog);
    dialog.reset();
}

} // namespace

TableDialogs::TableDialogs(TableContext& ctx, kit::Sprite& layer, HelpCover cover)
    : ctx_(ctx), layer_(layer), cover_(cover) {}

std::shared_ptr<const kit::DisplayObject> TableDialogs::lobbyList() const {
    return std::static_pointer_cast<const kit::DisplayObject>(lobbyList_.lock());
}

bool TableDialogs::atTable() const { return ctx_.local.tableIdx != LocalPlayer::kLobby; }

kit::Point TableDialogs::tableViewOrigin() const {
    // A window wider than the game's shape centres the table screen; the boxes centred on the
    // table view follow it.
    if (!ctx_.game) return {0, 0};
    return {ctx_.game->x() - layer_.x(), ctx_.game->y() - layer_.y()};
}

// -- the notice dialog -----------------------------------------------------------------------

void TableDialogs::CreateNoticeDlgBy(const std::string& text, int type, NoticePlace place) {
    const std::optional<kit::Point> at = place ? place() : std::nullopt;
    CreateNoticeDlg(text, type, at ? at->x : -1, at ? at->y : -1);
    noticePlace_ = std::move(place);
}

void TableDialogs::CreateNoticeDlg(const std::string& text, int type, double x, double y) {
    makeNoticeDlg(text, type, x, y);
    // Traced under the shared controller's name, the name the question is known by: once for
    // each time it is asked, not again when a resize makes it anew.
    KIT_TRACE("CCommonCtrl", "CreateNoticeDlg", text);
}

void TableDialogs::makeNoticeDlg(const std::string& text, int type, double x, double y) {
    DestroyNoticeDlg();
    noticeDlg = std::make_shared<CNoticeDlg>(ctx_, text, type, x, y);
    placeNoticeDlg();
    layer_.addChild(noticeDlg);
}

void TableDialogs::placeNoticeDlg() {
    // -1 is the default place: centred across the table view, a third of the way down.
    const Geometry& g = ctx_.geometry;
    const kit::Point table = tableViewOrigin();
    const double x = noticeDlg->posX(), y = noticeDlg->posY();
    noticeDlg->setX(x == -1 ? table.x + g._tableWidth * 0.5 - noticeDlg->width() * 0.5 : x);
    noticeDlg->setY(y == -1 ? table.y + g._tableHeight / 3 : y);
    // Placed beside a seat button at a table, it stays on the table view, off the chat.
    if (atTable()) dialogbox::keepInside(*noticeDlg, {table.x, table.y, g._tableWidth, g._tableHeight});
}

void TableDialogs::DestroyNoticeDlg() {
    takeDown(noticeDlg);
    noticePlace_ = nullptr;
}

void TableDialogs::DestroyShotQuestion() {
    if (!noticeDlg) return;
    const int type = noticeDlg->type();
    if (type == CNoticeDlg::TYPE_PUSH_SHOT || type == CNoticeDlg::TYPE_PLAYER_TURN) DestroyNoticeDlg();
}

void TableDialogs::KeepPresses(kit::InteractiveObject& dialog) { dialogbox::keepPresses(dialog); }

// -- the join or sit question and the exit question ------------------------------------------------

void TableDialogs::CreateJoinTableDlg(int tableIdx, int seatIdx, const std::string& text, int joinType,
                                      const kit::DisplayObject* lobbyTableList) {
    DestroyJoinTableDlg();
    joinTableDlg = std::make_shared<CJoinTableDlg>(ctx_, tableIdx, seatIdx, text, joinType);
    lobbyList_ = lobbyTableList ? lobbyTableList->weak_from_this() : std::weak_ptr<const kit::Object>();
    placeJoinTableDlg();
    layer_.addChild(joinTableDlg);
    KIT_TRACE("CCommonCtrl", "CreateJoinTableDlg", text);
}

void TableDialogs::placeJoinTableDlg() {
    const std::shared_ptr<const kit::DisplayObject> list = lobbyList();
    const TableViewCtrl* view = ctx_.game ? ctx_.game->tableView.get() : nullptr;
    const DrawTable* dt = view ? view->drawTable.get() : nullptr;
    if (!atTable() && list) {
        joinTableDlg->setX(list->x() + list->width() * 0.5 - 110);
        joinTableDlg->setY(list->y() + 100);
        return;
    }
    const Geometry& g = ctx_.geometry;
    const kit::Point table = tableViewOrigin();
    joinTableDlg->setX(table.x + g._tableWidth * 0.5 - joinTableDlg->width() * 0.5);
    joinTableDlg->setY(table.y + (dt && dt->sit1PButton ? dt->sit1PButton->y() - 94 : g._tableHeight / 3));
    // 94 pixels above the seat button leaves a box of the widgets' scale hanging below the
    // table view, over the chat: it rises until it ends at the view's bottom.
    dialogbox::keepInside(*joinTableDlg, {table.x, table.y, g._tableWidth, g._tableHeight});
}

void TableDialogs::DestroyJoinTableDlg() { takeDown(joinTableDlg); }

void TableDialogs::CreateExitTableDlg() {
    DestroyExitTableDlg();
    exitTableDlg = std::make_shared<CExitTableDlg>(ctx_);
    centreExitTableDlg();
    layer_.addChild(exitTableDlg);
    KIT_TRACE("CCommonCtrl", "CreateExitTableDlg", "exit-table dialog: " + exitTableDlg->_label->text());
}

void TableDialogs::centreExitTableDlg() {
    const Geometry& g = ctx_.geometry;
    const kit::Point table = tableViewOrigin();
    exitTableDlg->setX(table.x + g._tableWidth * 0.5 - exitTableDlg->width() * 0.5);
    exitTableDlg->setY(table.y + g._tableHeight * 0.5 - exitTableDlg->height() * 0.5);
}

void TableDialogs::DestroyExitTableDlg() { takeDown(exitTableDlg); }

void TableDialogs::Resize() {
    if (exitTableDlg) centreExitTableDlg();
    const double scale = ctx_.geometry.gameScale;
    if (const auto open = noticeDlg) {
        if (NoticePlace place = noticePlace_) {
            const std::optional<kit::Point> at = place();
            makeNoticeDlg(open->text(), open->type(), at ? at->x : -1, at ? at->y : -1);
            noticePlace_ = std::move(place);
        } else if (open->_width != dialogbox::kWidth * scale) {
            makeNoticeDlg(open->text(), open->type(), open->posX(), open->posY());
        } else {
            placeNoticeDlg();
        }
    }
    if (const auto held = joinTableDlg) {
        const CJoinTableDlg& open = *held;
        if (open._width != dialogbox::kWidth * scale)
            CreateJoinTableDlg(open._tableIdx, open._seatIdx, open._labelA->text(), open._joinType,
                               lobbyList().get());
        else
            placeJoinTableDlg();
    }
}

// -- the help picture --------------------------------------------------------------------------

void TableDialogs::CreateHelpDlg(bool force) {
    if (ctx_.platform != "FLASH") return;
    // Without force the help shows on the first call of the run only.
    if ((bHelpFirstTime || force) && !cover_.howToPlayOpen()) {
        KIT_TRACE("CCommonCtrl", "CreateHelpDlg", "help dialog");
        DestroyHelpDlg();
        helpDlg = std::make_shared<CHelpDlg>(*this);
        HelpDlgResize();
        // Under the widgets added after the first five, as every screen expects.
        layer_.addChildAt(helpDlg, std::min(5, layer_.numChildren()));
    }
    bHelpFirstTime = false;
}

void TableDialogs::DestroyHelpDlg() { takeDown(helpDlg); }

void TableDialogs::HelpDlgResize() {
    if (!helpDlg) return;
    const Geometry& g = ctx_.geometry;
    const double scale = popupscale::ForWindow(g.stageWidth, g.stageHeight);
    helpDlg->setScaleX(scale);
    helpDlg->setScaleY(scale);
    // Over the table view, wherever the table screen stands in the window: a window wider than
    // the view centres the table screen, and the help goes with it.
    kit::Point table{0, 0};
    if (ctx_.game && ctx_.game->stage() && layer_.stage()) table = layer_.globalToLocal(ctx_.game->localToGlobal({0, 0}));
    helpDlg->setX(table.x + g._tableWidth * 0.5 + 30 - helpDlg->width() * 0.5);
    helpDlg->setY(table.y + g._scaleFactor * 80);
}
