/*
 * Builds the panel of one table's players and the small entries inside it. Being added to the
 * stage triggers the first measuring and filling, and Resize repeats both. A rebuild drops the old
 * entries and makes new ones from the player-list rows whose table index equals the panel's. An
 * entry takes its name, rating and picture while it is constructed, so a later change to a row
 * needs another UpdatePlayerList to show here.
 */
#include "lobby/playerList/CPlayerListTable.h"

#include "base/Geometry.h"
#include "kit/BitmapData.h"
#include "kit/Trace.h"
#include "ui/LobbyText.h"
#include "lobby/playerList/CPlayerList.h"
#include "lobby/playerList/CPlayerListObj.h"
#include "lobby/LobbyContext.h"

#include <algorithm>

namespace {
constexpr std::size_t kPanelNameChars = 7;

// The field sizes itself to its text from the left edge, so callers set the text first and then
// read width() to place what comes next.
std::shared_ptr<kit::TextField> label(const std::string& font, double size) {
    auto t = kit::TextField::create();
    t->setAutoSize("left");
    t->setSelectable(false);
    t->setMouseEnabled(false);
    t->setDefaultTextFormat(LobbyText::Format(font, size, 0xFFFFFF));
    return t;
}
} // namespace

// -- an entry ---------------------------------------------------------------------------------------

CPlayerListTableObj::CPlayerListTableObj(LobbyContext& context, const std::string& name, int rating, int tblIdx,
                                         bool bHost, int rowIdx, double side)
    : _name(LobbyText::Shorten(name, kPanelNameChars)), _rating(rating), _tblIdx(tblIdx), _bHost(bHost) {
    avatar = kit::Sprite::create();
    avatar->graphics().beginFill(0xFFFFFF);
    // The floor of 1 keeps a square even for a zero or negative side; the picture below takes its
    // size from it.
    avatar->graphics().drawRect(0, 0, std::max(1.0, side), std::max(1.0, side));
    avatar->graphics().endFill();
    avatar->setY(2);
    picture = kit::Sprite::create();
    picture->setX(avatar->x() - 1);
    picture->setY(avatar->y() - 1);
    // The row is looked up for its picture alone. With no list, no row or an empty row sprite the
    // picture stays blank, and the texts are still built.
    const CPlayerList* list = context.widgets.playerList.get();
    const CPlayerListObj* row = list ? list->Row(rowIdx) : nullptr;
    if (row && row->m_spr->numChildren() > 0) {
        auto child = row->m_spr->getChildAt(0);
        const int w = std::max(1, int(child->width())), h = std::max(1, int(child->height()));
        auto data = std::make_shared<kit::BitmapData>(w, h, true, 0);
        // A snapshot in the entry's own bitmap: the row keeps its child, and the entry does not
        // follow later changes to it.
        data->draw(*child);
        picture->addChild(kit::Bitmap::create(data, "auto", true));
        // Both sizes come from the square's height: a side of 30 gives a picture 28 wide and 29
        // high.
        picture->setWidth(avatar->height() - 2);
        picture->setHeight(avatar->height() - 1);
    }
    addChild(avatar);
    addChild(picture);
    picture->setCacheAsBitmap(true);
    setMouseEnabled(false);
    setMouseChildren(false);

    const double s = context.geometry.gameScale;
    player_tf = label("Arial Bold", LobbyText::FontSize(16, s));
    // The star is added after the shortening, so it does not count towards the name's limit.
    player_tf->setText(_name + (_bHost ? "*" : ""));
    player_tf->setX(1 + avatar->width());
    addChild(player_tf);
    rating_tf = label("Arial Bold", LobbyText::FontSize(16, s));
    rating_tf->setText(std::to_string(_rating) + ", ");
    rating_tf->setX(player_tf->x() + player_tf->width() + 5 * context.geometry.gameScaleX);
    addChild(rating_tf);
}

