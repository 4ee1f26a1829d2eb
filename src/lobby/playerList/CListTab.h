#pragma once
// CListTab: the strip of four sort buttons on top of the online-player list ("Idx", "Rtn",
// "Nme", "Tbl": slot order, rating, name, table). A click highlights its button and asks the
// list to sort by its key; the list keeps the key and the directions. The strip also tells
// the shared controller whether the pointer is over it (m_bMouseOver), so a click on it at a
// table is not taken for a click beside the list.
//
// The shared controller makes the one strip and keeps it for the whole run; the lobby and the
// table screen place and show it.
#include "kit/Event.h"
#include "kit/Sprite.h"
#include "kit/TextField.h"
#include "kit/TextFormat.h"

#include <array>
#include <memory>

struct LobbyContext;

class CListTab : public kit::Sprite {
public:
    CListTab(LobbyContext& context, int width, int height);

    LobbyContext& context;

    // The strip for that size at the present scale (the lobby's lay-out after a window
    // resize); the sort shown stays as it is.
    void Resize(int width, int height);

    int m_width, m_height;
    bool m_bMouseOver = false;
    kit::TextFormat format;
    std::shared_ptr<kit::Sprite> sortIdx_spr, sortRating_spr, sortName_spr, sortTable_spr;
    std::shared_ptr<kit::TextField> sortIdxText, sortRatingText, sortNameText, sortTableText;

    void OnMouseOver(kit::MouseEvent& e);
    void OnMouseOut(kit::MouseEvent& e);
    void OnSortIdxClick(kit::MouseEvent& e);
    void OnSortRatingClick(kit::MouseEvent& e);
    void OnSortNameClick(kit::MouseEvent& e);
    void OnSortTableClick(kit::MouseEvent& e);
    void OnSortIdxMouseOver(kit::MouseEvent& e);
    void OnSortRatingMouseOver(kit::MouseEvent& e);
    void OnSortNameMouseOver(kit::MouseEvent& e);
    void OnSortTableMouseOver(kit::MouseEvent& e);
    void OnSortIdxMouseOut(kit::MouseEvent& e);
    void OnSortRatingMouseOut(kit::MouseEvent& e);
    void OnSortNameMouseOut(kit::MouseEvent& e);
    void OnSortTableMouseOut(kit::MouseEvent& e);

private:
    // The four buttons m_width / 5 wide and m_height high, side by side, each label centred.
    void Draw();
    std::array<kit::Sprite*, 4> buttons() const;
    std::array<kit::TextField*, 4> labels() const;
    void Click(int k);
    void Over(int k);
    void Out(int k);
};
