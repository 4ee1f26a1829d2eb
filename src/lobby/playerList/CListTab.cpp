/*
 * Builds four sort buttons with their labels from one table and keeps their look in step with the
 * player list's sort key. The mouse handlers of the buttons only pass a number to Click, Over or
 * Out. That number is also the list's sort key, so buttons(), labels(), the handlers and
 * CPlayerList::SetSortType have to agree on the order 0 to 3. Click recolours the strip and then
 * calls the list, while Out asks the list which key is active. All labels share one format object,
 * whose colour is changed just before it is applied.
 */
#include "lobby/playerList/CListTab.h"

#include "base/Geometry.h"
#include "ui/LobbyText.h"
#include "lobby/playerList/CPlayerList.h"
#include "lobby/LobbyContext.h"

namespace {
// kFirstOther is the look of the inactive labels before the first click; from then on Click gives
// them kOther.
constexpr std::uint32_t kCurrent = 0xFFFFFF, kFirstOther = 0xBBBBBB, kOther = 0xAAAAAA;
}

CListTab::CListTab(LobbyContext& context, int width, int height) : context(context), m_width(width), m_height(height) {
    format = LobbyText::Format("Segoe UI SemiBold", int(14 * context.geometry.gameScale), 0xFFFFFF);
    addEventListener(kit::MouseEvent::ROLL_OVER, this, &CListTab::OnMouseOver);
    addEventListener(kit::MouseEvent::ROLL_OUT, this, &CListTab::OnMouseOut);
    using Handler = void (CListTab::*)(kit::MouseEvent&);
    // Holds pointers to the members to fill, so that one loop can make all four pairs and store
    // them.
    struct Tab {
        std::shared_ptr<kit::Sprite>* button;
        std::shared_ptr<kit::TextField>* text;
        const char* label;
        Handler click, over, out;
    };
    const Tab tabs[] = {
        {&sortIdx_spr, &sortIdxText, "Idx", &CListTab::OnSortIdxClick, &CListTab::OnSortIdxMouseOver,
         &CListTab::OnSortIdxMouseOut},
        {&sortRating_spr, &sortRatingText, "Rtn", &CListTab::OnSortRatingClick, &CListTab::OnSortRatingMouseOver,
         &CListTab::OnSortRatingMouseOut},
        {&sortName_spr, &sortNameText, "Nme", &CListTab::OnSortNameClick, &CListTab::OnSortNameMouseOver,
         &CListTab::OnSortNameMouseOut},
        {&sortTable_spr, &sortTableText, "Tbl", &CListTab::OnSortTableClick, &CListTab::OnSortTableMouseOver,
         &CListTab::OnSortTableMouseOut},
    };
    for (const Tab& s : tabs) {
        auto button = kit::Sprite::create();
        addChild(button);
        button->setButtonMode(true);
        button->addEventListener(kit::MouseEvent::CLICK, this, s.click);
        button->addEventListener(kit::MouseEvent::MOUSE_OVER, this, s.over);
        button->addEventListener(kit::MouseEvent::MOUSE_OUT, this, s.out);
        auto text = kit::TextField::create();
        text->setAutoSize("left");
        // The label lies over its button, so it must leave the mouse to it.
        text->setMouseEnabled(false);
        text->setSelectable(false);
        text->setText(s.label);
        text->setTextFormat(format);
        addChild(text);
        *s.button = button;
        *s.text = text;
    }
    // Draw reaches the parts through buttons() and labels(), so it can run only once the loop has
    // filled the members.
    Draw();
    const char* const names[] = {"sortIdx_spr", "sortRating_spr", "sortName_spr", "sortTable_spr"};
    for (int k = 0; k < 4; ++k) {
        buttons()[k]->setName(names[k]);
        // Button 0 starts as the active one, matching the SortType 0 that CPlayerList::Init sets.
        buttons()[k]->setAlpha(k == 0 ? 0.9 : 0.5);
        labels()[k]->setTextColor(k == 0 ? kCurrent : kFirstOther);
    }
}

