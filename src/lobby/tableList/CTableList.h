#pragma once
// CTableList: the lobby's list of tables (CLobbyCtrl::lobbyTableList): a column of 40 row
// slots, slot k showing table k, with a scroll bar along its right edge whose thumb the
// player drags. Tables 40 to 49 have no row. The list never reorders its rows.
//
// The lobby makes it once, lays it out (Init) and steps it every frame while the lobby shows
// (Process). The protocol and the table screen push table changes into it (UpdateTableList,
// UpdateAllTables, RefreshAll), the connection empties it on every connect (ResetAll), and
// the shared controller ends a thumb drag on every mouse release (MouseUp). It reads the
// table registry and never writes it, but for a seat naming a user who is no longer in the
// room: that user is stood up.
//
// The rows are clipped to the list's area, so rows scrolled half out of it do not run over
// the widgets below.
#include "kit/Event.h"
#include "kit/Sprite.h"
#include "ui/ListScrollBar.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class CTableListObj;

struct LobbyContext;

class CTableList : public kit::Sprite {
public:
    CTableList(LobbyContext& context, kit::Sprite* app, int max, int viewNum, int width, int height);

    LobbyContext& context;

    // Lays the list out for that size at the present scale (a new window size included): the
    // first call makes the rows, later ones lay the rows out again. `rows` is not used.
    void Init(int rows, int width, int height);
    void Add();
    void Process();
    // Refreshes one table's row from its two seat user ids (absent: a free seat). Indexes
    // outside the list are ignored with a trace line.
    void UpdateTableList(int tableIdx, const std::optional<std::string>& uid_p1,
                         const std::optional<std::string>& uid_p2);
    void UpdateAllTables();
    void RefreshAll();
    bool ResetAll();
    void MouseUp();

    void OnMouseDown(kit::MouseEvent& e);
    void OnMouseUp(kit::MouseEvent& e);
    void OnAddedToStage(kit::Event& e);

    // 45 × gameScaleY, rounded: the row pitch.
    int RowPitch() const;
    // The row of table `idx`, or null.
    CTableListObj* Row(int idx) const;

    std::vector<std::shared_ptr<CTableListObj>> obj;
    int m_max;
    int m_total = 0;
    int m_viewNum;
    int m_width, m_height;
    int objHeight;  // the row pitch (RowPitch)
    double m_y = 0;
    int m_scrollBarWidth;
    int m_ScrollHeight;
    int m_ScrollYPos = 0;
    bool m_bMouseDownBar = false;
    double m_ScrollGripImg_oldy = 0;
    bool bUpdate = true;
    ListScrollBar bar;
    std::shared_ptr<kit::Sprite>& m_ScrollImg = bar.thumb;           // the thumb
    std::shared_ptr<kit::Sprite>& m_ScrollGripImg = bar.gripHolder;  // follows the thumb's middle

private:
    void DrawScrollBar();
    kit::Sprite* MyApp;
};
