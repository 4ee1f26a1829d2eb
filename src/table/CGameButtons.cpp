/*
 * Shows a column of picture buttons over the table and turns their clicks into requests to the
 * table screen, the server, the dialogs or the lobby. UpdateButtons judges the seats, the starts
 * and the search, and leaves its verdict in the buttons' alphas and in bOn. Process reads bOn
 * every frame to fade the panel in, or out and away, while the mouse handlers read the alphas to
 * tell an enabled button from a disabled one. Resize must size the buttons before Place can
 * position the panel, because Place works from their measured width and height.
 */
#include "table/CGameButtons.h"

#include "ui/WidgetArt.h"
#include "comms/Outbox.h"
#include "comms/Shell.h"
#include "comms/Users.h"
#include "table/CGameCtrl.h"
#include "table/CTableCtrl.h"
#include "table/SeatQuestion.h"
#include "table/TableViewCtrl.h"
#include "kit/Assets.h"
#include "kit/Trace.h"
#include "view/AssetPicture.h"
#include "base/ClearPlace.h"
#include "base/DisplayOptions.h"
#include "base/Geometry.h"
#include "sim/SimConfig.h"
#include "table/TableContext.h"
#include "table/TableDialogs.h"
#include "table/TableLobbyNeeds.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

void traceButtons(const char* method, const std::string& text) { KIT_TRACE("CGameButtons", method, text); }

// The local player's record, once the login has made it.
const User* buttonsLocalUser(const TableContext& ctx) {
    // The local player is entry 0 of the list, and an idx of -1 there counts as no record yet. The
    // pointer leads into that list, so callers look it up afresh each time and do not keep it.
    const Shell* shell = ctx.shell.get();
    if (!shell || !shell->m_users || shell->m_users->users.empty() || shell->m_users->users[0].idx == -1)
        return nullptr;
    return &shell->m_users->users[0];
}


// An alpha moved by a step of a tenth or a fifth, snapped at its ends: ten steps of 0.1 add
// up to a hair under 1, and a fade must take its ten frames, not eleven.
double faded(double alpha, double by) {
    // The lower end needs the snap as well: ten steps of -0.1 from 1 leave about 1.4e-16, which
    // would fail the alpha() <= 0 test in Process and cost another frame.
    const double v = alpha + by;
    return v > 1 - 1e-9 ? 1.0 : v < 1e-9 ? 0.0 : v;
}

std::shared_ptr<kit::Sprite> pictureButton(const std::shared_ptr<kit::Bitmap>& picture, const char* name) {
    auto button = kit::Sprite::create();
    button->setName(name);
    button->addChild(picture);
    button->setButtonMode(true);
    button->setUseHandCursor(true);
    return button;
}

} // namespace

