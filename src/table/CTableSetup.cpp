/*
 * Builds the set-up panel's widgets at the current game scale and carries settings between them
 * and the program's state. Values come in through Refresh, Reset, ResetDisplay and TakeStateOf;
 * they leave at once from the frame-rate and power-bar handlers, and on OK through
 * sendTableOptions and the snapshot made by Displayed. Until then the widgets alone hold the
 * player's choice, and the cross handler itself neither sends nor restores anything. The game type
 * also decides the name drawn between its arrows, so code that resets that box calls placeGameName
 * afterwards. A row's alpha is state as well as look: sendTableOptions and TakeStateOf read it
 * back.
 */
#include "table/CTableSetup.h"
#include "table/TableDialogs.h"

#include "aim/CCallShots.h"
#include "aim/CPowerBar.h"
#include "aim/Cue.h"
#include "aim/MouseCtrl.h"
#include "comms/Outbox.h"
#include "comms/Shell.h"
#include "comms/Users.h"
#include "table/CGameCtrl.h"
#include "table/CTableCtrl.h"
#include "table/TableViewCtrl.h"
#include "kit/Graphics.h"
#include "kit/Trace.h"
#include "sim/Console.h"
#include "ui/CCheckBox.h"
#include "base/DisplayOptions.h"
#include "base/Geometry.h"
#include "sim/SimConfig.h"
#include "table/TableContext.h"
#include "table/SharedView.h"
#include "comms/ChatLines.h"
#include "table/TableProgramNeeds.h"
#include "ui/CNumBox.h"
#include "ui/WidgetArt.h"
#include "view/DrawTable.h"
#include "ui/FontEngine.h"
#include "view/display3D/CRender3D.h"

namespace {

// Must stay below 1: sendTableOptions takes a race-to box under full alpha as inactive, and
// TakeStateOf takes a call-shots box at 1 or more as lit.
constexpr double kDimmed = 0.5;


// Null while there is no table-screen controller or it has no view yet, so callers test the
// result. The pointer is borrowed and should be fetched again for each event, not kept.
TableViewCtrl* setupTableView(const TableContext& ctx) { return ctx.game ? ctx.game->tableView.get() : nullptr; }

// A one-slot label in the panel at (x, y).
std::shared_ptr<FontEngine> label(kit::Sprite& panel, const std::string& text, double x, double y, int size) {
    auto engine = FontEngine::create(&panel, 1);
    engine->Create(x, y, text, size, 0xFFFFFF);
    panel.addChild(engine);
    return engine;
}

// Hands back the pointer it was given, so the constructor can make, name, position and store a
// widget in one statement. The panel's child list and the member then share the widget.
template <class Widget>
std::shared_ptr<Widget> place(kit::Sprite& panel, std::shared_ptr<Widget> w, const char* name, double x, double y) {
    w->setName(name);
    w->setX(x);
    w->setY(y);
    panel.addChild(w);
    return w;
}

std::shared_ptr<CNumBox> numBox(const Geometry& geometry, kit::Sprite& panel, const char* name, int lo, int hi, double x,
                                double y) {
    auto box = place(panel, std::make_shared<CNumBox>(geometry, lo, hi), name, x, y);
    box->arrowL->setName("arrowL");
    box->arrowR->setName("arrowR");
    return box;
}

// A picture holder that keeps its hit area while its picture is swapped.
std::shared_ptr<kit::Sprite> holder(const std::shared_ptr<kit::Bitmap>& pic, double scale, const char* name) {
    auto h = std::make_shared<kit::Sprite>();
    h->setName(name);
    // Drawn at the picture's own size before the scale is set, so picture and hit area grow
    // together. The fill has zero alpha, and showPicture removes only children, so this rectangle
    // outlasts every swap.
    h->graphics().beginFill(0, 0);
    h->graphics().drawRect(0, 0, pic->width(), pic->height());
    h->graphics().endFill();
    h->addChild(pic);
    h->setScaleX(scale);
    h->setScaleY(scale);
    h->setButtonMode(true);
    return h;
}

void setAlphas(std::initializer_list<kit::DisplayObject*> objects, double alpha) {
    for (kit::DisplayObject* d : objects) d->setAlpha(alpha);
}

// Empties the holder before adding, so it ends with exactly one picture even when the same one is
// shown twice. The removed bitmap lives on through the panel's own member.
void showPicture(kit::Sprite& h, const std::shared_ptr<kit::Bitmap>& pic) {
    while (h.numChildren() > 0) h.removeChildAt(0);
    h.addChild(pic);
}

} // namespace

