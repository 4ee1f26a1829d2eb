#pragma once
// Rankings: one page of the players' rankings as the server sends it: a dark blue-grey panel
// with the title, the column heads and one row per ranked player (rank, name, rating), the
// player's own row in white. Any press on it drags it; its cross closes it.
//
// The shared controller owns it (CCommonCtrl::rankingsDlg): CreateRankingsDlg makes an empty
// panel when the server's rank data arrives, and the message's rows are then added with Add,
// in message order. CCommonCtrl::DestroyRankingsDlg calls Destroy before it takes the panel
// off its layer. Sizes follow the geometry's scale factors of the moment the panel is built.
#include "kit/Bitmap.h"
#include "kit/Event.h"
#include "kit/Sprite.h"
#include "kit/TextField.h"
#include "kit/TextFormat.h"

#include <memory>
#include <string>
#include <vector>

struct LobbyContext;

class Rankings : public kit::Sprite {
public:
    explicit Rankings(LobbyContext& context);

    LobbyContext& context;

    // A page holds ten rows; a message may bring a few more, which run on below the body,
    // but no more than ten pages' worth: a server cannot make the client hold more rows than
    // a player could page through.
    static constexpr int MAX_ROWS = 100;

    // Appends one row under the last, 30 × gameScale apart from 80 × gameScale down; rows
    // past the tenth run on below the body. Rows past MAX_ROWS are dropped, with one trace
    // line.
    void Add(int rank, const std::string& name, int rating, bool highlight);
    void AddEventListeners();
    void RemoveEventListeners();
    // Empties the panel, child by child.
    void Destroy();
    // Stepped by the shared controller's timer; the panel has nothing to animate.
    void Process() {}

    void OnCrossMouseOver(kit::MouseEvent& e);
    void OnCrossMouseOut(kit::MouseEvent& e);
    void OnCrossClick(kit::MouseEvent& e);
    void OnMouseDown(kit::MouseEvent& e);
    void OnMouseUp(kit::MouseEvent& e);
    void OnClick(kit::MouseEvent& e);

    std::shared_ptr<kit::Sprite> background;  // the drawn panel and the row separators
    std::shared_ptr<kit::Sprite> cross;
    std::shared_ptr<kit::Bitmap> cross_bmp, cross_mo_bmp;
    // Every text takes the values this format holds when it is given it.
    kit::TextFormat format;
    std::shared_ptr<kit::TextField> title_main, title_sub;
    std::shared_ptr<kit::TextField> rank_title, name_title, rating_title;
    std::vector<std::shared_ptr<kit::TextField>> ranks, names, ratings;
    int count = 0;  // rows added so far

private:
    bool dropped_ = false;  // rows past MAX_ROWS came
    // A text of the panel in `format`, fitted to its text keeping the `anchor` edge.
    std::shared_ptr<kit::TextField> Text(const std::string& text, const char* anchor) const;
    void Listeners(bool on);
};
