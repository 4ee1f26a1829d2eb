/*
 * Draws the card of one table and turns presses on its buttons into join requests. The constructor
 * makes the pictures, buttons and texts once; Layout scales and places them, then and for every
 * later size. What a seat shows comes from the two stored labels, so a caller sets those first and
 * then calls RefreshJoinButtons, which also takes the picture and description from the table's
 * record. Reset returns the row to free seats and the default description.
 */
#include "lobby/tableList/CTableListObj.h"

#include "base/Geometry.h"
#include "lobby/LobbyContext.h"
#include "base/NumberText.h"
#include "lobby/TableJoin.h"
#include "table/CTable.h"
#include "table/CTableCtrl.h"
#include "kit/Trace.h"
#include "ui/LobbyText.h"
#include "lobby/tableList/CTableList.h"

#include <algorithm>
#include <tuple>

namespace {

constexpr std::uint32_t kCardColour = 0x49577B;
constexpr std::size_t kNameChars = 10;
// Indexed by game type, so the order must agree with GameTypeWords: 0 is 8-ball, 1 is 9-ball, 2 is
// 6-ball, 3 is 15-ball.
const char* const kGamePictures[] = {"img/tablelist/tbl_8ball.png", "img/tablelist/tbl_9ball.png",
                                     "img/tablelist/tbl_6ball.png", "img/tablelist/tbl_15ball.png"};
// Shown from construction and after Reset, until a table's record is described. Its words match
// picture 0, which both of those show with it.
const std::string kEmptyDescription = "8-Ball Std, Bet: $0.10";
// The empty strip a text field keeps round its lines.
constexpr double kGutter = 2;

} // namespace

CTableListObj::CTableListObj(CTableList* list, int idx, int width, int height)
    : context(list->context), m_idx(idx), m_objWidth(width), m_objHeight(height),
      m_gameScaleLobbyX(context.geometry.gameScaleX), m_gameScaleLobbyY(context.geometry.gameScaleY), MyApp(list) {
    setDoubleClickEnabled(true);

    bg_spr = kit::Sprite::create();
    bg_spr->setDoubleClickEnabled(true);
    bg_spr->setUseHandCursor(false);
    addChild(bg_spr);

    m_spr = kit::Sprite::create();
    m_spr->setDoubleClickEnabled(true);
    img = LobbyText::Picture(kGamePictures[0], "CTableListObj");
    // Read before any scaling, and not read again when SetGameType swaps the picture, so the
    // number's place does not depend on the game type.
    madePictureWidth_ = img->width();
    m_spr->addChild(img);
    addChild(m_spr);

    tableNumberText = kit::TextField::create();
    tableNumberText->setAutoSize("left");
    tableNumberText->setSelectable(false);
    tableNumberText->setMouseEnabled(false);
    tableNumberText->setText("#" + std::to_string(m_idx + 1));
    addChild(tableNumberText);

    watch_bmp = LobbyText::Picture("img/tablelist/watch_btn.png", "CTableListObj");
    watch_mo_bmp = LobbyText::Picture("img/tablelist/watch_btn_mo.png", "CTableListObj");
    watch_spr = MakeButton(watch_bmp, watch_mo_bmp);
    watch_spr->setName("watch_spr");
    joinP1_bmp = LobbyText::Picture("img/tablelist/joinp1_btn.png", "CTableListObj");
    joinP1_mo_bmp = LobbyText::Picture("img/tablelist/joinp1_btn_mo.png", "CTableListObj");
    joinP1_spr = MakeButton(joinP1_bmp, joinP1_mo_bmp);
    joinP1_spr->setName("joinP1_spr");
    joinP2_bmp = LobbyText::Picture("img/tablelist/joinp2_btn.png", "CTableListObj");
    joinP2_mo_bmp = LobbyText::Picture("img/tablelist/joinp2_btn_mo.png", "CTableListObj");
    joinP2_spr = MakeButton(joinP2_bmp, joinP2_mo_bmp);
    joinP2_spr->setName("joinP2_spr");

    P1Text = kit::TextField::create();
    P2Text = kit::TextField::create();
    // The placeholder words are never seen: the fields start hidden, and ShowSeat replaces the
    // text before it shows one.
    for (const auto& [text, label] : {std::pair{P1Text, "Player 1"}, std::pair{P2Text, "Player 2"}}) {
        text->setAutoSize("left");
        text->setSelectable(false);
        text->setMouseEnabled(false);
        text->setText(label);
        text->setVisible(false);
        addChild(text);
    }

    tableDetailsText = kit::TextField::create();
    tableDetailsText->setAutoSize("left");
    tableDetailsText->setSelectable(false);
    tableDetailsText->setMouseEnabled(false);
    tableDetailsText->setText(kEmptyDescription);
    addChild(tableDetailsText);
    // Layout reads the pictures, buttons and texts, so all of them must exist by now.
    Layout(width, height);

    joinP1_spr->addEventListener(kit::MouseEvent::MOUSE_DOWN, this, &CTableListObj::OnJoinP1Click);
    joinP2_spr->addEventListener(kit::MouseEvent::MOUSE_DOWN, this, &CTableListObj::OnJoinP2Click);
    watch_spr->addEventListener(kit::MouseEvent::MOUSE_DOWN, this, &CTableListObj::OnWatchClick);
}