CTableSetup::CTableSetup(TableContext& ctx) : ctx_(ctx) {
    setName("tableSetupDlg");
    TableDialogs::KeepPresses(*this);
    const double s = ctx_.geometry.gameScale, sy = ctx_.geometry.gameScaleY;
    builtScale = s;
    // Only the top margin follows the vertical scale; the other sizes follow gameScale. The casts
    // drop fractions: at gameScale 0.75 the font is 16 (from 16.5), the row gap 41 (from 41.25)
    // and the box column 262 (from 262.5).
    const int y0 = static_cast<int>(20 * sy);
    m_fontSize = static_cast<int>(22 * s);
    m_textHeightGap = static_cast<int>(55 * s);
    m_textToBoxWidth = static_cast<int>(350 * s);
    // The height has to hold nine rows. At scale 1 the last one starts at 20 + 8 * 55 = 460, which
    // leaves 60 of the 520 for it; another row would start at 515 and need a taller panel.
    const double panelW = 580 * s, panelH = 520 * s;

    surface = std::make_shared<kit::Sprite>();
    // Opaque: the table's widgets (its game buttons among them) must not show through.
    surface->graphics().beginFill(0x000000, 1);
    surface->graphics().drawRoundRect(0, 0, panelW, panelH, 20 * s, 20 * s);
    surface->graphics().endFill();
    // Added before the other children so that they are drawn over it; added later, the opaque fill
    // would cover them.
    addChild(surface);

    dialogCross_bmp = widgetart::picture("img/cross_new_mo.png", true);
    dialogCrossInactive_bmp = widgetart::picture("img/cross_new.png", true);
    cross = holder(dialogCrossInactive_bmp, 1.2 * s, "cross");
    // Placed by its right edge, so the width is read only after holder has scaled the sprite. The
    // OK button below is placed the same way.
    cross->setX(panelW - cross->width() - 10 * s);
    cross->setY(10 * s);
    addChild(cross);
    cross->addEventListener(kit::MouseEvent::MOUSE_OVER, this, &CTableSetup::OnCrossMouseOver);
    cross->addEventListener(kit::MouseEvent::MOUSE_OUT, this, &CTableSetup::OnCrossMouseOut);
    cross->addEventListener(kit::MouseEvent::CLICK, this, &CTableSetup::OnCrossClick);

    dialogokBtn_bmp = widgetart::picture("img/button_ok_mo.png", true);
    dialogokBtnInactive_bmp = widgetart::picture("img/button_ok.png", true);
    okBtn = holder(dialogokBtnInactive_bmp, 2 * s, "okBtn");
    okBtn->setX(panelW - okBtn->width() - 20 * s);
    okBtn->setY(panelH - okBtn->height() - 10 * s);
    addChild(okBtn);
    okBtn->addEventListener(kit::MouseEvent::MOUSE_OVER, this, &CTableSetup::OnOkMouseOver);
    okBtn->addEventListener(kit::MouseEvent::MOUSE_OUT, this, &CTableSetup::OnOkMouseOut);
    okBtn->addEventListener(kit::MouseEvent::CLICK, this, &CTableSetup::OnOkClick);

    // Rows count from 0. At scale 1, row 2 has its label at 20 + 2 * 55 = 130 and its box 8
    // higher, at 122. Moving a row means changing the index of both label and box.
    auto rowY = [&](int k) { return static_cast<double>(y0 + k * m_textHeightGap); };
    const double textX = 20 * s, boxX = m_textToBoxWidth;
    auto boxY = [&](int k) { return rowY(k) - 8 * s; };

    texturesText = label(*this, "Ball Textures", textX, rowY(0), m_fontSize);
    texturesCheckBox = place(*this, std::make_shared<CCheckBox>(ctx_.geometry), "texturesCheckBox", boxX, boxY(0));
    antialiasText = label(*this, "Smoothing (anti-alias)", textX, rowY(1), m_fontSize);
    antialiasCheckBox = place(*this, std::make_shared<CCheckBox>(ctx_.geometry), "antialiasCheckBox", boxX, boxY(1));
    graphicsDetailText = label(*this, "Graphics Detail", textX, rowY(2), m_fontSize);
    graphicsDetailNumBox = numBox(ctx_.geometry, *this, "graphicsDetailNumBox", 1, 5, boxX, boxY(2));
    callShotsText = label(*this, "Call Shots (8-Ball Only)", textX, rowY(3), m_fontSize);
    callShotsCheckBox = place(*this, std::make_shared<CCheckBox>(ctx_.geometry), "callShotsCheckBox", boxX, boxY(3));
    racetoText = label(*this, "Race To", textX, rowY(4), m_fontSize);
    racetoNumBox = numBox(ctx_.geometry, *this, "racetoNumBox", 1, 9, boxX, boxY(4));
    gametypeText = label(*this, "Game Type", textX, rowY(5), m_fontSize);
    gametypeNumBox = numBox(ctx_.geometry, *this, "gametypeNumBox", 0, 3, boxX, boxY(5));
    showframerateText = label(*this, "Show Frame Rate", textX, rowY(6), m_fontSize);
    showframerateCheckBox = place(*this, std::make_shared<CCheckBox>(ctx_.geometry), "showframerateCheckBox", boxX, boxY(6));
    powerbarLeftText = label(*this, "Power Bar on Left", textX, rowY(7), m_fontSize);
    powerbarLeft = place(*this, std::make_shared<CCheckBox>(ctx_.geometry), "powerbarLeft", boxX, boxY(7));
    // This one label has always stood at an unscaled 20.
    shadowModeText = label(*this, "Shadow Mode", 20, rowY(8), m_fontSize);
    shadowModeNumBox = numBox(ctx_.geometry, *this, "shadowModeNumBox", 0, 2, boxX, boxY(8));
    // These two start from the stored options. The other boxes keep their built-in start state
    // until Refresh, Reset, ResetDisplay or TakeStateOf sets them.
    graphicsDetailNumBox->Reset(ctx_.display.g_graphicsDetail);
    shadowModeNumBox->Reset(ctx_.display.g_shadowType);

    // The game type shows as the game's name between arrows set wide apart.
    gametypeNumBox->addEventListener(kit::MouseEvent::MOUSE_UP, this, &CTableSetup::onGameTypeChange);
    gametypeNumBox->UpdatePositions();
    gametypeNumBox->numboxText->setVisible(false);
    // The name takes the place and size of the box's own value, so it stands between the
    // arrows as every other value does (at its row's y and a larger size it hung below them).
    m_gameTypeYPos = boxY(5) + gametypeNumBox->numboxText->y();
    // Starts with the name for value 0, the box's lower bound. This x holds only until the first
    // placeGameName, which moves the name 20 scaled units to the right.
    gametypeSubText = FontEngine::create(this, 1);
    gametypeSubText->Create(boxX, m_gameTypeYPos, gameTypesArr[0], static_cast<int>(24 * s), 0xFFFFFF, 0, 0, false, 0,
                            true);
    addChild(gametypeSubText);

    // The table options wait for SetActive.
    setAlphas({callShotsText.get(), racetoText.get(), callShotsCheckBox.get(), racetoNumBox.get(), gametypeNumBox.get()},
             kDimmed);
    callShotsCheckBox->RemoveEventListeners();
    racetoNumBox->RemoveEventListeners();
    gametypeNumBox->RemoveEventListeners();

    // A check box flips on the press, so its click reads the new state.
    showframerateCheckBox->addEventListener(kit::MouseEvent::CLICK, this, &CTableSetup::onShowFrameRateChange);
    powerbarLeft->addEventListener(kit::MouseEvent::CLICK, this, &CTableSetup::onPowerBarLeftChange);
}

