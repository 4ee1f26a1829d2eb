#pragma once
// CTableListObj: one row of the lobby's table list (CTableList): the card of one table with
// its game picture, its number, a line describing its settings and bet, and for each seat the
// seated player's name or a join button, plus a watch button.
//
// The list makes the 40 rows once and owns them; it sets the seat names (SetJoinP1Name,
// SetJoinP2Name) and asks the row to redraw (RefreshJoinButtons), and the row reads its
// table's record from the table registry itself. A press (not a full click) on a join or
// watch button asks for the row's table and that seat (-1 to watch) through the lobby's
// table join (RequestTableJoin), which asks first where the bet or the race-to calls for it.
#include "kit/Bitmap.h"
#include "kit/Event.h"
#include "kit/Sprite.h"
#include "kit/TextField.h"

#include <memory>
#include <optional>
#include <string>

class CTableList;
class CTable;

struct LobbyContext;

class CTableListObj : public kit::Sprite {
public:
    CTableListObj(CTableList* list, int idx, int width, int height);

    LobbyContext& context;

    // The description of a table record: the game-type words, ", CallShots", ", Race To: "
    // and ", Bet: $" with the bet in two decimals (`twoDecimals`) or in the short real form
    // the whole-list refresh writes.
    static std::string Describe(const CTable& table, bool twoDecimals);
    // Sizes and places the card and its contents for a row of that size at the present
    // scale; the list calls it again when the lobby is laid out for a new window size. The
    // texts, names and picture shown stay as they were.
    void Layout(int width, int height);
    // The words of a game type: "8-Ball Std", "9-Ball Std", "6-Ball Std", "15-Ball Std"
    // (any other type reads as 9-ball).
    static std::string GameTypeWords(int gameType);

    void SetJoinP1Name(const std::optional<std::string>& name) { _labelP1 = name; }
    void SetJoinP2Name(const std::optional<std::string>& name) { _labelP2 = name; }
    void RefreshJoinButtons();
    void UpdateJoinP1();
    void UpdateJoinP2();
    void SetGameType(int type);
    void UpdateTableDesc(const std::string& text);
    void Reset();

    int m_idx;
    int m_objWidth, m_objHeight;
    double m_gameScaleLobbyX, m_gameScaleLobbyY;
    // The seats' names, the one record of what each seat shows (none: its join button): every
    // showing of a seat, a refresh's, a layout's or a reset's, is made from them.
    std::optional<std::string> _labelP1, _labelP2;

    std::shared_ptr<kit::Sprite> bg_spr, m_spr;
    std::shared_ptr<kit::Bitmap> img;
    std::shared_ptr<kit::TextField> tableNumberText, tableDetailsText, P1Text, P2Text;
    std::shared_ptr<kit::Sprite> watch_spr, joinP1_spr, joinP2_spr;
    std::shared_ptr<kit::Bitmap> watch_bmp, watch_mo_bmp, joinP1_bmp, joinP1_mo_bmp, joinP2_bmp, joinP2_mo_bmp;

    void OnJoinP1Click(kit::MouseEvent& e);
    void OnJoinP2Click(kit::MouseEvent& e);
    void OnWatchClick(kit::MouseEvent& e);

private:
    void UpdateJoin(std::optional<std::string>& label, kit::TextField& text, kit::Sprite& button);
    // A seat showing that name, or its join button for none, at the row's scale.
    void ShowSeat(const std::optional<std::string>& name, kit::TextField& text, kit::Sprite& button);
    // A button sprite showing `normal`, swapping to `over` under the pointer.
    std::shared_ptr<kit::Sprite> MakeButton(const std::shared_ptr<kit::Bitmap>& normal,
                                            const std::shared_ptr<kit::Bitmap>& over);
    static void ScaleButton(const std::shared_ptr<kit::Bitmap>& normal, const std::shared_ptr<kit::Bitmap>& over,
                            double scale);
    void Join(int seat);

    CTableList* MyApp;
    bool laidOut_ = false;
    // SetGameType has run: the picture has its square scale from then on.
    bool pictureRefreshed_ = false;
    double madePictureWidth_ = 0;  // the first picture's own width, which places the number
};
