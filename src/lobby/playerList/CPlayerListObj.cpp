#include "lobby/playerList/CPlayerListObj.h"

#include "base/Geometry.h"
#include "comms/Shell.h"
#include "comms/Users.h"
#include "kit/Assets.h"
#include "kit/BitmapData.h"
#include "kit/Trace.h"
#include "lobby/CListProfileDisp.h"
#include "ui/LobbyText.h"
#include "lobby/playerList/AvatarNames.h"
#include "lobby/playerList/CPlayerList.h"
#include "comms/Profile.h"
#include "comms/CProfile.h"
#include "base/NumberText.h"
#include "lobby/LobbyContext.h"

#include <cstdlib>

namespace {

constexpr std::size_t kRowNameChars = 10;
constexpr std::uint32_t kCashColour = 0x9D5100;
constexpr std::uint32_t kTableColour = 0xAA0000;
// The strip stands 2 pixels right of the row's left edge and ends where the list's scroll track
// begins; the picture keeps as far inside it at its top and bottom as at its left.
constexpr double kStripX = 2;
constexpr double kPictureInset = 2;
// A text field's gutter around its lines.
constexpr double kRowGutter = 2;

void tracePlayerListObj(const char* method, const std::string& text) { KIT_TRACE("CPlayerListObj", method, text); }

std::string cashFont() {
    const char* id = "fonts/GarrisonBD.ttf";
    return kit::Assets::exists(id) ? kit::Assets::getFont(id).fontName : std::string("Arial Bold");
}

std::shared_ptr<kit::TextField> rowLabel() {
    auto t = kit::TextField::create();
    t->setAutoSize("left");
    t->setSelectable(false);
    t->setMouseEnabled(false);
    return t;
}

} // namespace

std::uint32_t CPlayerListObj::RatingColour(int rating) {
    if (rating < 1200) return 0x28BE00;
    if (rating < 1500) return 0x00A3D9;
    if (rating < 1800) return 0x8A0BCB;
    if (rating < 2100) return 0xFF7300;
    return 0xDF0B0B;
}

CPlayerListObj::CPlayerListObj(CPlayerList* list, int idx, const std::string& uid, const std::string& name, int rating,
                               int vcash, const std::string& sex, int tableIdx, bool bIsHost, int level, double width,
                               double height, bool bLoadTest)
    : context(list->context), m_idx(idx), m_uid(uid), m_name(LobbyText::Clean(name)), m_rating(rating), m_level(level),
      m_vcash(vcash), m_tableIdx(tableIdx), m_bIsHost(bIsHost), m_sex(sex), _bLoadTest(bLoadTest), MyApp(list) {
    const double sx = context.geometry.gameScaleX, s = context.geometry.gameScale;
    setDoubleClickEnabled(true);

    bg_spr = kit::Sprite::create();
    bg = LobbyText::Picture("img/tableplayerlistbg.png", "CPlayerListObj");
    bg_spr->addChild(bg);
    bg_spr->setButtonMode(true);
    bg_spr->setDoubleClickEnabled(true);
    bg_spr->setWidth(width - kStripX);
    bg_spr->setHeight(height);
    bg_spr->setX(kStripX);
    addChild(bg_spr);

    // The tint spans the row, from its left edge to the track.
    highlight = kit::Bitmap::create(std::make_shared<kit::BitmapData>(
        std::max(1, int(bg_spr->width() + kStripX)), std::max(1, int(bg_spr->height())), false, 0xFF4A97D2));
    highlight->setAlpha(0.15);
    highlight->setVisible(false);
    addChild(highlight);

    m_spr = kit::Sprite::create();
    m_spr->setX(kStripX + kPictureInset);
    m_spr->setY(kPictureInset);
    m_spr->setDoubleClickEnabled(true);
    image = LobbyText::Picture(sex == "male" ? "img/noimagem.png" : "img/noimagef.png", "CPlayerListObj");
    m_spr->addChild(image);
    addChild(m_spr);
    ReSizeSpr();

    nameText = rowLabel();
    nameText->setDefaultTextFormat(LobbyText::Format("Arial Bold", LobbyText::FontSize(16, s), 0x000000));
    nameText->setText(LobbyText::Shorten(m_name, kRowNameChars));
    nameText->setX(m_spr->width() + 8 * sx);

    levelText = rowLabel();
    levelText->setDefaultTextFormat(LobbyText::Format("Arial Bold", LobbyText::FontSize(13, s), 0x222222));
    levelText->setText("lvl " + std::to_string(level));
    levelText->setX(m_spr->width() + 8 * sx);

    ratingText = rowLabel();
    ratingText->setDefaultTextFormat(LobbyText::Format("Arial Black", LobbyText::FontSize(16, s), RatingColour(rating)));
    ratingText->setText("|R| " + std::to_string(rating));
    ratingText->setX(m_spr->width() + 8 * sx);
    StackTexts();

    vCashText = rowLabel();
    UpdateVCash(vcash);

    tableDetailsText = rowLabel();
    tableDetailsText->setDefaultTextFormat(LobbyText::Format("Arial Bold", LobbyText::FontSize(16, s), kCashColour));
    tableDetailsText->setX(bg_spr->width() - 50 * sx);
    tableDetailsText->setY(0);
    if (tableIdx != -1) tableDetailsText->setText("tbl " + std::to_string(tableIdx + 1) + (bIsHost ? "*" : ""));

    for (const auto& t : {nameText, levelText, ratingText, vCashText, tableDetailsText}) addChild(t);

    addEventListener(kit::MouseEvent::CLICK, this, &CPlayerListObj::OnClick);
    addEventListener(kit::MouseEvent::DOUBLE_CLICK, this, &CPlayerListObj::OnDoubleClick);
    addEventListener(kit::MouseEvent::MOUSE_OVER, this, &CPlayerListObj::OnMouseOver);
    addEventListener(kit::MouseEvent::MOUSE_OUT, this, &CPlayerListObj::OnMouseOut);
    addEventListener(kit::Event::ADDED_TO_STAGE, this, &CPlayerListObj::OnAddedToStage);
}