// Reads the widgets, not the stored options, so before OK it returns choices that are not yet in
// force.
DisplaySettings CTableSetup::Displayed() const {
    DisplaySettings d;
    d.textures = texturesCheckBox->bChecked;
    d.smoothing = antialiasCheckBox->bChecked;
    d.detail = graphicsDetailNumBox->value;
    d.shadow = shadowModeNumBox->value;
    return d;
}

// The values are copied first, because placeGameName and SetActive both read the game type. The
// old panel is only read.
void CTableSetup::TakeStateOf(CTableSetup& old) {
    ResetDisplay(old.graphicsDetailNumBox->value, old.shadowModeNumBox->value, old.antialiasCheckBox->bChecked,
                 old.texturesCheckBox->bChecked);
    callShotsCheckBox->Reset(old.callShotsCheckBox->bChecked);
    racetoNumBox->Reset(old.racetoNumBox->value);
    gametypeNumBox->Reset(old.gametypeNumBox->value);
    showframerateCheckBox->Reset(old.showframerateCheckBox->bChecked);
    powerbarLeft->Reset(old.powerbarLeft->bChecked);
    placeGameName();
    SetActive(old.bActive);
    // Has to follow SetActive, which treats this row by its own rule. If the old panel is active
    // with game type 1 and its row still lit, as after a Reset from 8-ball, SetActive leaves the
    // new row dimmed as built, and this line lights it.
    setCallShotsRow(old.callShotsCheckBox->alpha() >= 1);
    // One box answers for the six display widgets, since AddEventListeners and
    // RemoveEventListeners switch them together.
    if (old.texturesCheckBox->bEventListeners) AddEventListeners();
    else RemoveEventListeners();
}

