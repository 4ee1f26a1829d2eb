/*
 * Draws a draggable panel with a title, column heads and a cross, then grows it downward by one
 * row per Add call. Texts come from Text, which applies the shared format as it stands, so callers
 * set font, size and colour just before asking for one. The row count also gives the next row's
 * position, and the separators are painted on the background instead of being added as children.
 * The mouse handlers swap the cross picture, move the panel and leave closing to the lobby
 * widgets.
 */
#include "lobby/Rankings.h"

#include "base/Geometry.h"
#include "lobby/LobbyContext.h"
#include "kit/Trace.h"
#include "ui/LobbyText.h"
#include "lobby/CRakeItIn.h"
#include "ui/WidgetArt.h"
#include "ui/DialogBox.h"

#include <string>

namespace {

// Every gradient of the panel: linear, opaque at both ends, default spread.
void gradient(kit::Graphics& g, std::uint32_t from, std::uint32_t to) {
    g.beginGradientFill("linear", {from, to}, {1, 1}, {0, 255});
}

// Truncates to a whole size: 18 at scale 0.75 is 13.5 and gives 13.
int sizeOf(double nominal, double scale) { return static_cast<int>(nominal * scale); }

} // namespace

Rankings::Rankings(LobbyContext& context) : context(context) {
    setName("rankingsDlg");
    dialogbox::keepPresses(*this);
    const double G = context.geometry.gameScale, GX = context.geometry.gameScaleX;

    background = kit::Sprite::create();
    kit::Graphics& g = background->graphics();
    gradient(g, 0x3D495F, 0x27324E);
    g.drawRoundRect(0, 0, 600 * GX, 400 * G, 20, 20);
    gradient(g, 0x57697F, 0x2C3E66);
    g.drawRoundRect(0, 0, 600 * GX, 50 * G, 5, 5);
    gradient(g, 0x252B43, 0x161D3A);
    g.drawRoundRect(0, 44 * G, 600 * GX, 30 * G, 5, 5);
    g.endFill();
    addChild(background);

    cross_bmp = LobbyText::Picture("img/cross_new.png", "Rankings");
    cross_mo_bmp = LobbyText::Picture("img/cross_new_mo.png", "Rankings");
    cross = CRakeItIn::Button("cross", cross_bmp);
    addChild(cross);
    // Scaled before it is placed, because the x below is taken from its scaled width.
    cross->setScaleX(G);
    cross->setScaleY(G);
    cross->setX(width() - cross->width());
    cross->setY(0);

    AddEventListeners();

    format.font = "Arial Bold";
    format.color = 0xCFF2FF;
    format.size = sizeOf(22, context.geometry.gameScale);
    format.bold = true;
    title_main = Text("BAIZELINE", "right");
    // Neither title is a child yet, so width() still measures only the background and the cross.
    // Adding a title before both are placed could change the edge they are measured from.
    title_main->setX(width() - cross->width() - title_main->width() - 20 * GX);
    title_main->setY(1);

    format.color = 0xFFFFFF;
    format.size = sizeOf(16, context.geometry.gameScale);
    title_sub = Text("RANKINGS", "right");
    title_sub->setX(width() - cross->width() - title_sub->width() - 20 * GX);
    title_sub->setY(20 * G);
    addChild(title_main);
    addChild(title_sub);

    // Only font and size change here; white and bold carry over from the subtitle to the heads,
    // and bold to the rows as well.
    format.font = "Arial";
    format.size = sizeOf(18, context.geometry.gameScale);
    struct Head {
        std::shared_ptr<kit::TextField>& field;
        const char* text;
        double x;
    };
    // The field is a reference, so the loop fills the members themselves. The x values 40, 160 and
    // 500 are repeated in Add; change both together or the rows leave their heads.
    for (const Head& h : {Head{rank_title, "RANK", 40}, Head{name_title, "NAME", 160}, Head{rating_title, "RATING", 500}}) {
        h.field = Text(h.text, "left");
        h.field->setX(h.x * G);
        h.field->setY(48 * G);
        addChild(h.field);
    }
}

std::shared_ptr<kit::TextField> Rankings::Text(const std::string& text, const char* anchor) const {
    auto f = kit::TextField::create();
    f->setSelectable(false);
    f->setEmbedFonts(true);
    // Presses on a text are the panel's: they start its drag like any other.
    f->setMouseEnabled(false);
    f->setAutoSize(anchor);
    f->setDefaultTextFormat(format);
    f->setText(text);
    return f;
}