CGameButtons::CGameButtons(TableContext& ctx) : ctx_(ctx) {
    setName("gameButtons");
    gameStart_bmp = AssetPicture("CGameButtons", "img/gamestartbtn.png");
    gameStart_mo_bmp = AssetPicture("CGameButtons", "img/gamestartbtn_mo.png");
    gamePractice_bmp = AssetPicture("CGameButtons", "img/gamepracticebtn.png");
    gamePractice_mo_bmp = AssetPicture("CGameButtons", "img/gamepracticebtn_mo.png");
    gameHowtoplay_bmp = AssetPicture("CGameButtons", "img/gamehowtoplaybtn.png");
    gameHowtoplay_mo_bmp = AssetPicture("CGameButtons", "img/gamehowtoplaybtn_mo.png");
    gameSearch_bmp = AssetPicture("CGameButtons", "img/findmatchbtn.png");
    gameSearch_mo_bmp = AssetPicture("CGameButtons", "img/findmatchbtn_mo.png");

    gameStart_spr = pictureButton(gameStart_bmp, "gameStart_spr");
    gamePractice_spr = pictureButton(gamePractice_bmp, "gamePractice_spr");
    gameHowtoplay_spr = pictureButton(gameHowtoplay_bmp, "gameHowtoplay_spr");
    gameSearch_spr = pictureButton(gameSearch_bmp, "gameSearch_spr");
    addChild(gameStart_spr);

    gameStartHelperMsg = kit::Sprite::create();
    gameStartHelperMsg->setName("gameStartHelperMsg");
    // The bubble only shows text. With the pointer off for it and its child, it does not take
    // moves or clicks from what lies beneath.
    gameStartHelperMsg->setMouseEnabled(false);
    gameStartHelperMsg->setMouseChildren(false);
    gameStartHelperText = kit::TextField::create();
    gameStartHelperText->setAutoSize("center");
    gameStartHelperText->setEmbedFonts(true);
    gameStartHelperText->setMouseEnabled(false);
    // Draws into both the bubble and its text field, so both must exist by now. It also records
    // the scale, which spares the Resize below a second drawing.
    DrawHint();
    gameStartHelperMsg->addChild(gameStartHelperText);
    gameStartHelperMsg->setVisible(false);
    gameStartHelperMsg->setAlpha(0);
    addChild(gameStartHelperMsg);

    addChild(gamePractice_spr);
    addChild(gameHowtoplay_spr);
    addChild(gameSearch_spr);
    // m_width is still 0 here, so Resize lays out the buttons but leaves out Place: the panel has
    // no parent yet whose space the pages and balls could be measured in.
    Resize();
    m_width = static_cast<int>(gameStart_spr->width());

    Listeners(true);

    // Fades in from nothing (Process).
    setAlpha(0);
}

void CGameButtons::DrawHint() {
    // The hint: 12 px a character wide, 24 scaled pixels high, its text centred on it.
    const double s = ctx_.geometry.gameScale;
    hintScale_ = s;
    // The hint has 27 characters, so the box is 27 * 12 = 324 wide; at a gameScale of 1.5 it is 36
    // high.
    const double boxW = 12.0 * std::string(kHint).size(), boxH = 24 * s;
    kit::Graphics& g = gameStartHelperMsg->graphics();
    g.clear();
    g.beginFill(0x000000, 0.6);
    g.drawRoundRect(0, 0, boxW, boxH, 12, 12);
    g.endFill();
    kit::TextFormat f;
    f.font = "Arial Bold";
    f.size = static_cast<int>(18 * s);
    f.color = 0xEEEEEE;
    const std::string font = "fonts/GarrisonBD.ttf";
    // Without the font file the format keeps the name Arial Bold set above.
    if (kit::Assets::exists(font)) f.font = kit::Assets::getFont(font).fontName;
    f.align = "center";
    gameStartHelperText->setDefaultTextFormat(f);
    gameStartHelperText->setText(kHint);
    // Centred last, because the field's width and height depend on the font and the text it has
    // just been given.
    gameStartHelperText->setX(boxW * 0.5 - gameStartHelperText->width() * 0.5);
    gameStartHelperText->setY(boxH * 0.5 - gameStartHelperText->height() * 0.5);
}

