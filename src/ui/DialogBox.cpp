/*
 * Supplies the parts from which small question boxes are put together, plus two helpers for
 * finished dialogs: one holds back mouse presses, the other shifts a box into an area. The
 * builders add what they make to the box given and return it, so the caller can keep a handle. The
 * panel goes underneath; texts and buttons are appended on top in call order.
 */
#include "ui/DialogBox.h"

#include "kit/Event.h"
#include "kit/Graphics.h"
#include "kit/Stage.h"
#include "kit/TextFormat.h"

namespace dialogbox {

void keepPresses(kit::InteractiveObject& dialog) {
    dialog.addEventListener<kit::MouseEvent>(kit::MouseEvent::RIGHT_MOUSE_DOWN,
                                             [](kit::MouseEvent& e) { e.stopPropagation(); });
    dialog.addEventListener<kit::MouseEvent>(kit::MouseEvent::MOUSE_DOWN, [&dialog](kit::MouseEvent& e) {
        e.stopPropagation();
        // A dialog that is not on the stage has none to tell, so the press just ends here.
        if (kit::Stage* stage = dialog.stage()) stage->dispatchEvent(kit::Event(kKeptPress));
    });
}

std::shared_ptr<kit::Sprite> addPanel(kit::Sprite& box, double width, double height) {
    auto panel = std::make_shared<kit::Sprite>();
    panel->graphics().beginFill(0x000000, 1);
    panel->graphics().drawRoundRect(0, 0, width, height, 10, 10);
    panel->graphics().endFill();
    // Index 0 keeps the panel behind children that were added earlier.
    box.addChildAt(panel, 0);
    return panel;
}

std::shared_ptr<kit::TextField> addText(kit::Sprite& box, const std::string& text, int size, double y, double width,
                                        double height) {
    auto field = kit::TextField::create();
    kit::TextFormat f;
    f.font = "Arial Bold";
    f.size = size;
    f.color = 0xFFFFFF;
    f.align = "center";
    field->setDefaultTextFormat(f);
    field->setSelectable(false);
    field->setMouseEnabled(false);
    field->setMultiline(true);
    field->setText(text);
    field->setX(0);
    field->setY(y);
    field->setWidth(width);
    field->setHeight(height);
    field->setAutoSize("center");
    field->setAntiAliasType("advanced");
    box.addChild(field);
    return field;
}

std::shared_ptr<CButton> addButton(kit::Sprite& box, const Geometry& geometry, const std::string& label,
                                   const std::string& name, double x, double y) {
    const double s = geometry.gameScale;
    auto button = std::make_shared<CButton>(label, 90 * s, 50 * s, static_cast<int>(28 * s));
    button->setName(name);
    button->setX(x);
    button->setY(y);
    box.addChild(button);
    return button;
}

YesNo addYesNo(kit::Sprite& box, const Geometry& geometry) {
    // Measured before either button is added, so that the first cannot shift the second. In a 400
    // by 160 box at scale 1, Yes stands at 70 and No at 240, both at y 80.
    const double w = box.width(), h = box.height();
    const double s = geometry.gameScale;
    YesNo b;
    b.yes = addButton(box, geometry, "Yes", "btnYes", w / 2 - 90 * s - 40 * geometry.gameScaleX, h / 2);
    b.no = addButton(box, geometry, "No", "btnNo", w / 2 + 40 * geometry.gameScaleX, h / 2);
    return b;
}

void keepInside(kit::DisplayObject& box, const kit::Rectangle& area) {
    // Off the stage still (placed before it is added): its own bounds moved to its place.
    const kit::Rectangle own = box.getBounds(&box);
    // The drawing need not begin at the box's origin, so the scaled offset of its bounds counts
    // too.
    const kit::Rectangle b{box.x() + own.x * box.scaleX(), box.y() + own.y * box.scaleY(), own.width * box.scaleX(),
                           own.height * box.scaleY()};
    double dx = 0, dy = 0;
    if (b.right() > area.right()) dx = area.right() - b.right();
    // Tested after the right edge so that the left one wins. With an area from 0 to 100 and a box
    // from -10 to 110, dx is first -10, then becomes 10, and the left edge lands on 0.
    if (b.x + dx < area.x) dx = area.x - b.x;
    if (b.bottom() > area.bottom()) dy = area.bottom() - b.bottom();
    if (b.y + dy < area.y) dy = area.y - b.y;
    box.setX(box.x() + dx);
    box.setY(box.y() + dy);
}

} // namespace dialogbox
