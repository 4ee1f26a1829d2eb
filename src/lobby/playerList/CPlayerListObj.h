#pragma once
// CPlayerListObj: one row of the online-player list (CPlayerList): the player's picture on
// the left, name, level and rating beside it, the cash on the right and the table in the top
// right corner. Pointing at it highlights it; a click shows the player's profile (the lobby's
// profile panel, or the profile card at a table); a double click opens an instant-message
// window with the player.
//
// Only the list makes and removes rows. Others read a row's fields and copy its picture, the
// first child of m_spr, by drawing it; they never take it away.
#include "kit/Bitmap.h"
#include "kit/Event.h"
#include "kit/Sprite.h"
#include "kit/TextField.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class CPlayerList;
struct LobbyContext;

class CPlayerListObj : public kit::Sprite {
public:
    CPlayerListObj(CPlayerList* list, int idx, const std::string& uid, const std::string& name, int rating, int vcash,
                   const std::string& sex, int tableIdx, bool bIsHost, int level, double width, double height,
                   bool bLoadTest = false);

    LobbyContext& context;

    // The colour of a rating's text: 28BE00 below 1200, then 00A3D9, 8A0BCB, FF7300 from
    // 1200, 1500, 1800, and DF0B0B from 2100.
    static std::uint32_t RatingColour(int rating);

    void ResizeEx(double width, double height);
    void ReSizeSpr();
    void UpdateAvatar();
    void UpdateImageFromAsset(const std::string& path);
    void UpdateImageUrl(const std::optional<std::string>& imgURL, const std::optional<std::string>& picBig);
    void UpdateVCash(int vcash);
    void UpdateRatingText(int rating);
    void UpdateLevelText(int level);
    // The table text as the list's table update writes it ("tbl N", "*" for the host).
    void UpdateTableText(int tableIdx, bool host);
    void SetBasicView(bool b);
    void Destroy();

    void OnClick(kit::MouseEvent& e);
    void OnDoubleClick(kit::MouseEvent& e);
    void OnMouseOver(kit::MouseEvent& e);
    void OnMouseOut(kit::MouseEvent& e);
    void OnAddedToStage(kit::Event& e);

    int m_idx;
    std::string m_uid;
    std::string m_name;
    int m_rating;
    int m_level;
    int m_vcash;
    int m_tableIdx;
    bool m_bIsHost;
    std::string m_sex;
    std::optional<std::string> m_imgURL, m_picBig;
    bool _bLoadTest;
    bool bUpdate = false;
    bool bBasicView = false;

    std::shared_ptr<kit::Sprite> bg_spr, m_spr;
    std::shared_ptr<kit::Bitmap> bg, highlight, image;
    std::shared_ptr<kit::TextField> nameText, levelText, ratingText, vCashText, tableDetailsText;

private:
    void PlaceTexts();
    void StackTexts();
    CPlayerList* MyApp;
};
