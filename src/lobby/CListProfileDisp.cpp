/*
 * Builds the parts of a player card once, at the scale in force at construction, and refills them
 * for whichever player is picked. AddChildren and RemoveChildren only attach and detach those
 * parts, so text and picture can be set while the card is off display. UpdateStats finds the
 * player by profileData's mouseoverUID and keeps that id in im_UID, which a press on the Message
 * button acts on later. UpdateProfileImage works from a list row instead, so its caller has to
 * pass the same player's row for picture and figures to agree.
 */
#include "lobby/CListProfileDisp.h"

#include "base/Geometry.h"
#include "base/NumberText.h"
#include "comms/Shell.h"
#include "comms/Users.h"
#include "kit/Trace.h"
#include "kit/Utf8.h"
#include "lobby/CLobbyProfileDisp.h"
#include "ui/LobbyText.h"
#include "lobby/playerList/CPlayerList.h"
#include "lobby/playerList/CPlayerListObj.h"
#include "comms/CProfile.h"
#include "comms/Profile.h"
#include "ui/CButton.h"
#include "lobby/LobbyContext.h"

namespace {

// Only the font size is scaled here; x and y must arrive already scaled.
std::shared_ptr<kit::TextField> field(const std::string& font, double nominal, double scale, double x, double y) {
    auto f = kit::TextField::create();
    f->setDefaultTextFormat(LobbyText::Format(font, LobbyText::FontSize(nominal, scale), 0xFFFFFF));
    f->setAutoSize("left");
    f->setSelectable(false);
    f->setMouseEnabled(false);
    f->setX(x);
    f->setY(y);
    return f;
}

} // namespace

// Paired by position with the lines of StatsValues, the blank one included: a line added or moved
// here needs the same change there.
const char* const CListProfileDisp::kStatsTitles =
    "Rating:\nStreak:\nRunOuts:\nWins:\nLosses:\nGames:\nvCash:\nHighest Rtn:\n\nDaily Runs:\nHighest Runs:\n";

CListProfileDisp::CListProfileDisp(LobbyContext& context) : context(context) {
    setName("listProfileDisp");
    const double s = context.geometry.gameScale, sx = context.geometry.gameScaleX, sy = context.geometry.gameScaleY;
    // The card's box follows the two axis scales, while picture and heading use the single scale,
    // so the picture's square stays square when the axes differ.
    _width = 280 * sx;
    _height = 340 * sy;
    _imageSize = 128 * s;
    _headingHeight = 30 * s;
    pWidth = _width;
    pHeight = _height;

    bgSurface = kit::Sprite::create();
    statsName = field("Arial Bold", 18, s, 3, 3);
    statsLevel = field("Arial Bold", 16, s, _width - 48 * s, 4);
    statsTitles = field("Arial", 13, s, 3 + _imageSize + 10 * s, _headingHeight + 5 * s);
    statsValues = field("Arial Bold", 13, s, 3 + _imageSize + 85 * s, _headingHeight + 5 * s);
    profileImage = kit::Sprite::create();
    profileImage->setX(3);
    profileImage->setY(_headingHeight + 5 * s);

    rankings_btn = std::make_shared<CRankingsBtn>(context);
    rankings_btn->setName("rankings_btn");
    rankings_btn->setScaleX(0.6 * s);
    rankings_btn->setScaleY(0.6 * s);
    rankings_btn->setX(10);
    // Placed from the bottom up: this height already includes the 0.6 scaling set above, and the
    // Message button is then stacked on this y.
    rankings_btn->setY(_height - rankings_btn->height() - 10 * s);
    im_btn = std::make_shared<CButton>("Message", 120 * sx, 40 * sy, LobbyText::FontSize(24, s));
    im_btn->setName("im_btn");
    im_btn->setX(4 * sx);
    im_btn->setY(rankings_btn->y() - im_btn->height() - 8 * sy);
    im_btn->addEventListener(kit::MouseEvent::MOUSE_DOWN, this, &CListProfileDisp::OnIMButtonMouseDown);

    // Roll events, unlike mouse over and out, do not fire when the pointer crosses between the
    // card's own children, so the flag holds over the buttons.
    addEventListener(kit::MouseEvent::ROLL_OVER, this, &CListProfileDisp::OnMouseOver);
    addEventListener(kit::MouseEvent::ROLL_OUT, this, &CListProfileDisp::OnMouseOut);
}

void CListProfileDisp::OnMouseOver(kit::MouseEvent&) { bOnMouseOver = true; }
void CListProfileDisp::OnMouseOut(kit::MouseEvent&) { bOnMouseOver = false; }

void CListProfileDisp::AddChildren() {
    kit::Graphics& g = bgSurface->graphics();
    g.clear();
    g.beginFill(0x6688CC, 1);
    g.drawRoundRect(1, 1, _width, _height, 7, 7);
    g.endFill();
    g.beginFill(0x335588, 1);
    g.drawRoundRect(3, 3, _width - 4, _headingHeight, 7, 7);
    g.endFill();
    g.beginFill(0xEEEEEE, 1);
    // The square behind the picture; its corner must match the place given to profileImage in the
    // constructor.
    g.drawRoundRect(3, _headingHeight + 5 * context.geometry.gameScale, _imageSize, _imageSize, 7, 7);
    g.endFill();
    for (const std::shared_ptr<kit::DisplayObject>& part :
         std::initializer_list<std::shared_ptr<kit::DisplayObject>>{bgSurface, im_btn, rankings_btn, profileImage,
                                                                     statsValues, statsTitles, statsLevel, statsName})
        addChild(part);
}

