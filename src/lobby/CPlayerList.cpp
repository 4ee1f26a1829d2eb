/*
 * Keeps the online-player rows as plain data in arrival order, with the table column's text in a
 * separate map by uid. Additions append, while removals and updates search by uid and touch each
 * matching row. Ratings and levels are read from the shell's user table, and the host mark from
 * the table controller.
 */
#include "lobby/CPlayerList.h"

#include "app/Main.h"
#include "comms/Shell.h"
#include "comms/Users.h"
#include "game/CTableCtrl.h"

#include <algorithm>

CPlayerList::CPlayerList() {
    addEventListener(kit::MouseEvent::ROLL_OVER, this, &CPlayerList::OnRollOver);
    addEventListener(kit::MouseEvent::ROLL_OUT, this, &CPlayerList::OnRollOut);
}

void CPlayerList::OnRollOver(kit::MouseEvent&) { bOnMouseOver = true; }

void CPlayerList::OnRollOut(kit::MouseEvent&) { bOnMouseOver = false; }

bool CPlayerList::Add(const std::string& uid, int idx, const std::string& name, int rating, int vcash, int level,
                      const std::string& sex, int tableIdx, bool last) {
    (void)last;
    rows_.push_back(CPlayerListRow{uid, idx, name, rating, vcash, level, sex, tableIdx});
    return true;
}

void CPlayerList::Remove(const std::string& uid) {
    std::erase_if(rows_, [&](const CPlayerListRow& r) { return r.uid == uid; });
}

// The uids are collected first because Remove erases from rows_, which would break a loop still
// running over it. The result is true even when no row matched.
bool CPlayerList::RemoveByIdx(int idx) {
    std::vector<std::string> uids;
    for (const auto& r : rows_)
        if (r.idx == idx) uids.push_back(r.uid);
    for (const auto& uid : uids) Remove(uid);
    return true;
}

void CPlayerList::RemoveAll() { rows_.clear(); }

void CPlayerList::Init(int mode, double width, double height) {
    m_mode = mode;
    m_width = width;
    m_height = height;
}

// -- the table column ------------------------------------------------------------------------
// The host mark comes from the table registry, so the column is right whichever of the host
// update and the join arrives first.
void CPlayerList::UpdateTable(const std::string& uid, int tableIdx) {
    std::string text;
    // Table index 4 gives "tbl 5", or "tbl 5*" when this user is its host; -1 leaves the text
    // empty.
    if (tableIdx != -1) {
        text = "tbl " + std::to_string(tableIdx + 1);
        if (Main::tableCtrl && Main::tableCtrl->CheckHost(tableIdx, uid)) text += "*";
    }
    tableTexts_[uid] = text;
    for (auto& r : rows_)
        if (r.uid == uid) r.tableIdx = tableIdx;
    // Only marks the list; rows_ keeps its order here.
    bNeedsSort = true;
}

void CPlayerList::UpdateRating(const std::string& uid, int tableIdx) {
    (void)tableIdx;
    // Before the shell and its user table exist the row keeps the rating it was added with.
    if (!Main::clientShell || !Main::clientShell->m_users) return;
    const int rating = Main::clientShell->m_users->GetRatingFromUID(uid);
    for (auto& r : rows_)
        if (r.uid == uid) r.rating = rating;
}

void CPlayerList::UpdateLevel(const std::string& uid, int tableIdx) {
    (void)tableIdx;
    if (!Main::clientShell || !Main::clientShell->m_users) return;
    const int slot = Main::clientShell->m_users->GetUserIdxFromUID(uid);
    const User* u = Main::clientShell->m_users->slot(slot);
    // No record for this uid: the row keeps its level.
    if (!u) return;
    for (auto& r : rows_)
        if (r.uid == uid) r.level = u->level;
}

std::string CPlayerList::TableText(const std::string& uid) const {
    auto it = tableTexts_.find(uid);
    return it == tableTexts_.end() ? std::string() : it->second;
}