// The members are updated first because ShowSeat and UpdateTableDesc take the scale and the card's
// height from them. Placement then runs left to right: the number from the picture, the watch
// button from the number, each join button from the width of the button before it. Each button is
// therefore scaled before the next one is placed.
void CTableListObj::Layout(int width, int height) {
    const bool first = !laidOut_;
    laidOut_ = true;
    m_objWidth = width;
    m_objHeight = height;
    m_gameScaleLobbyX = context.geometry.gameScaleX;
    m_gameScaleLobbyY = context.geometry.gameScaleY;
    const double sx = m_gameScaleLobbyX, sy = m_gameScaleLobbyY;

    kit::Graphics& g = bg_spr->graphics();
    g.clear();
    g.beginFill(kCardColour);
    g.drawRoundRect(0, 0, m_objWidth, m_objHeight, 4 * sx, 4 * sy);
    g.endFill();

    m_spr->setX(2);
    m_spr->setY(4);
    // Until the first refresh the picture keeps the width scale it was made with.
    m_spr->setScaleX(pictureRefreshed_ ? sy : sx);
    m_spr->setScaleY(sy);

    tableNumberText->setDefaultTextFormat(LobbyText::Format("Arial Bold", NumberText::roundHalfUp(16 * sy), 0xFFFFFF));
    // The default format serves text set later; this call restyles the number already in the
    // field, which is not set again.
    tableNumberText->setTextFormat(LobbyText::Format("Arial Bold", NumberText::roundHalfUp(16 * sy), 0xFFFFFF));
    // Beside the picture as the row first showed it, at sx wide: a game type's picture, shown
    // at sy in both directions, leaves the number and the buttons where they were.
    tableNumberText->setX(m_spr->x() + madePictureWidth_ * sx + sx);
    tableNumberText->setY(2 * sy);

    ScaleButton(watch_bmp, watch_mo_bmp, 0.65 * sy);
    watch_spr->setX(tableNumberText->x() + 30 * sx);
    watch_spr->setY(4 * sy);
    ScaleButton(joinP1_bmp, joinP1_mo_bmp, 0.7 * sy);
    joinP1_spr->setX(watch_spr->x() + watch_spr->width() + 12 * sx);
    joinP1_spr->setY(4 * sy);
    ScaleButton(joinP2_bmp, joinP2_mo_bmp, 0.7 * sy);
    joinP2_spr->setX(joinP1_spr->x() + joinP1_spr->width() + 12 * sx);
    joinP2_spr->setY(4 * sy);

    // At the first layout both seats are still without a name, so the fields get only a format and
    // a starting place at the middle of their buttons. ShowSeat later moves x alone, so the y
    // values given here stay.
    if (first) {
        const kit::TextFormat nameFormat =
            LobbyText::Format("Arial Bold", NumberText::roundHalfUp(16 * sy), 0xFFFFFF);
        for (const auto& [text, button, y] : {std::tuple{P1Text, joinP1_spr, 0.0}, std::tuple{P2Text, joinP2_spr, 1.0}}) {
            text->setDefaultTextFormat(nameFormat);
            text->setTextFormat(nameFormat);
            text->setX(button->x() + button->width() / 2);
            text->setY(y);
        }
    } else {
        // What each seat shows, at the new scale.
        UpdateJoinP1();
        UpdateJoinP2();
    }

    tableDetailsText->setX(watch_spr->x());
    // Writes the same words again to give them the new scale's font and height.
    UpdateTableDesc(tableDetailsText->text());
    // The buttons end above the description's line, risen as little as that takes.
    for (kit::Sprite* button : {watch_spr.get(), joinP1_spr.get(), joinP2_spr.get()})
        button->setY(std::min(4 * sy, tableDetailsText->y() - button->height()));
}

// The bitmaps are scaled, not the button sprite, so the picture swapped in under the pointer has
// the same scale as the normal one.
void CTableListObj::ScaleButton(const std::shared_ptr<kit::Bitmap>& normal, const std::shared_ptr<kit::Bitmap>& over,
                                double scale) {
    for (const auto& b : {normal, over}) {
        b->setScaleX(scale);
        b->setScaleY(scale);
    }
}

// The button holds one bitmap at a time. The old one is removed before the other is added, as
// otherwise both would be drawn on top of each other. The listeners' captures keep the bitmap that
// is not showing alive.
std::shared_ptr<kit::Sprite> CTableListObj::MakeButton(const std::shared_ptr<kit::Bitmap>& normal,
                                                       const std::shared_ptr<kit::Bitmap>& over) {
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
    // Type 1 has no case of its own and gets its words from the default.
    switch (gameType) {
    case 0: return "8-Ball Std";
    case 2: return "6-Ball Std";
    case 3: return "15-Ball Std";
    default: return "9-Ball Std";
    }
}