void CGameButtons::Resize() {
    const double s = ctx_.geometry.gameScale, sy = ctx_.geometry.gameScaleY;
    // Made at the scale the screen had then: the hint follows the scale in force.
    if (hintScale_ != s) DrawHint();
    auto scale = [](kit::Sprite& b, double k) {
        b.setScaleX(k);
        b.setScaleY(k);
    };
    // Each button is scaled before it is placed, since width() and height() are read back to stack
    // the next one. Start comes first: the others centre on its width or line up with its left
    // edge. Both axes take gameScale, which keeps the pictures' proportions, while the gaps
    // between rows follow gameScaleY.
    scale(*gameStart_spr, 0.6 * s);
    gameStart_spr->setX(0);
    gameStart_spr->setY(0);
    scale(*gamePractice_spr, 0.55 * s);
    gamePractice_spr->setX((gameStart_spr->width() - gamePractice_spr->width()) / 2);
    gamePractice_spr->setY(gameStart_spr->y() + gameStart_spr->height() + 10 * sy);
    scale(*gameHowtoplay_spr, 0.5 * s);
    gameHowtoplay_spr->setX((gameStart_spr->width() - gameHowtoplay_spr->width()) / 2);
    gameHowtoplay_spr->setY(gamePractice_spr->y() + gamePractice_spr->height() + 10 * sy);
    scale(*gameSearch_spr, 0.6 * s);
    gameSearch_spr->setX(gameStart_spr->x());
    gameSearch_spr->setY(gameHowtoplay_spr->y() + gameHowtoplay_spr->height() + 10 * sy);
    gameStartHelperMsg->setX(gameStart_spr->x() + gameStart_spr->width() / 2 - gameStartHelperMsg->width() / 2);
    // Start sits at y 0, so the hint lies at a negative y, above the panel's own origin.
    gameStartHelperMsg->setY(gameStart_spr->y() - gameStartHelperMsg->height());
    // True only once the constructor has measured start. The width is taken from start and not
    // from the whole panel, because the hint can be wider than the buttons and would push the
    // column off centre.
    if (m_width > 0) {
        m_width = static_cast<int>(gameStart_spr->width());
        Place();
    }
}

void CGameButtons::Place() {
    const Geometry& g = ctx_.geometry;
    // Worked out before it is set, so a place that has not changed is no change to draw.
    double px = (g._tableWidth - m_width) / 2, py = 100 * g._scaleFactor;
    // Without a parent there is no space to express the other rectangles in, and without a game
    // nothing to ask for them. In either case both branches below are passed over and the panel
    // takes its plain centred place, for example x = (700 - 200) / 2 = 250 for a 200 wide column
    // on a 700 wide table.
    const kit::DisplayObjectContainer* space = parent();
    const CGameCtrl* game = ctx_.game.get();
    if (std::vector<kit::Rectangle> clearOf = space && game ? game->ShopPagesIn(*space) : std::vector<kit::Rectangle>{};
        !clearOf.empty()) {
        const std::vector<kit::Rectangle> corners = game->CornerWidgetsIn(*space);
        // From here clearOf holds what the column must avoid even in the last resort: the store's
        // pages and the corner widgets. offBalls below adds the balls, which it avoids only where
        // there is room.
        clearOf.insert(clearOf.end(), corners.begin(), corners.end());
        // The buttons' own column: the hidden hint above start does not count.
        const kit::Rectangle column{px, py, double(m_width), gameSearch_spr->y() + gameSearch_spr->height()};
        const double gap = 10 * g.gameScale;
        // Off the balls too where there is room: a button drawn over a ball hides it. In its own
        // rows first; else just below a corner widget whose foot reaches into its top row (the
        // corners hang from the table's top, and the room beside them is often all there is).
        std::vector<kit::Rectangle> offBalls = clearOf;
        const std::vector<kit::Rectangle> balls = game->BallsIn(*space);
        offBalls.insert(offBalls.end(), balls.begin(), balls.end());
        std::vector<double> rows{py};
        for (const kit::Rectangle& c : corners)
            if (c.bottom() > py && c.bottom() < py + column.height) rows.push_back(c.bottom() + gap);
        // The sort starts at the second entry, so the column's own row stays first. With py = 100,
        // a column 200 high, a gap of 10 and corner feet at 180 and 140, the rows so far are 100,
        // 150 and 190. A foot at or above 100, or at 300 or below, adds none.
        std::sort(rows.begin() + 1, rows.end());
        // Then lower down the cloth, row by row: with the pages open beside a rack at the top,
        // the top rows may all meet a ball.
        for (double y = py + gap; y + column.height <= g._tableHeight; y += gap) rows.push_back(y);
        bool placed = false;
        // The first row that offers a clear x wins, and px and py are then taken together.
        for (const double y : rows) {
            const kit::Rectangle at{column.x, y, column.width, column.height};
            if (at.bottom() > g._tableHeight) break;
            if (const auto x = clearplace::nearestClearX(at, offBalls, 0, g._tableWidth, gap)) {
                px = *x;
                py = y;
                placed = true;
                break;
            }
        }
        // The last resort stays in the original row and ignores the balls. If the pages and
        // corners leave no room there either, px keeps its centred value.
        if (!placed)
            if (const auto x = clearplace::nearestClearX(column, clearOf, 0, g._tableWidth, gap)) px = *x;
    } else if (space && game) {
        // Their own place unless a ball rests there (the balls lie where a rack or a match left
        // them until the next start): then the nearest place beside it in their row, clear of
        // the balls and the corner widgets. A button drawn over a ball hides it.
        const kit::Rectangle column{px, py, double(m_width), gameSearch_spr->y() + gameSearch_spr->height()};
        std::vector<kit::Rectangle> offBalls = game->BallsIn(*space);
        // Only a ball on the column makes it move in this branch; a corner widget that overlaps it
        // does not. The corners join the list afterwards, so that stepping aside from a ball does
        // not end on one of them. Only x changes, and it stays centred when the row has no clear
        // place.
        if (clearplace::meetsAny(column, offBalls)) {
            const std::vector<kit::Rectangle> corners = game->CornerWidgetsIn(*space);
            offBalls.insert(offBalls.end(), corners.begin(), corners.end());
            if (const auto x = clearplace::nearestClearX(column, offBalls, 0, g._tableWidth, 10 * g.gameScale)) px = *x;
        }
    }
    setX(px);
    setY(py);
}