// Value 1 shows "9-Ball". A value outside 0..3 shows an empty name instead of reading past the
// array, so a new game type needs an entry there, a wider check here and a higher upper bound on
// the box.
void CTableSetup::placeGameName() {
    const int v = gametypeNumBox->value;
    const std::string name = v >= 0 && v <= 3 ? gameTypesArr[static_cast<std::size_t>(v)] : std::string();
    gametypeSubText->Update(name, 0);
    gametypeSubText->SetPosition(m_textToBoxWidth + 20 * ctx_.geometry.gameScaleX, m_gameTypeYPos, 0);
}

void CTableSetup::Refresh() {
    const int t = ctx_.local.tableIdx;
    const CTable* table = ctx_.tables ? ctx_.tables->GetTable(t) : nullptr;
    // In the lobby the widgets keep what they showed and only the name is placed again. At a
    // table, choices not yet confirmed with OK are overwritten by the values in force.
    if (t != -1 && table) {
        antialiasCheckBox->Reset(ctx_.display.g_antiAlias != 0);
        texturesCheckBox->Reset(ctx_.sim.graphicsTextures);
        graphicsDetailNumBox->Reset(ctx_.display.g_graphicsDetail);
        callShotsCheckBox->Reset(table->bCallShots);
        racetoNumBox->Reset(table->raceTo);
        gametypeNumBox->Reset(table->gameType);
        showframerateCheckBox->Reset(ctx_.shared && ctx_.shared->frameRateShown);
    }
    placeGameName();
}

// Sets values only; whether the rows are lit stays with SetActive and setCallShotsRow. The pocket
// markers get call shots only for 8-ball: Reset(true, 5, 1) ticks the box but passes false to
// them. Without a view the widgets are still set.
void CTableSetup::Reset(bool callShots, std::int32_t raceTo, std::int32_t gameType) {
    callShotsCheckBox->Reset(callShots);
    racetoNumBox->Reset(raceTo);
    gametypeNumBox->Reset(gameType);
    placeGameName();
    TableViewCtrl* view = setupTableView(ctx_);
    if (view && view->drawTable && view->drawTable->callShotsCtrl)
        view->drawTable->callShotsCtrl->Update(gameType == 0 ? callShots : false);
}

