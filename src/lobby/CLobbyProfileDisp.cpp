/*
 * Builds the lobby panel for one player and fills it from three shared sources: the profile record
 * names the player, the user table gives the figures, and the online-player list gives the
 * picture. The constructor lays everything out empty; UpdateStats and UpdateProfileImage then look
 * the player up by uid and change nothing when their source lacks him. KeepWhatWasShownBy fills
 * gaps from a panel being replaced. ShowPicture also switches the own-profile look on and off. The
 * find-match button's alpha doubles as its enabled state, which ShowGameSearch sets and the
 * button's handlers check.
 */
#include "lobby/CLobbyProfileDisp.h"

#include "ui/WidgetArt.h"
#include "base/Geometry.h"
#include "base/NumberText.h"
#include "comms/Shell.h"
#include "comms/Users.h"
#include "kit/Assets.h"
#include "kit/BitmapData.h"
#include "kit/Trace.h"
#include "lobby/CGameSerach.h"
#include "lobby/CLobbyCtrl.h"
#include "ui/LobbyText.h"
#include "lobby/playerList/CPlayerList.h"
#include "lobby/playerList/CPlayerListObj.h"
#include "comms/CProfile.h"
#include "comms/Profile.h"
#include "lobby/LobbyContext.h"
#include "lobby/TableJoin.h"

#include <algorithm>
#include <cmath>

namespace {

void traceProfileDisp(const char* method, const std::string& text) { KIT_TRACE("CLobbyProfileDisp", method, text); }

// The fields size themselves to their text, so width() is the text's real width; fitting the name
// and centring the level both depend on that.
std::shared_ptr<kit::TextField> profileField(const std::string& font, int size) {
    auto f = kit::TextField::create();
    f->setDefaultTextFormat(LobbyText::Format(font, size, 0xFFFFFF));
    f->setSelectable(false);
    f->setMouseEnabled(false);
    f->setAutoSize("left");
    return f;
}

// The local player is the record in slot 0. An idx of -1 there means the slot is not filled yet,
// so callers get null both before the user table exists and before the local record does.
const User* profileLocalUser(const LobbyContext& context) {
    const Users* users = context.users();
    if (!users || users->users[0].idx == -1) return nullptr;
    return &users->users[0];
}

} // namespace

// Same order, line for line, as StatsValues writes: the two columns are separate text fields side
// by side, so a title added, dropped or moved here needs the same change there. Games has no
// stored figure; StatsValues adds wins and losses for it.
const char* const CLobbyProfileDisp::kStatsTitles =
    "Rating:\nStreak:\nRunOuts:\nWins:\nLosses:\nGames:\nDaily Runs:\nHighest Rtn:\nHighest Runs:\nHigh Streak:\n"
    "vCash:\n";

// -- the rankings button ------------------------------------------------------------------------

CRankingsBtn::CRankingsBtn(LobbyContext& context) : context(context) {
    // Both pictures are loaded up front, and the sprite holds one of them at a time. The listeners
    // sit on the sprite, so swapping pictures does not disturb them.
    rankings_bmp = LobbyText::Picture("img/rankings_btn.png", "CRankingsBtn");
    rankings_mo_bmp = LobbyText::Picture("img/rankings_btn_mo.png", "CRankingsBtn");
    rankings_spr = kit::Sprite::create();
    rankings_spr->setName("rankings_spr");
    rankings_spr->addChild(rankings_bmp);
    rankings_spr->setButtonMode(true);
    rankings_spr->setUseHandCursor(true);
    addChild(rankings_spr);
    rankings_spr->addEventListener(kit::MouseEvent::MOUSE_OVER, this, &CRankingsBtn::OnMouseOver);
    rankings_spr->addEventListener(kit::MouseEvent::MOUSE_OUT, this, &CRankingsBtn::OnMouseOut);
    rankings_spr->addEventListener(kit::MouseEvent::MOUSE_DOWN, this, &CRankingsBtn::OnMouseDown);
}

