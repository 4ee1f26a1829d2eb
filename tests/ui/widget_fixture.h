#pragma once
// The widgets' fixture: a client on the headless backend (not logged in: the widgets need
// only the stage and the scales), with a dark panel on top of everything that the test puts
// its widgets on. Input goes through the kit's router: pointer moves, presses and releases on
// the backend, then frames.
#include "ShellFixture.h"
#include "support/ScreenshotDir.h"
#include "support/TableContextFixture.h"

#include "base/Geometry.h"
#include "table/TableContext.h"

#include "kit/Bitmap.h"
#include "kit/DisplayObject.h"
#include "kit/HeadlessBackend.h"
#include "kit/Sprite.h"
#include "kit/Stage.h"

#include <memory>
#include <string>

class WidgetFixture : public ShellFixture {
protected:
    void open(int width = 950, int height = 700) {
        startClient(width, height);
        step(2);
        panel = std::make_shared<kit::Sprite>();
        panel->graphics().beginFill(0x1B3A2A, 1);
        panel->graphics().drawRect(0, 0, width, height);
        panel->graphics().endFill();
        app().stage()->addChild(panel);
        step();
    }

    // The program's geometry, as the areas hand it to the widgets they make: a test sets the
    // scales a widget is made at here.
    static Geometry& geometry() { return programTableContext().geometry; }

    // The centre of a display object on the stage.
    static kit::Point centre(const kit::DisplayObject& d) {
        const kit::Rectangle r = d.getBounds(d.stage());
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    // The bitmap a holder shows (a holder shows exactly one).
    static const kit::DisplayObject* shown(const kit::Sprite& holder) {
        return holder.numChildren() == 1 ? holder.getChildAt(0).get() : nullptr;
    }

    std::shared_ptr<kit::Sprite> panel;
};
