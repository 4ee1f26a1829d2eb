#include "lobby/tableList/CTableListObj.h"

#include "app/Main.h"
#include "base/NumberText.h"
#include "comms/Outbox.h"
#include "game/CTable.h"
#include "game/CTableCtrl.h"
#include "kit/Trace.h"
#include "lobby/LobbyText.h"

namespace {

constexpr std::uint32_t kCardColour = 0x49577B;
constexpr std::size_t kNameChars = 10;
const char* const kGamePictures[] = {"img/tablelist/tbl_8ball.png", "img/tablelist/tbl_9ball.png",
                                     "img/tablelist/tbl_6ball.png", "img/tablelist/tbl_15ball.png"};
const std::string kEmptyDescription = "8-Ball Std, Bet: $0.10";

} // namespace

CTableListObj::CTableListObj(CTableList* list, int idx, int width, int height)
    : m_idx(idx), m_objWidth(width), m_objHeight(height), m_gameScaleLobbyX(Main::gameScaleX),
      m_gameScaleLobbyY(Main::gameScaleY), MyApp(list) {
    const double sx = m_gameScaleLobbyX, sy = m_gameScaleLobbyY;
    setDoubleClickEnabled(true);

    bg_spr = kit::Sprite::create();
    bg_spr->setDoubleClickEnabled(true);
    bg_spr->setUseHandCursor(false);
    bg_spr->graphics().beginFill(kCardColour);
    bg_spr->graphics().drawRoundRect(0, 0, m_objWidth, m_objHeight, 4 * sx, 4 * sy);
    bg_spr->graphics().endFill();
    addChild(bg_spr);

    m_spr = kit::Sprite::create();
    m_spr->setDoubleClickEnabled(true);
    img = LobbyText::Picture(kGamePictures[0], "CTableListObj");
    m_spr->addChild(img);
    m_spr->setX(2);
    m_spr->setY(4);
    m_spr->setScaleX(sx);
    m_spr->setScaleY(sy);
    addChild(m_spr);

    tableNumberText = kit::TextField::create();
    tableNumberText->setAutoSize("left");
    tableNumberText->setSelectable(false);
    tableNumberText->setMouseEnabled(false);
    tableNumberText->setDefaultTextFormat(LobbyText::Format("Arial Bold", NumberText::roundHalfUp(16 * sy), 0xFFFFFF));
    tableNumberText->setText("#" + std::to_string(m_idx + 1));
    tableNumberText->setX(m_spr->x() + m_spr->width() + sx);
    tableNumberText->setY(2 * sy);
    addChild(tableNumberText);

    watch_bmp = LobbyText::Picture("img/tablelist/watch_btn.png", "CTableListObj");
    watch_mo_bmp = LobbyText::Picture("img/tablelist/watch_btn_mo.png", "CTableListObj");
    watch_spr = MakeButton(watch_bmp, watch_mo_bmp, 0.65 * sy);
    watch_spr->setName("watch_spr");
    watch_spr->setX(tableNumberText->x() + 30 * sx);
    watch_spr->setY(4 * sy);

    joinP1_bmp = LobbyText::Picture("img/tablelist/joinp1_btn.png", "CTableListObj");
    joinP1_mo_bmp = LobbyText::Picture("img/tablelist/joinp1_btn_mo.png", "CTableListObj");
    joinP1_spr = MakeButton(joinP1_bmp, joinP1_mo_bmp, 0.7 * sy);
    joinP1_spr->setName("joinP1_spr");
    joinP1_spr->setX(watch_spr->x() + watch_spr->width() + 12 * sx);
    joinP1_spr->setY(4 * sy);

    joinP2_bmp = LobbyText::Picture("img/tablelist/joinp2_btn.png", "CTableListObj");
    joinP2_mo_bmp = LobbyText::Picture("img/tablelist/joinp2_btn_mo.png", "CTableListObj");
    joinP2_spr = MakeButton(joinP2_bmp, joinP2_mo_bmp, 0.7 * sy);
    joinP2_spr->setName("joinP2_spr");
    joinP2_spr->setX(joinP1_spr->x() + joinP1_spr->width() + 12 * sx);
    joinP2_spr->setY(4 * sy);

    const kit::TextFormat nameFormat = LobbyText::Format("Arial Bold", NumberText::roundHalfUp(16 * sy), 0xFFFFFF);
    P1Text = kit::TextField::create();
    P2Text = kit::TextField::create();
    for (const auto& [text, button, y, label] :
         {std::tuple{P1Text, joinP1_spr, 0.0, "Player 1"}, std::tuple{P2Text, joinP2_spr, 1.0, "Player 2"}}) {
        text->setAutoSize("left");
        text->setSelectable(false);
        text->setMouseEnabled(false);
        text->setDefaultTextFormat(nameFormat);
        text->setText(label);
        text->setX(button->x() + button->width() / 2);
        text->setY(y);
        text->setVisible(false);
        addChild(text);
    }

    tableDetailsText = kit::TextField::create();
    tableDetailsText->setAutoSize("left");
    tableDetailsText->setSelectable(false);
    tableDetailsText->setMouseEnabled(false);
    tableDetailsText->setX(watch_spr->x());
    tableDetailsText->setY(tableNumberText->y() + tableNumberText->height() + 4 * sy);
    addChild(tableDetailsText);
    UpdateTableDesc(kEmptyDescription);

    joinP1_spr->addEventListener(kit::MouseEvent::MOUSE_DOWN, this, &CTableListObj::OnJoinP1Click);
    joinP2_spr->addEventListener(kit::MouseEvent::MOUSE_DOWN, this, &CTableListObj::OnJoinP2Click);
    watch_spr->addEventListener(kit::MouseEvent::MOUSE_DOWN, this, &CTableListObj::OnWatchClick);
}