void CRankingsBtn::Show(const std::shared_ptr<kit::Bitmap>& picture) {
    rankings_spr->removeChildren();
    rankings_spr->addChild(picture);
}

void CRankingsBtn::OnMouseOver(kit::MouseEvent&) { Show(rankings_mo_bmp); }

void CRankingsBtn::OnMouseOut(kit::MouseEvent&) { Show(rankings_bmp); }

void CRankingsBtn::OnMouseDown(kit::MouseEvent&) {
    Show(rankings_mo_bmp);
    const Profile* me = context.me.get();
    // Without a uid from UpdatefbUID the button falls back to the local player's own and keeps it
    // for later presses. With neither, no request goes out, but the list's profile display still
    // closes.
    if (!fbUID && me) fbUID = me->fbUID;
    Shell* shell = context.shell.get();
    if (fbUID && shell) shell->SendServerRankDataRequest(*fbUID);
    // This button may belong to the display destroyed here, so the call stays last, after the last
    // use of fbUID.
    context.widgets.DestroyListProfileDisp();
}

// -- the panel ----------------------------------------------------------------------------------

CLobbyProfileDisp::CLobbyProfileDisp(CLobbyCtrl* app, double width, double height, bool buttonsEnabled)
    : context(app->context), MyApp(app), m_width(width), m_height(height) {
    const double s = context.geometry.gameScale, sx = context.geometry.gameScaleX, sy = context.geometry.gameScaleY;
    const double W = m_width, H = m_height;

    _background = LobbyText::Picture("img/lobbyprofilebg.png", "CLobbyProfileDisp");
    _background->setWidth(W);
    _background->setHeight(H);
    addChild(_background);

    _gameSearch_bmp = LobbyText::Picture("img/findmatchbtn.png", "CLobbyProfileDisp");
    _gameSearch_mo_bmp = LobbyText::Picture("img/findmatchbtn_mo.png", "CLobbyProfileDisp");
    _gameSearch_spr = PictureButton(_gameSearch_bmp, 10 * sy);
    _gameSearch_spr->setName("_gameSearch_spr");
    _gamePractice_bmp = LobbyText::Picture("img/gamepracticebtn.png", "CLobbyProfileDisp");
    _gamePractice_mo_bmp = LobbyText::Picture("img/gamepracticebtn_mo.png", "CLobbyProfileDisp");
    // The find-match button has to exist first: this y is its y plus its scaled height plus a gap.
    _gamePractice_spr = PictureButton(_gamePractice_bmp, _gameSearch_spr->y() + _gameSearch_spr->height() + 20 * sy);
    _gamePractice_spr->setName("_gamePractice_spr");

    statsName = profileField("Arial Black", LobbyText::FontSize(20, s));
    statsName->setWidth(185);
    statsName->setHeight(26);
    statsName->setX(10);
    statsName->setY(0.32 * H);
    addChild(statsName);
    // The figures' column runs down the panel, which grows with the window's height: sized by
    // the width's scale alone, a wide window made it taller than its share and left the
    // banners under it no room. At 950 x 700 both scales give the same whole size.
    const int figuresSize = LobbyText::FontSize(14, std::min(s, sy));
    statsTitles = profileField("Arial", figuresSize);
    statsTitles->setX(0.45 * W);
    statsTitles->setY(0.38 * H);
    addChild(statsTitles);
    statsValues = profileField("Arial Bold", figuresSize);
    statsValues->setX(0.79 * W);
    statsValues->setY(0.38 * H);
    addChild(statsValues);

    profileImageBG = kit::Sprite::create();
    profileImageBG->setX(4 * sx);
    profileImageBG->setY(0.39 * H);
    // Drawn before the level field is placed, because the frame's width and height come from this
    // drawing.
    DrawImageBG(0xFFFFFF);
    addChild(profileImageBG);
    profileImage = kit::Sprite::create();
    profileImage->setX(profileImageBG->x() + 2 * s);
    profileImage->setY(profileImageBG->y() + 2 * s);
    addChild(profileImage);

    statsLevel = profileField("Arial Black", LobbyText::FontSize(24, s));
    statsLevel->setText("");
    // Only a starting place, as the field is still empty; UpdateStats centres the level again once
    // its text has a width.
    statsLevel->setX(profileImage->x() + (profileImageBG->width() - statsLevel->width()) / 2);
    statsLevel->setY(profileImage->y() + profileImageBG->height() + 40 * sy);
    addChild(statsLevel);

    // Not added to the panel here: ShowPicture adds the badge when the player shown is the local
    // one.
    touchBmp = LobbyText::Picture("img/touchb.png", "CLobbyProfileDisp");
    touchBmp->setScaleX(0.4 * s);
    touchBmp->setScaleY(0.4 * s);

    rankings_btn = std::make_shared<CRankingsBtn>(context);
    rankings_btn->setScaleX(0.7 * s);
    rankings_btn->setScaleY(0.7 * s);
    rankings_btn->setX((W - rankings_btn->width()) / 2);
    rankings_btn->setY(H - rankings_btn->height() - 5 * sy);
    // Hidden until UpdateStats has found a record and can tell the button whose rankings to ask
    // for.
    rankings_btn->setVisible(false);
    addChild(rankings_btn);

    const std::string click = "sfx/click" + context.soundExtension;
    // A missing sound file leaves this null, and Click then stays silent.
    mySFX_click = kit::Assets::exists(click) ? kit::Assets::getSound(click) : nullptr;

    _gameSearch_spr->addEventListener(kit::MouseEvent::MOUSE_OVER, this, &CLobbyProfileDisp::OnGameSearchMouseOver);
    _gameSearch_spr->addEventListener(kit::MouseEvent::MOUSE_OUT, this, &CLobbyProfileDisp::OnGameSearchMouseOut);
    _gameSearch_spr->addEventListener(kit::MouseEvent::CLICK, this, &CLobbyProfileDisp::OnGameSearchClick);
    _gamePractice_spr->addEventListener(kit::MouseEvent::MOUSE_OVER, this,
                                        &CLobbyProfileDisp::OnGamePracticeMouseOver);
    _gamePractice_spr->addEventListener(kit::MouseEvent::MOUSE_OUT, this, &CLobbyProfileDisp::OnGamePracticeMouseOut);
    _gamePractice_spr->addEventListener(kit::MouseEvent::CLICK, this, &CLobbyProfileDisp::OnGamePracticeClick);

    // Half alpha is more than a look: the find-match handlers return while alpha is below 1, so
    // the button is dead until ShowGameSearch(true) restores it. The practice handlers have no
    // such check, so that button is hidden instead.
    if (!buttonsEnabled) {
        _gameSearch_spr->setAlpha(0.5);
        _gamePractice_spr->setVisible(false);
    }
}