// A listener comes off only with the same type and handler it was added with, so one table serves
// both directions. It yields twelve pairs, three for each of the four buttons, and a button added
// to it is covered both ways.
void CGameButtons::Listeners(bool on) {
    using Handler = void (CGameButtons::*)(kit::MouseEvent&);
    struct Row {
        kit::Sprite* button;
        Handler over, out, click;
    };
    const Row rows[] = {
        {gameStart_spr.get(), &CGameButtons::OnGameStartMouseOver, &CGameButtons::OnGameStartMouseOut,
         &CGameButtons::OnGameStartClick},
        {gamePractice_spr.get(), &CGameButtons::OnGamePracticeMouseOver, &CGameButtons::OnGamePracticeMouseOut,
         &CGameButtons::OnGamePracticeClick},
        {gameHowtoplay_spr.get(), &CGameButtons::OnGameHowtoplayMouseOver, &CGameButtons::OnGameHowtoplayMouseOut,
         &CGameButtons::OnGameHowtoplayClick},
        {gameSearch_spr.get(), &CGameButtons::OnGameSearchMouseOver, &CGameButtons::OnGameSearchMouseOut,
         &CGameButtons::OnGameSearchClick},
    };
    for (const Row& r : rows) {
        const std::pair<const char*, Handler> pairs[] = {
            {kit::MouseEvent::MOUSE_OVER, r.over}, {kit::MouseEvent::MOUSE_OUT, r.out}, {kit::MouseEvent::CLICK, r.click}};
        for (const auto& [type, handler] : pairs) {
            if (on) r.button->addEventListener(type, this, handler);
            else r.button->removeEventListener(type, this, handler);
        }
    }
}

void CGameButtons::DestroyEventListeners() { Listeners(false); }

// Besides dimming the button this takes the pointer from it, which is why the practice handlers,
// unlike those of start and find match, do not test Enabled.
void CGameButtons::SetPractice(bool enabled) {
    gamePractice_spr->setMouseEnabled(enabled);
    gamePractice_spr->setAlpha(enabled ? 1 : 0.5);
}