void CTableSetup::ResetDisplay(int detail, int shadow, bool antiAlias, bool textures) {
    graphicsDetailNumBox->Reset(detail);
    shadowModeNumBox->Reset(shadow);
    antialiasCheckBox->Reset(antiAlias);
    texturesCheckBox->Reset(textures);
}

// Look and listeners change together here, so a lit row is one that takes clicks. The tick itself
// is not touched.
void CTableSetup::setCallShotsRow(bool on) {
    callShotsText->setAlpha(on ? 1 : kDimmed);
    callShotsCheckBox->setAlpha(on ? 1 : kDimmed);
    if (on) callShotsCheckBox->AddEventListeners();
    else callShotsCheckBox->RemoveEventListeners();
}

// Changes look and listeners, never the chosen values. The alpha given to the race-to box is also
// what lets sendTableOptions go on, so the two must be changed together.
void CTableSetup::SetActive(bool active) {
    bActive = active;
    if (active) {
        // Call shots belongs to 8-ball; for another game its row stays as it was.
        if (gametypeNumBox->value == 0) setCallShotsRow(true);
        setAlphas({racetoText.get(), racetoNumBox.get(), gametypeNumBox.get()}, 1);
        racetoNumBox->AddEventListeners();
        gametypeNumBox->AddEventListeners();
    } else {
        setCallShotsRow(false);
        setAlphas({racetoText.get(), racetoNumBox.get(), gametypeNumBox.get()}, kDimmed);
        racetoNumBox->RemoveEventListeners();
        gametypeNumBox->RemoveEventListeners();
    }
}

// Independent of SetActive: the three table-option rows are not touched, so a player who may not
// change the table can still use the display options.
void CTableSetup::AddEventListeners() {
    texturesCheckBox->AddEventListeners();
    antialiasCheckBox->AddEventListeners();
    graphicsDetailNumBox->AddEventListeners();
    showframerateCheckBox->AddEventListeners();
    powerbarLeft->AddEventListeners();
    shadowModeNumBox->AddEventListeners();
}

void CTableSetup::RemoveEventListeners() {
    texturesCheckBox->RemoveEventListeners();
    antialiasCheckBox->RemoveEventListeners();
    graphicsDetailNumBox->RemoveEventListeners();
    showframerateCheckBox->RemoveEventListeners();
    powerbarLeft->RemoveEventListeners();
    shadowModeNumBox->RemoveEventListeners();
}

// Moving from 8-Ball to 9-Ball dims the call-shots row but does not clear its tick, so moving back
// lights the row with the earlier choice.
void CTableSetup::onGameTypeChange(kit::MouseEvent&) {
    placeGameName();
    setCallShotsRow(gametypeNumBox->value == 0);
}

void CTableSetup::onShowFrameRateChange(kit::MouseEvent&) {
    if (ctx_.shared) ctx_.shared->ShowFrameRate(showframerateCheckBox->bChecked);
}

// Does nothing beyond the tick unless the console, the view and its power bar all exist.
void CTableSetup::onPowerBarLeftChange(kit::MouseEvent&) {
    TableViewCtrl* view = setupTableView(ctx_);
    if (ctx_.game && ctx_.game->console && view && view->powerBar)
        view->powerBar->SetPositionLeft(powerbarLeft->bChecked);
}

void CTableSetup::OnCrossMouseOver(kit::MouseEvent&) { showPicture(*cross, dialogCross_bmp); }
void CTableSetup::OnCrossMouseOut(kit::MouseEvent&) { showPicture(*cross, dialogCrossInactive_bmp); }
void CTableSetup::OnOkMouseOver(kit::MouseEvent&) { showPicture(*okBtn, dialogokBtn_bmp); }
void CTableSetup::OnOkMouseOut(kit::MouseEvent&) { showPicture(*okBtn, dialogokBtnInactive_bmp); }