// The picture keeps its proportions inside a square as high as the strip less its insets,
// whatever its shape: a tall one sized by its width would reach into the next row, which is
// drawn over it, and a wide one sized by its height would run under the texts, which are placed
// for a square picture and stay where they are when a picture arrives.
void CPlayerListObj::ReSizeSpr() {
    const double side = bg_spr->height() - 2 * kPictureInset;
    const double w0 = m_spr->width(), h0 = m_spr->height();
    if (w0 <= 0 || h0 <= 0 || side <= 0) return;
    const double k = side / std::max(w0, h0);
    m_spr->setWidth(w0 * k);
    m_spr->setHeight(h0 * k);
}

// The name, the rating and the level stand one under another in the strip: the name's box from
// its top, the level's box down to its bottom and the rating between them. The three lines in
// their fonts' whole height are a little taller than the strip at every scale, so the two joins
// share what is missing equally; a share that small falls in the fonts' leading (the tall room
// above the rating's capitals), never on a glyph. Nothing of a row reaches into the next one.
void CPlayerListObj::StackTexts() {
    const double strip = bg_spr->height();
    const double lines = nameText->textHeight() + ratingText->textHeight() + levelText->textHeight();
    const double join = (strip - 2 * kRowGutter - lines) / 2;
    nameText->setY(0);
    ratingText->setY(nameText->textHeight() + join);
    levelText->setY(strip - levelText->height());
}

void CPlayerListObj::PlaceTexts() {
    const double sx = context.geometry.gameScaleX, s = context.geometry.gameScale;
    nameText->setDefaultTextFormat(LobbyText::Format("Arial Bold", LobbyText::FontSize(16, s), 0x000000));
    nameText->setText(nameText->text());
    nameText->setX(m_spr->width() + 8 * sx);
    UpdateLevelText(m_level);
    UpdateRatingText(m_rating);
    // The table and the cash keep the look and the place their own updates give them, so a
    // new lay-out (every resize in the lobby) leaves them where they were.
    UpdateTableText(m_tableIdx, m_bIsHost);
    tableDetailsText->setX(bg_spr->width() - 50 * sx);
    tableDetailsText->setY(0);
    UpdateVCash(m_vcash);
}

void CPlayerListObj::ResizeEx(double width, double height) {
    bg_spr->setWidth(width - kStripX);
    bg_spr->setHeight(height);
    // The tint covers the row at its new size, as the one the row was made with did.
    highlight->setWidth(std::max(1, int(bg_spr->width() + kStripX)));
    highlight->setHeight(std::max(1, int(bg_spr->height())));
    ReSizeSpr();
    PlaceTexts();
}

void CPlayerListObj::UpdateRatingText(int rating) {
    m_rating = rating;
    ratingText->setDefaultTextFormat(
        LobbyText::Format("Arial Black", LobbyText::FontSize(16, context.geometry.gameScale), RatingColour(rating)));
    ratingText->setText("|R| " + std::to_string(rating));
    ratingText->setX(m_spr->width() + 8 * context.geometry.gameScaleX);
    StackTexts();
}

void CPlayerListObj::UpdateLevelText(int level) {
    m_level = level;
    levelText->setDefaultTextFormat(
        LobbyText::Format("Arial Bold", LobbyText::FontSize(13, context.geometry.gameScale), 0x222222));
    levelText->setText("lvl " + std::to_string(level));
    levelText->setX(m_spr->width() + 8 * context.geometry.gameScaleX);
    StackTexts();
}