void CGameButtons::UpdateButtons() {
    // Counted before the early returns, so calls that change nothing count too.
    ++updates;
    const int t = ctx_.local.tableIdx;
    if (t == -1) return;
    // Without the local record there is no seat or search to judge by.
    const User* me = buttonsLocalUser(ctx_);
    if (!me) return traceButtons("UpdateButtons", "no local user yet; buttons left as they are");
    // Start and practice begin disabled and are raised again only by the tests further down, so
    // every early return from here on leaves both of them off.
    gameStart_spr->setAlpha(0.5);
    SetPractice(false);
    // A status of 1 dims find match and 0 lights it. Any other value leaves the alpha as it was,
    // because ShowGameSearch(true) acts only on 0.
    if (me->searchGameStatus == 1) gameSearch_spr->setAlpha(0.5);
    else ShowGameSearch(true);
    const int seat = me->seatIdx;
    // Without a seat at 0 or 1 the panel is no longer wanted, and Process fades it out. The test
    // also guards the index into bPressedStart below.
    if (seat != 0 && seat != 1) {
        bOn = false;
        return;
    }
    const CTableCtrl* tables = ctx_.tables.get();
    const CTable* table = tables ? tables->GetTable(t) : nullptr;
    if (!table) return traceButtons("UpdateButtons", "no record of table " + std::to_string(t));
    if (table->bPressedStart[static_cast<std::size_t>(seat)]) {
        bOn = false;
        return;
    }
    // This line can only raise bOn. With a game started or practice running it keeps the value it
    // had.
    if (!tables->GameStarted(t) && table->practice == 0) bOn = true;
    // Start needs both seats taken, and find match is dimmed then, as there is no opponent left to
    // look for.
    if (table->seat1P_uid && table->seat2P_uid) {
        gameStart_spr->setAlpha(1);
        ShowGameSearch(false);
    } else {
        ShowGameSearch(true);
    }
    const bool bothEmpty = !table->seat1P_uid && !table->seat2P_uid;
    // Practice is offered when both seats are empty or when the local player sits alone. With seat
    // 0, for instance, that means seat 0 taken and seat 1 free; a second player turns it off.
    if (bothEmpty || (tables->Seated(t, seat) && !tables->Seated(t, 1 - seat))) SetPractice(true);
}

void CGameButtons::ShowGameSearch(bool bShow) {
    if (!bShow) {
        gameSearch_spr->setAlpha(0.5);
        return;
    }
    const User* me = buttonsLocalUser(ctx_);
    if (me && me->searchGameStatus == 0) gameSearch_spr->setAlpha(1);
}

// Both fades are driven by flags that other methods set, so handlers never touch the alphas of the
// panel or the hint themselves. The panel takes ten frames from end to end and the hint five.
void CGameButtons::Process() {
    if (bOn) {
        if (!visible()) setVisible(true);
        if (alpha() < 1) setAlpha(faded(alpha(), 0.1));
    } else if (visible()) {
        if (alpha() > 0) setAlpha(faded(alpha(), -0.1));
        // Asked last: the view drops the panel, and this frame's step is done with it.
        if (alpha() <= 0) {
            // The call may release the last reference to this panel, so no member may be read
            // after it; the return keeps the hint's step below from doing so.
            if (ctx_.game && ctx_.game->tableView) ctx_.game->tableView->DestroyButtonsDlg();
            return;
        }
    }
    kit::Sprite& hint = *gameStartHelperMsg;
    if (bGameStartHelperMsg) {
        hint.setVisible(true);
        if (hint.alpha() < 1) hint.setAlpha(faded(hint.alpha(), 0.2));
    } else {
        if (hint.alpha() > 0) hint.setAlpha(faded(hint.alpha(), -0.2));
        // Hidden only when the fade has reached 0, so the bubble does not vanish halfway.
        if (hint.alpha() <= 0) hint.setVisible(false);
    }
}

// -- start ------------------------------------------------------------------------------------------

void CGameButtons::OnGameStartMouseOver(kit::MouseEvent&) {
    // A disabled start button keeps its normal picture and raises the hint flag; Process does the
    // fading.
    if (!Enabled(*gameStart_spr)) {
        bGameStartHelperMsg = true;
        return;
    }
    widgetart::show(*gameStart_spr, gameStart_mo_bmp);
}