void CListTab::Resize(int width, int height) {
    m_width = width;
    m_height = height;
    // The shared format needs the new size as well: Click and Over apply it whole and would
    // otherwise bring the old size back.
    format.size = int(14 * context.geometry.gameScale);
    // Only the size: each label keeps the colour its button's state gave it.
    kit::TextFormat size;
    size.size = format.size;
    for (kit::TextField* label : labels()) label->setTextFormat(size);
    Draw();
}

void CListTab::Draw() {
    double x = 0;
    for (int k = 0; k < 4; ++k) {
        kit::Sprite& button = *buttons()[k];
        // Draw runs again after each Resize. Without the clear, an older and wider shape would
        // still count in width(), which places the next button and the label.
        button.graphics().clear();
        button.graphics().beginFill(0x333333, 1.0);
        // A strip 200 wide gets buttons 40 wide at 0, 42, 84 and 126, so the last one ends at 166,
        // short of the strip's right edge.
        button.graphics().drawRoundRect(0, 0, m_width / 5.0, m_height, 4, 4);
        button.graphics().endFill();
        button.setX(x);
        x += button.width() + 2;
        kit::TextField& text = *labels()[k];
        text.setX(button.x() + (button.width() - text.width()) * 0.5);
    }
}

std::array<kit::Sprite*, 4> CListTab::buttons() const {
    return {sortIdx_spr.get(), sortRating_spr.get(), sortName_spr.get(), sortTable_spr.get()};
}

std::array<kit::TextField*, 4> CListTab::labels() const {
    return {sortIdxText.get(), sortRatingText.get(), sortNameText.get(), sortTableText.get()};
}

// The strip is repainted even while there is no list. A second click on the same button looks the
// same here, but for keys 1 to 3 the list turns its direction round.
void CListTab::Click(int k) {
    for (int i = 0; i < 4; ++i) {
        buttons()[i]->setAlpha(i == k ? 0.9 : 0.5);
        format.color = i == k ? kCurrent : kOther;
        labels()[i]->setTextFormat(format);
    }
    if (CPlayerList* list = context.widgets.playerList.get()) list->SetSortType(k);
}

// This leaves kCurrent in the shared format, which does no harm to the other labels: Click sets
// the colour anew for each one, and Resize passes on only the size.
void CListTab::Over(int k) {
    buttons()[k]->setAlpha(0.9);
    format.color = kCurrent;
    labels()[k]->setTextFormat(format);
}

// The label keeps the white the pointer gave it until the next click recolours all four.
void CListTab::Out(int k) {
    const CPlayerList* list = context.widgets.playerList.get();
    // The active button keeps its 0.9. Without a list no button counts as active, so the button
    // dims.
    if (!list || list->SortType != k) buttons()[k]->setAlpha(0.5);
}

void CListTab::OnMouseOver(kit::MouseEvent&) { m_bMouseOver = true; }
void CListTab::OnMouseOut(kit::MouseEvent&) { m_bMouseOver = false; }
void CListTab::OnSortIdxClick(kit::MouseEvent&) { Click(0); }
void CListTab::OnSortRatingClick(kit::MouseEvent&) { Click(1); }
void CListTab::OnSortNameClick(kit::MouseEvent&) { Click(2); }
void CListTab::OnSortTableClick(kit::MouseEvent&) { Click(3); }
void CListTab::OnSortIdxMouseOver(kit::MouseEvent&) { Over(0); }
void CListTab::OnSortRatingMouseOver(kit::MouseEvent&) { Over(1); }
void CListTab::OnSortNameMouseOver(kit::MouseEvent&) { Over(2); }
void CListTab::OnSortTableMouseOver(kit::MouseEvent&) { Over(3); }
void CListTab::OnSortIdxMouseOut(kit::MouseEvent&) { Out(0); }
void CListTab::OnSortRatingMouseOut(kit::MouseEvent&) { Out(1); }
void CListTab::OnSortNameMouseOut(kit::MouseEvent&) { Out(2); }
void CListTab::OnSortTableMouseOut(kit::MouseEvent&) { Out(3); }
