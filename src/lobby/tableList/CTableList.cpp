#include "lobby/tableList/CTableList.h"

#include "base/Geometry.h"
#include "comms/Shell.h"
#include "comms/Users.h"
#include "table/CGameCtrl.h"
#include "table/CTable.h"
#include "table/CTableCtrl.h"
#include "kit/BitmapData.h"
#include "kit/Trace.h"
#include "lobby/tableList/CTableListObj.h"
#include "lobby/LobbyContext.h"

#include <algorithm>
#include <cmath>

namespace {

void traceTableList(const char* method, const std::string& text) { KIT_TRACE("CTableList", method, text); }

// The name of the user in a seat, or nothing for a free seat; a seat naming someone no longer
// in the room is taken as that user having stood up.
std::optional<std::string> seatName(const LobbyContext& context, const std::optional<std::string>& uid, int table, int seat) {
    if (!uid) {
        const CTableCtrl* tables = context.tables.get();
        const CTable* t = tables ? tables->GetTable(table) : nullptr;
        if (t && t->practice == 1) return std::string("*practice");
        return std::nullopt;
    }
    const Users* users = context.users();
    const std::string name = users ? users->GetUserFromUID(*uid) : std::string();
    if (!name.empty()) return name;
    if (CGameCtrl* game = context.game.get()) game->StandTableReceived(*uid, table, seat);
    return std::nullopt;
}

} // namespace

// The lobby makes the list eight rows of 45 × gameScaleY high, and a row's contents scale with
// gameScaleY too: the pitch follows the same scale, so eight rows fill the list at any size
// and no row's description runs under the next row.
int CTableList::RowPitch() const {
    return std::max(1, static_cast<int>(std::floor(45 * context.geometry.gameScaleY + 0.5)));
}

CTableList::CTableList(LobbyContext& context, kit::Sprite* app, int max, int viewNum, int width, int height)
    : context(context), m_max(std::max(0, max)), m_viewNum(viewNum), m_width(width), m_height(height),
      objHeight(RowPitch()), m_ScrollHeight(height), MyApp(app) {
    obj.resize(static_cast<std::size_t>(m_max));
    addEventListener(kit::MouseEvent::MOUSE_DOWN, this, &CTableList::OnMouseDown);
    addEventListener(kit::MouseEvent::MOUSE_UP, this, &CTableList::OnMouseUp);
    addEventListener(kit::Event::ADDED_TO_STAGE, this, &CTableList::OnAddedToStage);
    m_scrollBarWidth = static_cast<int>(std::floor(40 * context.geometry.gameScaleX + 0.5));
    bar.Build(*this, m_scrollBarWidth);
    DrawScrollBar();
}

void CTableList::DrawScrollBar() { bar.Draw(m_width, m_height, m_scrollBarWidth, m_ScrollHeight, 4, m_ScrollYPos); }

void CTableList::Init(int rows, int width, int height) {
    (void)rows;
    m_width = width;
    m_height = m_ScrollHeight = height;
    m_ScrollYPos = 0;
    m_y = 0;
    objHeight = RowPitch();
    m_viewNum = height / objHeight;
    // A window of another size brings another scale: the bar and the rows follow it.
    const int barWidth = static_cast<int>(std::floor(40 * context.geometry.gameScaleX + 0.5));
    if (barWidth != m_scrollBarWidth) {
        m_scrollBarWidth = barWidth;
        bar.DrawGrip(m_scrollBarWidth);
    }
    DrawScrollBar();
    ListScrollBar::DrawBackground(graphics(), m_width, m_height);
    // Rows scrolled part-way out stay inside the list.
    bar.ClipTo(*this, m_width, m_height);
    for (const auto& row : obj)
        if (row) row->Layout(m_width - m_scrollBarWidth - 2, objHeight - 2);
    for (int i = 0; i < m_max; ++i) Add();
    // A new size lays the rows and the thumb out again even when the grip lands where it was.
    bUpdate = true;
    Process();
}

void CTableList::Add() {
    for (int i = 0; i < m_max; ++i) {
        if (obj[static_cast<std::size_t>(i)]) continue;
        auto row = std::make_shared<CTableListObj>(this, i, m_width - m_scrollBarWidth - 2, objHeight - 2);
        row->setName("table" + std::to_string(i));
        obj[static_cast<std::size_t>(i)] = row;
        addChild(row);
        bUpdate = true;
        return;
    }
}

CTableListObj* CTableList::Row(int idx) const {
    return idx >= 0 && idx < m_max ? obj[static_cast<std::size_t>(idx)].get() : nullptr;
}