std::shared_ptr<kit::Sprite> CLobbyProfileDisp::PictureButton(const std::shared_ptr<kit::Bitmap>& picture, double y) {
    auto button = kit::Sprite::create();
    button->addChild(picture);
    // Scaled before it is centred, since the width read for x must already include the scale. In a
    // panel 200 wide, a button 120 wide after scaling gets x = 40.
    button->setScaleX(0.68 * context.geometry.gameScale);
    button->setScaleY(0.68 * context.geometry.gameScale);
    button->setX((m_width - button->width()) / 2);
    button->setY(y);
    button->setButtonMode(true);
    button->setUseHandCursor(true);
    addChild(button);
    return button;
}

void CLobbyProfileDisp::DrawImageBG(std::uint32_t colour) {
    const double s = context.geometry.gameScale;
    // The picture's longer side is 0.4 of the panel's width, and the frame adds 2 * s on each
    // side, matching the offset the constructor gives profileImage. With a width of 200 and s = 1
    // the frame is 84 and the picture 80.
    const double side = 0.4 * m_width + 4 * s;
    profileImageBG->graphics().clear();
    profileImageBG->graphics().beginFill(colour);
    profileImageBG->graphics().drawRoundRect(0, 0, side, side, 4 * s, 4 * s);
    profileImageBG->graphics().endFill();
}

