#include "lobby/CPlayerList.h"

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
