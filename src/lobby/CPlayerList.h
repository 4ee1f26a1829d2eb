#pragma once
// CPlayerList: the online-player list (CCommonCtrl::playerList), one row per user in the room.
//
// Rows are added by the protocol's user messages and by the developer's load test, and removed
// by uid or by the server's user index. The screen layout reads its width and whether the
// pointer is over it, and lays it out with Init. Created by the shared controller.
#include "kit/Sprite.h"

#include <map>
#include <string>
#include <vector>

// What a row shows of one user.
struct CPlayerListRow {
    std::string uid;
    int idx = -1;
    std::string name;
    int rating = 0;
    int vcash = 0;
    int level = 0;
    std::string sex;
    int tableIdx = -1;
};

class CPlayerList : public kit::Sprite {
public:
    CPlayerList();

    bool bOnMouseOver = false;  // the pointer is over the list
    double m_width = 0;         // the list's laid-out width
    double m_height = 0;
    int m_mode = 0;             // layout mode; 3 at a table

    // Adds one row; `last` marks the last row of a batch (the list settles its order then).
    bool Add(const std::string& uid, int idx, const std::string& name, int rating, int vcash, int level,
             const std::string& sex = "male", int tableIdx = -1, bool last = false);
    // Removes the rows of that uid.
    void Remove(const std::string& uid);
    // Removes every row whose user index is idx, through the removal by uid.
    bool RemoveByIdx(int idx);
    void RemoveAll();
    void Init(int mode, double width, double height);
    // A user's table changed: the row's table column follows ("" for -1, else "tbl " and the
    // table counted from 1, "*" behind it for the table's host) and the list re-sorts.
    void UpdateTable(const std::string& uid, int tableIdx);
    // The row's rating or level follows the user table.
    void UpdateRating(const std::string& uid, int tableIdx);
    void UpdateLevel(const std::string& uid, int tableIdx);
    // The table column of that user's row as last drawn; "" without a row.
    std::string TableText(const std::string& uid) const;
    bool bNeedsSort = false;  // a column changed since the rows were last ordered

    const std::vector<CPlayerListRow>& rows() const { return rows_; }

private:
    void OnRollOver(kit::MouseEvent& e);
    void OnRollOut(kit::MouseEvent& e);

    std::vector<CPlayerListRow> rows_;
    std::map<std::string, std::string> tableTexts_;  // the table column by uid, as last drawn
};