std::string CLobbyProfileDisp::StatsValues(int rating, int streak, int runouts, int wins, int losses,
                                           int dailyRunouts, int highestRating, int highestDailyRunouts,
                                           int highestStreak, int vcash) {
    std::string text;
    // Widened to 64 bits so that wins + losses cannot overflow an int. With 12 wins and 8 losses
    // the sixth line reads 20.
    for (long long v : {(long long)rating, (long long)streak, (long long)runouts, (long long)wins, (long long)losses,
                        (long long)wins + losses, (long long)dailyRunouts, (long long)highestRating,
                        (long long)highestDailyRunouts, (long long)highestStreak})
        text += std::to_string(v) + "\n";
    // The balance is held in hundredths: 1250 goes to the formatter as 12.5, behind the dollar
    // sign.
    return text + "$" + NumberText::realToText(vcash * 0.01) + "\n";
}

void CLobbyProfileDisp::UpdateStats() {
    const CProfile* shown = context.widgets.profileData.get();
    const Users* users = context.users();
    if (!shown || !users) return;
    const CProfile& p = *shown;
    // The profile record gives only a uid, so the user table is searched for its slot. A result
    // outside the table, on either side, leaves the name and the figures as they were.
    const int at = users->GetUserIdxFromUID(p.friendUID);
    if (at < 0 || at >= static_cast<int>(users->users.size())) return;
    const User& u = users->users[static_cast<std::size_t>(at)];

    // Set before the check below, so the name shows even while the figures are withheld.
    ShowName(p.friendUID, p.friendName);
    if (MyApp && MyApp->FiguresWithheld()) {
        ClearStats();
        return;
    }
    statsTitles->setText(kStatsTitles);
    statsValues->setText(StatsValues(u.rating, u.streak, u.runouts, u.wins, u.losses, u.dailyRunouts, u.highestRating,
                                     u.highestDailyRunouts, u.highestStreak, u.vcash));
    statsLevel->setText("lvl " + std::to_string(u.level));
    // Needs the new text in place, because the field's width follows it. The level is centred
    // under the frame, not under the picture, which may be narrower.
    statsLevel->setX(profileImageBG->x() + (profileImageBG->width() - statsLevel->width()) / 2);
    statsLevel->setY(profileImageBG->y() + profileImageBG->height() + 6 * context.geometry.gameScaleY);
    rankings_btn->setVisible(true);
    rankings_btn->UpdatefbUID(p.friendUID);
    // The banners are placed again only when this is the panel the controller holds; a panel not
    // yet stored there, or already replaced, leaves them alone.
    if (MyApp && MyApp->lobbyProfileDisp.get() == this) MyApp->PlaceBanners();
}

void CLobbyProfileDisp::ShowName(const std::string& uid, const std::string& name) {
    const double s = context.geometry.gameScale;
    // Starts again from the full size, so the width measured below is not that of a size shrunk
    // for an earlier name.
    statsName->setDefaultTextFormat(LobbyText::Format("Arial Black", LobbyText::FontSize(20, s), 0xFFFFFF));
    statsName->setText(LobbyText::Clean(name));
    if (statsName->width() > 0.9 * m_width) {
        // One whole size for the whole name, so that it fits 90 % of the panel.
        const int size = static_cast<int>(20 * s * 0.9 * m_width / statsName->width());
        statsName->setTextFormat(LobbyText::Format("Arial Black", size, 0xFFFFFF));
    }
    nameOf_ = uid;
    // Kept as given, not cleaned, since a replacing panel passes it through ShowName again.
    name_ = name;
}