// The bet is held in cents, and a race to 1 or less is left out. Type 2 with call shots, a race to
// 3 and a bet of 250 reads "6-Ball Std, CallShots, Race To: 3, Bet: $2.50" with two decimals.
std::string CTableListObj::Describe(const CTable& t, bool twoDecimals) {
    std::string text = GameTypeWords(t.gameType);
    if (t.bCallShots) text += ", CallShots";
    if (t.raceTo > 1) text += ", Race To: " + std::to_string(t.raceTo);
    text += ", Bet: $" + (twoDecimals ? NumberText::centsToTwoDecimals(t.bet) : NumberText::realToText(t.bet * 0.01));
    return text;
}

// The seats are redrawn even without a table record; the picture and description then stay as they
// were. The bet is written here with two decimals, unlike in CTableList::UpdateAllTables.
void CTableListObj::RefreshJoinButtons() {
    UpdateJoinP1();
    UpdateJoinP2();
    const CTableCtrl* tables = context.tables.get();
    const CTable* t = tables ? tables->GetTable(m_idx) : nullptr;
    if (!t) return;
    SetGameType(t->gameType);
    UpdateTableDesc(Describe(*t, true));
}

// The label is the row's own member passed by reference, so the shortened name replaces the full
// one there.
void CTableListObj::UpdateJoin(std::optional<std::string>& label, kit::TextField& text, kit::Sprite& button) {
    // Stored shortened, so a second refresh shows the same text.
    if (label) label = LobbyText::Shorten(*label, kNameChars);
    ShowSeat(label, text, button);
}

// Keeps one rule for a seat: either the name or the join button is visible, not both.
void CTableListObj::ShowSeat(const std::optional<std::string>& name, kit::TextField& text, kit::Sprite& button) {
    if (!name) {
        text.setText("");
        text.setVisible(false);
        button.setVisible(true);
        return;
    }
    button.setVisible(false);
    text.setDefaultTextFormat(
        LobbyText::Format("Arial Bold", NumberText::roundHalfUp(20 * m_gameScaleLobbyY), 0xFFFFFF));
    text.setText(*name);
    text.setVisible(true);
    // Centres the name on the hidden button, so the text and its format must be set before its
    // width is read. A button at x 100, 40 wide, and a name 60 wide give 100 + 20 - 30 = 90.
    text.setX(button.x() + button.width() / 2 - text.width() / 2);
}

void CTableListObj::UpdateJoinP1() { UpdateJoin(_labelP1, *P1Text, *joinP1_spr); }
void CTableListObj::UpdateJoinP2() { UpdateJoin(_labelP2, *P2Text, *joinP2_spr); }

// A type outside 0 to 3 loads nothing, and the picture already in img is put back. Emptying the
// sprite first keeps it to a single picture.
void CTableListObj::SetGameType(int type) {
    m_spr->removeChildren();
    if (type >= 0 && type <= 3) img = LobbyText::Picture(kGamePictures[type], "CTableListObj");
    m_spr->addChild(img);
    m_spr->setScaleX(m_gameScaleLobbyY);
    m_spr->setScaleY(m_gameScaleLobbyY);
    // From here on Layout uses the height scale for the picture's width as well, so a new window
    // size keeps its proportions.
    pictureRefreshed_ = true;
}

// The field's height depends on both the font and the words, so y is worked out last. Layout
// relies on that y to place the buttons.
void CTableListObj::UpdateTableDesc(const std::string& text) {
    const kit::TextFormat format = LobbyText::Format("Arial", NumberText::roundHalfUp(13 * m_gameScaleLobbyY), 0xFFFFFF);
    tableDetailsText->setDefaultTextFormat(format);
    tableDetailsText->setText(text);
    tableDetailsText->setTextFormat(format);
    // Under the number, 4 units down; but the buttons and the number leave less than a line
    // in a card of the row's height, so the line rises until its last glyphs sit inside the
    // card (its empty bottom gutter may reach the card's edge) instead of under the next row.
    const double below = tableNumberText->y() + tableNumberText->height() + 4 * m_gameScaleLobbyY;
    tableDetailsText->setY(std::min(below, m_objHeight - tableDetailsText->height() + kGutter));
}

void CTableListObj::Reset() {
    // The seats' names go with what the row shows: a later refresh or layout shows the row as
    // the server's next word on its table fills it, never the players it had before the reset.
    _labelP1.reset();
    _labelP2.reset();
    // Run after the labels are cleared, these hide both names and bring both join buttons back.
    UpdateJoinP1();
    UpdateJoinP2();
    UpdateTableDesc(kEmptyDescription);
    SetGameType(0);
}

// -- the buttons ------------------------------------------------------------------------------------

void CTableListObj::Join(int seat) { RequestTableJoin(context, m_idx, seat); }

// Seats count from 0: player 1's button asks for seat 0 and player 2's for seat 1, the same
// numbers CTableList uses when it looks up a seat's name.
void CTableListObj::OnJoinP1Click(kit::MouseEvent&) { Join(0); }
void CTableListObj::OnJoinP2Click(kit::MouseEvent&) { Join(1); }
void CTableListObj::OnWatchClick(kit::MouseEvent&) { Join(-1); }