void CPlayerListObj::UpdateTableText(int tableIdx, bool host) {
    m_tableIdx = tableIdx;
    if (tableIdx == -1) {
        tableDetailsText->setText("");
    } else {
        m_bIsHost = host;
        tableDetailsText->setText("tbl " + std::to_string(tableIdx + 1) + (host ? "*" : ""));
    }
    tableDetailsText->setDefaultTextFormat(
        LobbyText::Format("Arial Black", LobbyText::FontSize(14, context.geometry.gameScale), kTableColour));
    tableDetailsText->setText(tableDetailsText->text());
}

void CPlayerListObj::UpdateVCash(int vcash) {
    m_vcash = vcash;
    vCashText->setEmbedFonts(true);
    vCashText->setY(30 * context.geometry.gameScaleY);
    vCashText->setAntiAliasType("advanced");
    vCashText->setDefaultTextFormat(
        LobbyText::Format(cashFont(), LobbyText::FontSize(13, context.geometry.gameScale), kCashColour));
    // Deliberately without a sign; the magnitude is taken in 64 bits, so the lowest 32-bit
    // amount still prints.
    vCashText->setText(NumberText::cashText(std::llabs(static_cast<long long>(vcash))));
    vCashText->setX(bg_spr->width() - vCashText->width() - 2 * context.geometry.gameScaleX);
}

void CPlayerListObj::UpdateAvatar() {
    const Users* u = context.users();
    if (!u || u->GetUserIdxFromUID(m_uid) == -1) return;
    UpdateImageFromAsset(AvatarNames::PicturePath(u->AvatarData(m_uid)));
    const CProfile* shown = context.widgets.profileData.get();
    const std::string friendUID = shown ? shown->friendUID : std::string();
    tracePlayerListObj("UpdateAvatar", "UpdateAvatar, m_uid: " + m_uid + ", friendUID: " + friendUID);
    // The profile panel holds a copy of this row's picture, taken when it was filled; the
    // avatar can arrive after that (it does at every guest login), so the panel takes the
    // new picture now.
    if (shown && m_uid == friendUID) context.needs.requestProfile(m_uid);
}

void CPlayerListObj::UpdateImageFromAsset(const std::string& path) {
    const Users* u = context.users();
    if (!u || !u->GetUser(m_idx)) return;
    m_spr->removeChildren();
    image = LobbyText::Picture(path, "CPlayerListObj");
    m_spr->setScaleX(1);
    m_spr->setScaleY(1);
    m_spr->addChild(image);
    ReSizeSpr();
    m_spr->setCacheAsBitmap(true);
}

void CPlayerListObj::UpdateImageUrl(const std::optional<std::string>& imgURL, const std::optional<std::string>& picBig) {
    m_imgURL = imgURL;
    m_picBig = picBig;
}

void CPlayerListObj::SetBasicView(bool b) {
    bBasicView = b;
    tableDetailsText->setVisible(!b);
}

void CPlayerListObj::Destroy() { m_spr->removeChildren(); }

void CPlayerListObj::OnMouseOver(kit::MouseEvent&) { highlight->setVisible(true); }
void CPlayerListObj::OnMouseOut(kit::MouseEvent&) { highlight->setVisible(false); }

void CPlayerListObj::OnAddedToStage(kit::Event&) {
    removeEventListener(kit::Event::ADDED_TO_STAGE, this, &CPlayerListObj::OnAddedToStage);
    UpdateAvatar();
}

void CPlayerListObj::OnClick(kit::MouseEvent&) {
    const LobbyNeeds& needs = context.needs;
    // Without the shared controller there is no card and no panel to fill.
    if (!context.widgets.layer()) return;
    if (context.local.InLobby()) {
        // The lobby's profile panel shows whoever the shared card record names.
        if (!needs.requestProfile(m_uid))
            if (CProfile* shown = context.widgets.profileData.get()) shown->friendUID = m_uid;
        tracePlayerListObj("OnClick", "profile shown: " + m_uid);
        return;
    }
    const CPlayerList* list = context.widgets.playerList.get();
    const double lx = list ? list->x() : 0, ly = list ? list->y() : 0;
    double y = ly;
    if (ly + CListProfileDisp::pHeight > context.geometry.stageHeight)
        y = context.geometry.stageHeight - CListProfileDisp::pHeight;
    context.widgets.CreateListProfileDisp(lx - CListProfileDisp::pWidth, y, m_idx);
}

void CPlayerListObj::OnDoubleClick(kit::MouseEvent&) {
    const Profile* me = context.me.get();
    const std::string mine = me ? me->fbUID : std::string();
    if (!m_uid.empty() && m_uid != mine) context.needs.messagePlayerChosen(m_uid);
    context.widgets.DestroyListProfileDisp();
}
