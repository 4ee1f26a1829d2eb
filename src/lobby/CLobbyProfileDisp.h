#pragma once
// CLobbyProfileDisp: the panel beside the lobby's lists that shows one player
// (CCommonCtrl::profileData's friendUID): picture, name, "lvl " and the level, eleven figures,
// and the find-match, practice and rankings buttons. The local player shows when the lobby
// opens; a click on a player in the online-player list shows that player
// (FBSession::UpdateProfile through PlayerListHost::shownProfileFilled).
//
// The lobby controller makes it and keeps it in CLobbyCtrl::lobbyProfileDisp. The first one,
// made before the login is accepted, has its find-match button dimmed and its practice
// button hidden; the accepted login turns both on. The find-match button starts the
// quick-match search (CCommonCtrl::gameSearch) and stays dimmed until the search ends.
//
// CRankingsBtn: the rankings button the panel and the player profile card both use; it asks
// the server for the rankings around its player.
#include "kit/Bitmap.h"
#include "kit/Event.h"
#include "kit/Sound.h"
#include "kit/Sprite.h"
#include "kit/TextField.h"

#include <memory>
#include <optional>
#include <string>

class CLobbyCtrl;
struct LobbyContext;

class CRankingsBtn : public kit::Sprite {
public:
    explicit CRankingsBtn(LobbyContext& context);

    LobbyContext& context;
    void UpdatefbUID(const std::string& uid) { fbUID = uid; }
    void OnMouseOver(kit::MouseEvent& e);
    void OnMouseOut(kit::MouseEvent& e);
    void OnMouseDown(kit::MouseEvent& e);

    std::shared_ptr<kit::Bitmap> rankings_bmp, rankings_mo_bmp;
    std::shared_ptr<kit::Sprite> rankings_spr;
    std::optional<std::string> fbUID;

private:
    void Show(const std::shared_ptr<kit::Bitmap>& picture);
};

class CLobbyProfileDisp : public kit::Sprite {
public:
    CLobbyProfileDisp(CLobbyCtrl* app, double width, double height, bool buttonsEnabled = true);

    LobbyContext& context;

    // The figures of the player in profileData; nothing changes for one not in the room.
    void UpdateStats();
    // No figures at all: the server that held them is gone (a lost login), and the next
    // login's record fills them again. The name stays; the rankings button goes with the
    // figures, as before any record was shown.
    void ClearStats();
    // The picture the online-player list shows for that player (or the default one), and the
    // own-profile look when it is the local player.
    void UpdateProfileImage();
    // The picture and the name of the panel this one replaces, where this one found none to
    // show for the same player.
    void KeepWhatWasShownBy(const CLobbyProfileDisp& replaced);
    void ResizeProfileImage();
    void ShowGameSearch(bool show);
    void ShowPractice(bool show);

    // The eleven figures of a user record, one a line, as the panel writes them.
    static std::string StatsValues(int rating, int streak, int runouts, int wins, int losses, int dailyRunouts,
                                   int highestRating, int highestDailyRunouts, int highestStreak, int vcash);
    static const char* const kStatsTitles;

    void OnGameSearchMouseOver(kit::MouseEvent& e);
    void OnGameSearchMouseOut(kit::MouseEvent& e);
    void OnGameSearchClick(kit::MouseEvent& e);
    void OnGamePracticeMouseOver(kit::MouseEvent& e);
    void OnGamePracticeMouseOut(kit::MouseEvent& e);
    void OnGamePracticeClick(kit::MouseEvent& e);
    void OnProfileImageMouseDown(kit::MouseEvent& e);

    CLobbyCtrl* MyApp;
    double m_width, m_height;
    std::shared_ptr<kit::Bitmap> _background;
    std::shared_ptr<kit::Sprite> _gameSearch_spr, _gamePractice_spr;
    std::shared_ptr<kit::Bitmap> _gameSearch_bmp, _gameSearch_mo_bmp, _gamePractice_bmp, _gamePractice_mo_bmp;
    std::shared_ptr<kit::Sprite> profileImageBG, profileImage;
    std::shared_ptr<kit::Bitmap> touchBmp;
    bool bProfileImageMouseDownEventAdded = false;
    std::shared_ptr<kit::TextField> statsName, statsLevel, statsTitles, statsValues;
    std::shared_ptr<CRankingsBtn> rankings_btn;
    std::shared_ptr<kit::Sound> mySFX_click;
    std::shared_ptr<kit::SoundChannel> sfxchannel;

private:
    void DrawImageBG(std::uint32_t colour);
    // That picture shown for the player in the shared profile record, with the look of his own
    // (the green square, the touch hint, a press opening the avatar picker) when he is the
    // local player.
    void ShowPicture(const std::shared_ptr<kit::Bitmap>& picture);
    std::string pictureOf_;  // the uid of the player whose picture the panel shows
    // The name shown, as the record gave it, and whose it is.
    void ShowName(const std::string& uid, const std::string& name);
    std::string nameOf_, name_;
    // A find-match or practice button at its scale, centred, at that y, added to the panel.
    std::shared_ptr<kit::Sprite> PictureButton(const std::shared_ptr<kit::Bitmap>& picture, double y);
    void Click();
};