// -- the panel --------------------------------------------------------------------------------------

CPlayerListTable::CPlayerListTable(LobbyContext& context, int tblIdx) : context(context), _tblIdx(tblIdx) {
    bgSpr = kit::Sprite::create();
    addEventListener(kit::Event::ADDED_TO_STAGE, this, &CPlayerListTable::OnAddedToStage);
}

// The strip starts at 0.8 of the chat width and runs to the table's right edge: a table width of
// 1000 and a chat width of 500 give a width of 600 at x 400.
void CPlayerListTable::Measure() {
    const double chat = context.needs.chatEditWidth();
    _width = context.geometry._tableWidth - 0.8 * chat;
    _height = context.geometry._screenHeight - context.geometry._tableHeight;
    setX(context.geometry._tableWidth - _width);
    setY(context.geometry._tableHeight);
    kit::Graphics& g = bgSpr->graphics();
    g.clear();
    g.lineStyle(1, 0xFFFFFF);
    g.beginFill(0x333333, 1);
    g.drawRect(1, 1, _width - 2, _height - 2);
    g.endFill();
}

// Needs _width from Measure. The heading is right-aligned, so its text must be set before its
// width is read; index 0 reads "tbl 1".
void CPlayerListTable::PlaceHeading() {
    table_tf->setDefaultTextFormat(
        LobbyText::Format("Arial Black", LobbyText::FontSize(17, context.geometry.gameScale), 0xFFFFFF));
    table_tf->setText("tbl " + std::to_string(_tblIdx + 1));
    table_tf->setX(_width - table_tf->width() - 7 * context.geometry.gameScaleX);
    table_tf->setY(4 * context.geometry.gameScaleY);
}

void CPlayerListTable::OnAddedToStage(kit::Event&) {
    // Runs once, so putting the panel on the stage again makes no second heading.
    removeEventListener(kit::Event::ADDED_TO_STAGE, this, &CPlayerListTable::OnAddedToStage);
    // Measure comes first because UpdatePlayerList reads _height; the background is added before
    // the entries so that they lie over it.
    Measure();
    addChild(bgSpr);
    UpdatePlayerList();
    table_tf = label("Arial Black", LobbyText::FontSize(17, context.geometry.gameScale));
    PlaceHeading();
    addChild(table_tf);
}

void CPlayerListTable::Resize() {
    KIT_TRACE("CPlayerListTable", "Resize", "Resize CPlayerListTable");
    Measure();
    UpdatePlayerList();
    // The heading exists only after the panel has reached the stage.
    if (table_tf) PlaceHeading();
}

void CPlayerListTable::UpdatePlayerList() {
    for (auto& entry : _playerListObj)
        if (entry && entry->parent() == this) removeChild(entry);
    _playerListObj.clear();
    _objCount = 0;
    const CPlayerList* list = context.widgets.playerList.get();
    if (!list) return;
    // The picture square: the strip's height, no taller than the instant-message bar (its
    // height is the bar's 30 pixels, scaled, until the bar itself is built).
    const double side = std::max(1.0, std::min(_height - 3, 30 * context.geometry.gameScaleY));
    const double x0 = 8 * context.geometry.gameScaleX;
    double x = x0;
    int column = 0, line = 0;
    for (int j = 0; j < list->m_max; ++j) {
        const CPlayerListObj* row = list->Row(j);
        if (!row || row->m_tableIdx != _tblIdx) continue;
        auto entry = std::make_shared<CPlayerListTableObj>(context, row->m_name, row->m_rating, row->m_tableIdx,
                                                           row->m_bIsHost, j, side);
        _playerListObj.push_back(entry);
        addChild(entry);
        entry->setX(x);
        entry->setY((entry->height() - 4 * context.geometry.gameScaleY) * line);
        x += entry->width();
        ++_objCount;
        if (++column == 3) {
            ++line;
            column = 0;
            x = x0;
        }
    }
}