void CLobbyProfileDisp::ClearStats() {
    statsTitles->setText("");
    statsValues->setText("");
    statsLevel->setText("");
    rankings_btn->setVisible(false);
}

void CLobbyProfileDisp::UpdateProfileImage() {
    const CProfile* shown = context.widgets.profileData.get();
    const CPlayerList* list = context.widgets.playerList.get();
    if (!shown || !list) return;
    const CProfile& p = *shown;
    const int index = list->GetIdxFromUID(p.friendUID);
    // A player without a row keeps the panel's present picture; a row without a picture gets the
    // default one for the record's sex below.
    if (index < 0) return;
    traceProfileDisp("UpdateProfileImage", "UpdateProfileImage");
    std::shared_ptr<kit::Bitmap> picture;
    const CPlayerListObj* row = list->Row(index);
    if (row && row->m_spr && row->m_spr->numChildren() > 0) {
        // Inside this block "shown" is the row's display object and hides the profile pointer of
        // the same name. The panel takes a copy, so the row keeps its own picture.
        kit::DisplayObject& shown = *row->m_spr->getChildAt(0);
        traceProfileDisp("UpdateProfileImage", "UpdateProfileImage w: " + std::to_string(static_cast<int>(shown.width())));
        picture = LobbyText::Copy(shown);
    } else {
        picture = LobbyText::NoImage(p.sex, "CLobbyProfileDisp");
    }
    ShowPicture(picture);
}

void CLobbyProfileDisp::KeepWhatWasShownBy(const CLobbyProfileDisp& replaced) {
    // The room lets every player go when the connection is lost, and the panel made again by a
    // resize then finds neither a row to take the picture from nor a record to take the name
    // from: it shows the picture and the name the panel it replaces showed, as that panel still
    // does in a window not resized.
    const CProfile* shown = context.widgets.profileData.get();
    if (!shown) return;
    // Picture and name are taken separately, each only where this panel has none and the old one
    // showed the same uid. Without the uid check, a player selected in between would appear with
    // someone else's picture or name.
    if (profileImage->numChildren() == 0 && replaced.profileImage->numChildren() > 0 &&
        replaced.pictureOf_ == shown->friendUID)
        ShowPicture(LobbyText::Copy(*replaced.profileImage->getChildAt(0)));
    if (statsName->text().empty() && !replaced.name_.empty() && replaced.nameOf_ == shown->friendUID)
        ShowName(replaced.nameOf_, replaced.name_);
}

void CLobbyProfileDisp::ShowPicture(const std::shared_ptr<kit::Bitmap>& picture) {
    const CProfile* shown = context.widgets.profileData.get();
    if (!shown) return;
    const CProfile& p = *shown;
    profileImage->removeChildren();
    profileImage->setScaleX(1);
    profileImage->setScaleY(1);
    profileImage->addChild(picture);
    pictureOf_ = p.friendUID;
    // Must run before the badge is placed below, which reads the picture's final width and height.
    ResizeProfileImage();

    const Profile* me = context.me.get();
    const bool own = me && p.friendUID == me->fbUID;
    // The flag records that the own-profile look is on. Repeated updates for the local player
    // therefore add no second listener, and the other branch undoes the look once, when another
    // player follows him.
    if (own && !bProfileImageMouseDownEventAdded) {
        bProfileImageMouseDownEventAdded = true;
        profileImage->addEventListener(kit::MouseEvent::MOUSE_DOWN, this, &CLobbyProfileDisp::OnProfileImageMouseDown);
        profileImage->setButtonMode(true);
        profileImage->setUseHandCursor(true);
        DrawImageBG(0x99DD99);
        // On the picture's lower right corner, a third of it beyond; in a narrow panel that
        // third would lie over the figures' titles, so there the badge ends where they begin.
        touchBmp->setX(std::min(profileImage->x() + profileImage->width() - 0.7 * touchBmp->width(),
                                statsTitles->x() - touchBmp->width()));
        touchBmp->setY(profileImage->y() + profileImage->height() - 0.5 * touchBmp->height());
        addChild(touchBmp);
    } else if (!own && bProfileImageMouseDownEventAdded) {
        bProfileImageMouseDownEventAdded = false;
        profileImage->removeEventListener(kit::MouseEvent::MOUSE_DOWN, this,
                                          &CLobbyProfileDisp::OnProfileImageMouseDown);
        profileImage->setButtonMode(false);
        profileImage->setUseHandCursor(false);
        DrawImageBG(0xFFFFFF);
        if (contains(touchBmp)) removeChild(touchBmp);
    }
}