void Rankings::Add(int rank, const std::string& name, int rating, bool highlight) {
    // count stops at MAX_ROWS, so each further row lands here; dropped_ keeps the trace to a
    // single line.
    if (count >= MAX_ROWS) {
        if (!dropped_)
            KIT_TRACE("Rankings", "Add", "more than " + std::to_string(MAX_ROWS) + " rows; the rest are not shown");
        dropped_ = true;
        return;
    }
    // The scale is read again for each row, so rows fit the panel only while the geometry is the
    // one it was built with.
    const double G = context.geometry.gameScale, GX = context.geometry.gameScaleX;
    // Uses count before it is raised: at scale 1 the first row lies at 80 and the fourth at 3 * 30
    // + 80 = 170.
    const double y = count * 30 * G + 80 * G;

    format.size = sizeOf(18, context.geometry.gameScale);
    format.color = highlight ? 0xFFFFFFu : 0xCED7EAu;
    auto rankText = Text(std::to_string(rank), "left");
    rankText->setX(40 * G);
    rankText->setY(y);
    addChild(rankText);
    ranks.push_back(rankText);

    auto ratingText = Text(std::to_string(rating), "left");
    ratingText->setX(500 * G);
    ratingText->setY(y);
    addChild(ratingText);
    ratings.push_back(ratingText);

    // The name has a dimmer colour than rank and rating, unless the row is highlighted, when all
    // three are white.
    format.color = highlight ? 0xFFFFFFu : 0x8E97AAu;
    format.size = sizeOf(18, context.geometry.gameScale);
    // A name is the server's text: shown as plain characters, malformed bytes replaced.
    auto nameText = Text(LobbyText::Clean(name), "left");
    nameText->setX(160 * G);
    nameText->setY(y);
    addChild(nameText);
    names.push_back(nameText);

    kit::Graphics& g = background->graphics();
    gradient(g, 0x202946, 0x141D3A);
    // Placed by the rank text's real height, so that text must already be filled and positioned.
    g.drawRect(0, rankText->y() + rankText->height(), 600 * GX, 2 * G);
    g.endFill();
    ++count;
}

void Rankings::AddEventListeners() { Listeners(true); }

void Rankings::RemoveEventListeners() { Listeners(false); }

// One list serves both adding and removing, so the two cannot drift apart when a listener is
// added.
void Rankings::Listeners(bool on) {
    CRakeItIn::Listen(on, *cross, kit::MouseEvent::MOUSE_OVER, this, &Rankings::OnCrossMouseOver);
    CRakeItIn::Listen(on, *cross, kit::MouseEvent::MOUSE_OUT, this, &Rankings::OnCrossMouseOut);
    CRakeItIn::Listen(on, *cross, kit::MouseEvent::CLICK, this, &Rankings::OnCrossClick);
    CRakeItIn::Listen(on, *this, kit::MouseEvent::MOUSE_DOWN, this, &Rankings::OnMouseDown);
    CRakeItIn::Listen(on, *this, kit::MouseEvent::MOUSE_UP, this, &Rankings::OnMouseUp);
    CRakeItIn::Listen(on, *this, kit::MouseEvent::CLICK, this, &Rankings::OnClick);
}

// Clears the display list only: the text vectors and count keep their values, so a later Add would
// still place its row below the old ones.
void Rankings::Destroy() {
    while (numChildren() > 0) removeChildAt(0);
}

void Rankings::OnCrossMouseOver(kit::MouseEvent&) { widgetart::show(*cross, cross_mo_bmp); }

void Rankings::OnCrossMouseOut(kit::MouseEvent&) { widgetart::show(*cross, cross_bmp); }

// This can drop the last reference to the panel, so nothing of it may be used after the call.
void Rankings::OnCrossClick(kit::MouseEvent&) { context.widgets.DestroyRankingsDlg(); }

void Rankings::OnMouseDown(kit::MouseEvent&) {
    if (isOnStage()) startDrag(false);
}

void Rankings::OnMouseUp(kit::MouseEvent&) { stopDrag(); }

void Rankings::OnClick(kit::MouseEvent&) {}