void CGameButtons::OnGameStartMouseOut(kit::MouseEvent&) {
    // Cleared whatever the button's state, since start may have become enabled while the hint was
    // up, and the hint would then stay.
    bGameStartHelperMsg = false;
    if (Enabled(*gameStart_spr)) widgetart::show(*gameStart_spr, gameStart_bmp);
}

void CGameButtons::OnGameStartClick(kit::MouseEvent&) {
    // A press on the disabled button raises the hint too, and it stays until the pointer leaves
    // start.
    if (!Enabled(*gameStart_spr)) {
        bGameStartHelperMsg = true;
        return;
    }
    traceButtons("OnGameStartClick", "start pressed");
    // Nothing changes in the panel here. It begins to fade once UpdateButtons finds this seat's
    // bPressedStart set.
    if (ctx_.game) ctx_.game->OnTableStartPressed();
}

// -- practice ---------------------------------------------------------------------------------------

void CGameButtons::OnGamePracticeMouseOver(kit::MouseEvent&) { widgetart::show(*gamePractice_spr, gamePractice_mo_bmp); }

void CGameButtons::OnGamePracticeMouseOut(kit::MouseEvent&) { widgetart::show(*gamePractice_spr, gamePractice_bmp); }

void CGameButtons::OnGamePracticeClick(kit::MouseEvent&) {
    const int t = ctx_.local.tableIdx;
    const CTable* table = ctx_.tables ? ctx_.tables->GetTable(t) : nullptr;
    Outbox* out = ctx_.outbox();
    // Everything the two requests need is checked before either is sent, so no seat is asked for
    // unless the practice message can follow.
    if (!table || table->practice != 0 || !out) return;
    // With both seats empty a seat is requested first, so that this request goes ahead of the
    // practice message.
    if (!table->seat1P_uid && !table->seat2P_uid) RequestSit(ctx_, 0, t);
    out->SendServerPractice(t, true);
}

// -- how to play ------------------------------------------------------------------------------------

void CGameButtons::OnGameHowtoplayMouseOver(kit::MouseEvent&) { widgetart::show(*gameHowtoplay_spr, gameHowtoplay_mo_bmp); }

void CGameButtons::OnGameHowtoplayMouseOut(kit::MouseEvent&) { widgetart::show(*gameHowtoplay_spr, gameHowtoplay_bmp); }

void CGameButtons::OnGameHowtoplayClick(kit::MouseEvent&) {
    // Does nothing in the lobby, where tableIdx is -1.
    if (ctx_.local.tableIdx != -1 && ctx_.dialogs) ctx_.dialogs->CreateHelpDlg(true);
}

// -- find match -------------------------------------------------------------------------------------

void CGameButtons::OnGameSearchMouseOver(kit::MouseEvent&) {
    if (Enabled(*gameSearch_spr)) widgetart::show(*gameSearch_spr, gameSearch_mo_bmp);
}

void CGameButtons::OnGameSearchMouseOut(kit::MouseEvent&) {
    if (Enabled(*gameSearch_spr)) widgetart::show(*gameSearch_spr, gameSearch_bmp);
}

void CGameButtons::OnGameSearchClick(kit::MouseEvent&) {
    // A dimmed find match ignores the click without a hint, unlike start.
    if (!Enabled(*gameSearch_spr)) return;
    if (!buttonsLocalUser(ctx_)) return traceButtons("OnGameSearchClick", "no local user yet; no search");
    ctx_.lobby.gameSearchAsked();
    // Dimmed at once, so a second click stops at the Enabled test above. The next UpdateButtons
    // sets the alpha anew from searchGameStatus and the seats. Without a local record the handler
    // has returned earlier, and the button stays lit for another try.
    gameSearch_spr->setAlpha(0.5);
}