void CLobbyProfileDisp::ResizeProfileImage() {
    // The measured size already includes the present scale, and the factor multiplies that scale,
    // so calling this twice changes nothing more. In a panel 200 wide a 160 x 100 picture gets the
    // factor 0.5 and becomes 80 x 50. An empty picture returns early, before the division.
    const double longer = std::max(profileImage->width(), profileImage->height());
    if (longer <= 0) return;
    const double factor = 0.4 * m_width / longer;
    profileImage->setScaleX(profileImage->scaleX() * factor);
    profileImage->setScaleY(profileImage->scaleY() * factor);
}

// Dimming is unconditional, but lighting needs a local record whose searchGameStatus is 0. A call
// with true at any other time leaves the button as it is.
void CLobbyProfileDisp::ShowGameSearch(bool show) {
    if (!show) {
        _gameSearch_spr->setAlpha(0.5);
        return;
    }
    const User* me = profileLocalUser(context);
    if (me && me->searchGameStatus == 0) _gameSearch_spr->setAlpha(1);
}

void CLobbyProfileDisp::ShowPractice(bool show) { _gamePractice_spr->setVisible(show); }

void CLobbyProfileDisp::Click() {
    if (mySFX_click) sfxchannel = mySFX_click->play(0, 0, kit::SoundTransform(1.0));
}

void CLobbyProfileDisp::OnGameSearchMouseOver(kit::MouseEvent&) {
    if (_gameSearch_spr->alpha() < 1) return;
    widgetart::show(*_gameSearch_spr, _gameSearch_mo_bmp);
    Click();
}

void CLobbyProfileDisp::OnGameSearchMouseOut(kit::MouseEvent&) {
    if (_gameSearch_spr->alpha() < 1) return;
    widgetart::show(*_gameSearch_spr, _gameSearch_bmp);
}

void CLobbyProfileDisp::OnGameSearchClick(kit::MouseEvent&) {
    if (_gameSearch_spr->alpha() < 1) return;
    // Without the local record (the login not yet accepted) there is nothing to search for.
    if (!profileLocalUser(context)) return traceProfileDisp("OnGameSearchClick", "no local user yet; no search");
    if (CGameSerach* search = context.widgets.gameSearch.get()) search->StartSearch();
    // Dimmed at once, so further clicks are ignored until ShowGameSearch(true) lights the button
    // again.
    _gameSearch_spr->setAlpha(0.5);
}

void CLobbyProfileDisp::OnGamePracticeMouseOver(kit::MouseEvent&) {
    widgetart::show(*_gamePractice_spr, _gamePractice_mo_bmp);
    Click();
}

void CLobbyProfileDisp::OnGamePracticeMouseOut(kit::MouseEvent&) { widgetart::show(*_gamePractice_spr, _gamePractice_bmp); }

void CLobbyProfileDisp::OnGamePracticeClick(kit::MouseEvent&) {
    RequestTableJoin(context, 99, 0);
}

// ShowPicture registers this only while the local player is shown and removes it for others, so no
// check of whose picture it is happens here.
void CLobbyProfileDisp::OnProfileImageMouseDown(kit::MouseEvent&) {
    if (CLobbyCtrl* lobby = context.lobbyCtrl.get()) lobby->ShowAvatarChanger(true);
}