void CListProfileDisp::RemoveChildren() {
    // The contains test makes this harmless on a card that is not shown.
    for (const std::shared_ptr<kit::DisplayObject>& part :
         std::initializer_list<std::shared_ptr<kit::DisplayObject>>{bgSurface, im_btn, rankings_btn, profileImage,
                                                                     statsValues, statsTitles, statsLevel, statsName})
        if (contains(part)) removeChild(part);
    // A card taken away from under the pointer gets no "rollOut".
    bOnMouseOver = false;
}

std::string CListProfileDisp::ShownName(const std::string& name) {
    // Counted and cut in code points, not bytes, so a multi-byte letter is never split: 24 letters
    // stay whole, 25 become the first 24 and the dots.
    const std::u32string cps = kit::utf8ToCodePoints(name);
    if (cps.size() <= 24) return kit::codePointsToUtf8(cps);
    return kit::codePointsToUtf8(cps.substr(0, 24)) + "...";
}

std::string CListProfileDisp::StatsValues(int rating, int streak, int runouts, int wins, int losses, int vcash,
                                          int highestRating, int dailyRunouts, int highestDailyRunouts) {
    std::string text;
    // The sixth value is games played, derived as wins plus losses: 120 and 80 give 200. It is
    // added in long long so that two large ints cannot overflow.
    for (long long v : {(long long)rating, (long long)streak, (long long)runouts, (long long)wins, (long long)losses,
                        (long long)wins + losses})
        text += std::to_string(v) + "\n";
    text += "$" + NumberText::centsToTwoDecimals(vcash) + "\n";
    text += std::to_string(highestRating) + "\n\n";
    text += "    " + std::to_string(dailyRunouts) + "\n";
    text += "    " + std::to_string(highestDailyRunouts) + "\n";
    return text;
}

void CListProfileDisp::UpdateStats() {
    const CProfile* shown = context.widgets.profileData.get();
    const Users* users = context.users();
    if (!shown || !users) return;
    const std::string uid = shown->mouseoverUID;
    const int i = users->GetUserIdxFromUID(uid);
    // Leaving here also keeps the old im_UID, so the Message button still belongs to the name on
    // the card.
    if (i < 0 || i >= static_cast<int>(users->users.size())) return;
    const User& u = users->users[static_cast<std::size_t>(i)];
    statsName->setText(ShownName(u.name));
    statsTitles->setText("");
    statsTitles->appendText(kStatsTitles);
    statsValues->setText("");
    statsValues->appendText(StatsValues(u.rating, u.streak, u.runouts, u.wins, u.losses, u.vcash, u.highestRating,
                                        u.dailyRunouts, u.highestDailyRunouts));
    statsLevel->setText("lvl " + std::to_string(u.level));
    rankings_btn->setVisible(true);
    rankings_btn->UpdatefbUID(uid);
    im_btn->setVisible(true);
    im_UID = uid;
}

void CListProfileDisp::UpdateProfileImage(int rowIdx) {
    KIT_TRACE("CListProfileDisp", "UpdateProfileImage", "UpdateProfileImage");
    profileImage->removeChildren();
    // Back to 1 before the new picture goes in, because ResizeProfileImage multiplies the current
    // scale.
    profileImage->setScaleX(1);
    profileImage->setScaleY(1);
    const CPlayerList* list = context.widgets.playerList.get();
    const CPlayerListObj* row = list && rowIdx != -1 ? list->Row(rowIdx) : nullptr;
    if (row && row->m_spr && row->m_spr->numChildren() > 0) {
        // A display object has one parent only, so adding the row's own picture would take it out
        // of the list.
        profileImage->addChild(LobbyText::Copy(*row->m_spr->getChildAt(0)));
    } else {
        const CProfile* shown = context.widgets.profileData.get();
        const std::string sex = shown ? shown->sex : std::string();
        profileImage->addChild(LobbyText::NoImage(sex, "CListProfileDisp"));
    }
    ResizeProfileImage();
}

void CListProfileDisp::ResizeProfileImage() {
    const double w = profileImage->width(), h = profileImage->height();
    if (w <= 0 || h <= 0) return;
    // With a square of 128, a 200 by 100 picture gets the factor 1.28 and becomes 256 by 128. The
    // return above keeps an empty picture from dividing by zero.
    const double factor = w > h ? _imageSize / h : _imageSize / w;
    profileImage->setScaleX(profileImage->scaleX() * factor);
    profileImage->setScaleY(profileImage->scaleY() * factor);
}

void CListProfileDisp::OnIMButtonMouseDown(kit::MouseEvent&) {
    const Profile* me = context.me.get();
    const std::string mine = me ? me->fbUID : std::string();
    if (!context.widgets.layer()) return;
    // No message goes to an empty id or to the local player, yet the card closes either way.
    // Without a layer the press does nothing at all.
    if (!im_UID.empty() && im_UID != mine) context.needs.messagePlayerChosen(im_UID);
    context.widgets.DestroyListProfileDisp();
}