std::shared_ptr<kit::Sprite> CTableListObj::MakeButton(const std::shared_ptr<kit::Bitmap>& normal,
                                                       const std::shared_ptr<kit::Bitmap>& over, double scale) {
    for (const auto& b : {normal, over}) {
        b->setScaleX(scale);
        b->setScaleY(scale);
    }
    auto button = kit::Sprite::create();
    button->setButtonMode(true);
    button->addChild(normal);
    std::weak_ptr<kit::Sprite> weak = button;
    // The lambdas hold the button weakly: a listener must not keep its own dispatcher alive.
    button->addEventListener(kit::MouseEvent::MOUSE_OVER, [weak, over](kit::Event&) {
        if (auto b = weak.lock()) {
            b->removeChildren();
            b->addChild(over);
        }
    });
    button->addEventListener(kit::MouseEvent::MOUSE_OUT, [weak, normal](kit::Event&) {
        if (auto b = weak.lock()) {
            b->removeChildren();
            b->addChild(normal);
        }
    });
    addChild(button);
    return button;
}

// -- the texts ------------------------------------------------------------------------------------

std::string CTableListObj::GameTypeWords(int gameType) {
    switch (gameType) {
    case 0: return "8-Ball Std";
    case 2: return "6-Ball Std";
    case 3: return "15-Ball Std";
    default: return "9-Ball Std";
    }
}

std::string CTableListObj::Describe(const CTable& t, bool twoDecimals) {
    std::string text = GameTypeWords(t.gameType);
    if (t.bCallShots) text += ", CallShots";
    if (t.raceTo > 1) text += ", Race To: " + std::to_string(t.raceTo);
    text += ", Bet: $" + (twoDecimals ? NumberText::centsToTwoDecimals(t.bet) : NumberText::realToText(t.bet * 0.01));
    return text;
}

void CTableListObj::RefreshJoinButtons() {
    UpdateJoinP1();
    UpdateJoinP2();
    const CTable* t = Main::tableCtrl ? Main::tableCtrl->GetTable(m_idx) : nullptr;
    if (!t) return;
    SetGameType(t->gameType);
    UpdateTableDesc(Describe(*t, true));
}

void CTableListObj::UpdateJoin(std::optional<std::string>& label, kit::TextField& text, kit::Sprite& button) {
    if (!label) {
        text.setText("");
        text.setVisible(false);
        button.setVisible(true);
        return;
    }
    button.setVisible(false);
    // Stored shortened, so a second refresh shows the same text.
    label = LobbyText::Shorten(*label, kNameChars);
    text.setDefaultTextFormat(
        LobbyText::Format("Arial Bold", NumberText::roundHalfUp(20 * m_gameScaleLobbyY), 0xFFFFFF));
    text.setText(*label);
    text.setVisible(true);
    text.setX(button.x() + button.width() / 2 - text.width() / 2);
}

void CTableListObj::UpdateJoinP1() { UpdateJoin(_labelP1, *P1Text, *joinP1_spr); }
void CTableListObj::UpdateJoinP2() { UpdateJoin(_labelP2, *P2Text, *joinP2_spr); }

void CTableListObj::SetGameType(int type) {
    m_spr->removeChildren();
    if (type >= 0 && type <= 3) img = LobbyText::Picture(kGamePictures[type], "CTableListObj");
    m_spr->addChild(img);
    m_spr->setScaleX(m_gameScaleLobbyY);
    m_spr->setScaleY(m_gameScaleLobbyY);
}

void CTableListObj::UpdateTableDesc(const std::string& text) {
    tableDetailsText->setDefaultTextFormat(
        LobbyText::Format("Arial", NumberText::roundHalfUp(13 * m_gameScaleLobbyY), 0xFFFFFF));
    tableDetailsText->setText(text);
}

void CTableListObj::Reset() {
    for (const auto& t : {P1Text, P2Text}) {
        t->setText("");
        t->setVisible(false);
    }
    joinP1_spr->setVisible(true);
    joinP2_spr->setVisible(true);
    UpdateTableDesc(kEmptyDescription);
    SetGameType(0);
}

// -- the buttons ------------------------------------------------------------------------------------

void CTableListObj::Join(int seat) {
    Outbox* out = Outbox::Current();
    if (!out) return KIT_TRACE("CTableListObj", "Join", "no connection; nothing sent");
    out->SendServerTableJoin(m_idx, seat, true);
}

void CTableListObj::OnJoinP1Click(kit::MouseEvent&) { Join(0); }
void CTableListObj::OnJoinP2Click(kit::MouseEvent&) { Join(1); }
void CTableListObj::OnWatchClick(kit::MouseEvent&) { Join(-1); }