void CTableSetup::OnCrossClick(kit::MouseEvent&) {
    // The plain picture at once: a hidden panel gets no mouse-out, and would open next time
    // with its hover picture.
    showPicture(*cross, dialogCrossInactive_bmp);
    // In the lobby, where the table index is -1, the click only restores the picture.
    if (ctx_.local.tableIdx != -1 && ctx_.game) ctx_.game->ShowSetupDlg(false);
}

void CTableSetup::sendTableOptions() {
    const int t = ctx_.local.tableIdx;
    // The race-to box's alpha stands for the whole group: SetActive(false) dims it to 0.5, and OK
    // then leaves the table options out without a trace line.
    if (racetoNumBox->alpha() < 1 || t == -1 || !ctx_.tables) return;
    const CTable* rec = ctx_.tables->GetTable(t);
    if (!rec) return;
    // The widgets' look is no right: only the host, before the game, changes the table.
    const Shell* shell = ctx_.shell.get();
    // The first user record is taken as the local player's. With no shell, no user table or an
    // empty one, me stays null and the host check below refuses, as it does for a table without a
    // host.
    const User* me = shell && shell->m_users && !shell->m_users->users.empty() ? &shell->m_users->users[0] : nullptr;
    if (!me || !rec->host_uid || *rec->host_uid != me->uid) {
        KIT_TRACE("CTableSetup", "OnOkClick", "table options not sent: not the table's host");
        return;
    }
    TableViewCtrl* view = setupTableView(ctx_);
    const CCallShots* calls = view && view->drawTable ? view->drawTable->callShotsCtrl.get() : nullptr;
    const bool callShots = callShotsCheckBox->bChecked;
    const int raceTo = racetoNumBox->value, gameType = gametypeNumBox->value;
    // Tested before the started check, so pressing OK during a game just to change display options
    // leaves no trace line. With a record at race-to 5 and the box at 7 the test fails and the
    // options go on. Without the markers control they count as changed.
    if (calls && calls->_bCallShots == callShots && rec->gameType == gameType && rec->raceTo == raceTo) return;
    if (ctx_.tables->GameStarted(t)) {
        KIT_TRACE("CTableSetup", "OnOkClick", "table options not sent: the game has started");
        return;
    }
    if (view) view->ShowEndPracticeButton(false);
    if (Outbox* out = ctx_.outbox()) out->SendServerTableDetails(t, callShots, raceTo, gameType);
}

void CTableSetup::OnOkClick(kit::MouseEvent&) {
    // Keeps the panel alive to the end of the handler, even if a call below makes its owner let go
    // of it. This needs the panel to be owned by a shared_ptr.
    auto self = shared_from_this();
    showPicture(*okBtn, dialogokBtnInactive_bmp);
    // Its early returns end only that function, so a refused or unchanged table set-up does not
    // stop the display options below.
    sendTableOptions();
    TableViewCtrl* view = setupTableView(ctx_);
    if (view && view->cue && view->cue->select <= 1) {
        ctx_.lines.Post("TableSetup", "449900");
        if (view->mouseCtrl) view->mouseCtrl->ResetClick();
    }
    // One snapshot feeds the stored options, the 3D view and the message, so the three agree.
    const DisplaySettings d = Displayed();
    ctx_.sim.graphicsTextures = d.textures;
    ctx_.display.g_graphicsDetail = d.detail;
    // Balls made later (the next rack) take their shadows from here.
    ctx_.display.g_shadowType = d.shadow;
    if (view && view->render3D) {
        view->render3D->UpdateShadowMode(d.shadow);
        view->render3D->SetAntiAlias(d.smoothing);
        view->render3D->SetDetail(d.detail, d.textures);
    }
    // Sent on every OK, changed or not, unlike the table options.
    if (Outbox* out = ctx_.outbox()) out->SendServerSetup(d.Pack());
    if (ctx_.game) ctx_.game->ShowSetupDlg(false);
}
