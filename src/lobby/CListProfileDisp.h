#pragma once
// CListProfileDisp: the card of another player shown beside the online-player list at a
// table: name and "lvl N" in a heading band, the picture the list row shows, eleven lines of
// figures, a "Message" button (an instant-message window with the player) and the rankings
// button.
//
// The shared controller makes the one card in its constructor, keeps it in listProfileDisp
// for the whole run, and shows and hides it with CreateListProfileDisp / DestroyListProfileDisp
// (a click on a list row at a table shows it). The card's parts are its children only while
// it is shown; the texts keep the last player's figures while it is hidden.
//
// The card follows the pointer over and out of itself (bOnMouseOver), as the list's tabs do,
// so a press on its buttons does not count as a press outside the list, which collapses the
// list and closes the card before the button could act.
#include "kit/Event.h"
#include "kit/Sprite.h"
#include "kit/TextField.h"

#include <memory>
#include <string>

class CButton;
class CRankingsBtn;
struct LobbyContext;

class CListProfileDisp : public kit::Sprite {
public:
    explicit CListProfileDisp(LobbyContext& context);

    LobbyContext& context;

    // The card's size, for the row click that places it: 280 × gameScaleX by 340 × gameScaleY.
    static inline double pWidth = 280;
    static inline double pHeight = 340;

    // Draws the background anew and adds the parts, bottom to top; RemoveChildren takes
    // exactly those parts away again.
    void AddChildren();
    void RemoveChildren();
    // The picture the list row at that slot shows (copied), or the default one by sex.
    void UpdateProfileImage(int rowIdx);
    // The figures of the player in profileData's mouseoverUID; a player no longer in the room
    // leaves the card as it was.
    void UpdateStats();
    // The shorter side of the picture to the square's side; the longer one overhangs.
    void ResizeProfileImage();
    void OnIMButtonMouseDown(kit::MouseEvent& e);
    void OnMouseOver(kit::MouseEvent& e);
    void OnMouseOut(kit::MouseEvent& e);

    // The eleven title lines and the eleven value lines as the card writes them.
    static const char* const kStatsTitles;
    static std::string StatsValues(int rating, int streak, int runouts, int wins, int losses, int vcash,
                                   int highestRating, int dailyRunouts, int highestDailyRunouts);
    // The name as shown: its first 24 characters and "..." when it has more.
    static std::string ShownName(const std::string& name);

    double _width, _height, _imageSize, _headingHeight;
    std::shared_ptr<kit::Sprite> bgSurface, profileImage;
    std::shared_ptr<kit::TextField> statsName, statsLevel, statsTitles, statsValues;
    std::shared_ptr<CRankingsBtn> rankings_btn;
    std::shared_ptr<CButton> im_btn;
    std::string im_UID;
    bool bOnMouseOver = false;
};