void CTableList::Process() {
    m_total = static_cast<int>(std::count_if(obj.begin(), obj.end(), [](const auto& r) { return r != nullptr; }));
    const double track = m_height - m_ScrollImg->height();
    if (m_bMouseDownBar)
        m_y = (m_total - m_viewNum) * (track > 0 ? m_ScrollImg->y() / track : 0.0) * -objHeight;
    m_ScrollGripImg->setY(m_ScrollImg->y() + m_ScrollImg->height() * 0.5);
    if (m_ScrollGripImg->y() == m_ScrollGripImg_oldy && !bUpdate) return;
    bUpdate = false;
    m_ScrollGripImg_oldy = m_ScrollGripImg->y();

    if (m_total > m_viewNum)
        m_ScrollImg->setScaleY(std::max(0.3, double(m_viewNum) / m_total));
    else
        m_ScrollImg->setScaleY(1);

    int first = static_cast<int>(std::floor(-m_y / objHeight));
    if (first < 0) {
        first = 0;
        m_y = 0;
    }
    if (first >= m_total - m_viewNum) {
        if (m_total > m_viewNum) {
            first = m_total - m_viewNum;
            m_y = double(m_viewNum - m_total) * objHeight;
        } else {
            m_y = 0;
        }
    }
    for (const auto& row : obj)
        if (row) row->setVisible(false);
    int k = 0, n = 0;
    for (const auto& row : obj) {
        if (!row) continue;
        if (k++ < first) continue;
        row->setVisible(true);
        row->setY(objHeight * first + m_y + objHeight * n + 2);
        if (++n > m_viewNum + 1) break;
    }
}

void CTableList::UpdateTableList(int tableIdx, const std::optional<std::string>& uid_p1,
                                 const std::optional<std::string>& uid_p2) {
    if (tableIdx < 0 || tableIdx >= m_max) {
        if (tableIdx < 0 || tableIdx >= CTableCtrl::NUM_TABLES)
            traceTableList("UpdateTableList", "table " + std::to_string(tableIdx) + " out of range; ignored");
        return;
    }
    CTableListObj* row = Row(tableIdx);
    if (!row) return;
    row->SetJoinP1Name(seatName(context, uid_p1, tableIdx, 0));
    row->SetJoinP2Name(seatName(context, uid_p2, tableIdx, 1));
    row->RefreshJoinButtons();
    bUpdate = true;
    traceTableList("UpdateTableList", "table " + std::to_string(tableIdx + 1) + ": " + row->_labelP1.value_or("free") + " | " +
                                 row->_labelP2.value_or("free") + ", " + row->tableDetailsText->text());
}

void CTableList::UpdateAllTables() {
    // As the whole-list refresh: only while the player is at a table. In the lobby each row
    // is kept by its own table's updates, so every row there writes its bet the same way.
    const CTableCtrl* tables = context.tables.get();
    if (!tables || context.local.InLobby()) return;
    for (int i = 0; i < m_max; ++i) {
        CTableListObj* row = Row(i);
        const CTable* t = tables->GetTable(i);
        if (!row || !t) continue;
        row->SetGameType(t->gameType);
        row->UpdateTableDesc(CTableListObj::Describe(*t, false));
    }
    bUpdate = true;
}

void CTableList::RefreshAll() {
    // In the lobby the rows are kept current by each table's own update; the whole list is
    // redrawn only while the player is away at a table, where nothing else redraws it.
    if (context.local.InLobby()) return;
    for (const auto& row : obj)
        if (row) row->RefreshJoinButtons();
    bUpdate = true;
}

bool CTableList::ResetAll() {
    for (const auto& row : obj)
        if (row) row->Reset();
    bUpdate = true;
    return true;
}

void CTableList::MouseUp() {
    m_bMouseDownBar = false;
    m_ScrollImg->stopDrag();
}

void CTableList::OnMouseDown(kit::MouseEvent& e) {
    RefreshAll();
    if (globalToLocal(kit::Point{e.stageX, e.stageY}).x < m_ScrollImg->x()) return;
    m_bMouseDownBar = true;
    m_ScrollImg->startDrag(false, kit::Rectangle{double(m_width - m_scrollBarWidth + 1), 0, 0,
                                                  m_height - m_ScrollImg->height()});
}

void CTableList::OnMouseUp(kit::MouseEvent&) { MouseUp(); }

void CTableList::OnAddedToStage(kit::Event&) { RefreshAll(); }
