// The button, check box, number box and money box under pointer input through the kit's
// router: their pictures as the pointer hovers and presses, inactive widgets, the bounds of the
// arrows, and the money box's slider dragged past the widget and released over the stage.
#include "widget_fixture.h"

#include "TraceCapture.h"
#include "kit/DisplayObject.h"
#include "money/CVCashBox.h"
#include "ui/CButton.h"
#include "kit/FontRegistry.h"
#include "kit/TextField.h"
#include "ui/CCheckBox.h"
#include "ui/CNumBox.h"
#include "ui/DialogBox.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Puts real widgets on a stage panel, works them with the simulated pointer, and compares their
// public state with the picture or text they show. Input goes from the backend through the router
// to the widget's own listeners, while tests call the widget directly to reset it, to switch its
// listeners or active state, or to lay it out. A widget has to be on the stage, with a frame run,
// before its centre is read and pressed. The geometry is shared with the program, so a test that
// needs another scale either puts it back or works on a copy. The last suite opens its own window
// at two sizes and saves pictures of the widgets in their states.
class Widgets : public WidgetFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        open();
    }
    // Returns the pointer it was given, still of its own type, so a test can make and place a
    // widget in one expression. The frame stepped after adding comes before any bounds are read or
    // pointer sent.
    template <class W>
    std::shared_ptr<W> put(std::shared_ptr<W> w, double x, double y) {
        w->setX(x);
        w->setY(y);
        panel->addChild(w);
        step();
        return w;
    }
    std::string text(const FontEngine& e) { return e.field(0) ? e.field(0)->text() : "<none>"; }
    // A point clear of the places the tests put their widgets, the nearest being at 100, 100.
    // Moving here ends a hover.
    kit::Point away{5, 5};
};

// -- check box --------------------------------------------------------------------------------

TEST_F(Widgets, CheckBoxIsInertUntilListeningThenFlipsOnThePressItself) {
    auto box = put(std::make_shared<CCheckBox>(geometry()), 100, 100);
    const kit::Point c = centre(*box->checkbox);
    pressAt(c);
    release();
    EXPECT_FALSE(box->bChecked) << "a new box ignores the pointer";
    EXPECT_EQ(shown(*box->checkbox), box->checkbox_bmp.get());
    EXPECT_NE(backend().cursor(), kit::InteractiveObject::Cursor::Hand);
    box->Reset(true);
    EXPECT_EQ(shown(*box->checkbox), box->checkboxon_bmp.get()) << "Reset works on an inert box";
    // Back to unchecked, so that the single flip below has to end at true.
    box->Reset(false);

    box->AddEventListeners();
    box->AddEventListeners();  // once is enough; a second install would flip twice a press
    // The pointer was last sent to the box itself, so it has to leave first for the next move to
    // count as entering.
    moveTo(away);
    moveTo(c);
    EXPECT_EQ(shown(*box->checkbox), box->checkbox_mo_bmp.get());
    // Pressed without a release, so the checks that follow show that the press alone flips the
    // box. With two sets of listeners it would go to true and back to false.
    backend().press();
    step();
    EXPECT_TRUE(box->bChecked);
    EXPECT_EQ(shown(*box->checkbox), box->checkboxon_mo_bmp.get());
    // Released elsewhere: the state stays.
    moveTo(away);
    release();
    EXPECT_TRUE(box->bChecked);
    EXPECT_EQ(shown(*box->checkbox), box->checkboxon_bmp.get());

    moveTo(c);
    box->Reset(true);
    EXPECT_EQ(shown(*box->checkbox), box->checkboxon_bmp.get()) << "Reset shows the plain picture under the pointer";

    box->RemoveEventListeners();
    box->RemoveEventListeners();
    moveTo(away);
    // The box is checked at this point, so a live one would flip to false. Staying true is what
    // shows that the listeners are gone.
    pressAt(c);
    release();
    EXPECT_TRUE(box->bChecked) << "inert again";
}

TEST_F(Widgets, CheckBoxKeepsTheScaleItWasMadeAt) {
    geometry().gameScale = 1.5;
    auto box = put(std::make_shared<CCheckBox>(geometry()), 100, 100);
    // Put back before the scale is read: 1.5 gives 3.0, twice the game scale, while a box that
    // looked at the geometry again would give 2.0.
    geometry().gameScale = 1;
    EXPECT_DOUBLE_EQ(box->checkbox->scaleX(), 3.0);
    EXPECT_DOUBLE_EQ(box->checkbox->scaleY(), 3.0);
}

// -- number box -------------------------------------------------------------------------------

TEST_F(Widgets, NumberBoxStepsOnePressAtATimeAndNeverWraps) {
    auto box = put(std::make_shared<CNumBox>(geometry(), 1, 5), 200, 200);
    EXPECT_EQ(text(*box->numboxText), "1");
    // Taken once and used for the whole test, which relies on the arrows staying put while the
    // value has one digit.
    const kit::Point r = centre(*box->arrowR), l = centre(*box->arrowL);

    pressAt(l);
    EXPECT_EQ(box->value, 1) << "the left arrow at the minimum";
    release();
    // Four presses take the value from 1 to the maximum, 5, so the next press tries the bound.
    for (int i = 0; i < 4; ++i) {
        pressAt(r);
        release();
    }
    EXPECT_EQ(box->value, 5);
    EXPECT_EQ(text(*box->numboxText), "5");
    pressAt(r);
    step(60);  // held a second: still one step at most
    EXPECT_EQ(box->value, 5) << "no wrap at the maximum";
    EXPECT_EQ(shown(*box->arrowR), box->arrowr_md_bmp.get()) << "the pressed picture at the bound too";
    release();
    EXPECT_EQ(shown(*box->arrowR), box->arrowr_mo_bmp.get());
    moveTo(away);
    EXPECT_EQ(shown(*box->arrowR), box->arrowr_bmp.get());

    pressAt(l);
    step(60);
    release();
    EXPECT_EQ(box->value, 4) << "held down, one step";
}

TEST_F(Widgets, NumberBoxResetIsNotClampedAndTheArrowsStillHoldTheirBounds) {
    auto box = put(std::make_shared<CNumBox>(geometry(), 0, 3), 200, 200);
    // Outside the range of 0 to 3 on purpose. The right arrow refuses to step because 7 is already
    // past the maximum, and the left arrow goes to 6, one step down rather than a jump to 3.
    box->Reset(7);
    EXPECT_EQ(text(*box->numboxText), "7");
    pressAt(centre(*box->arrowR));
    release();
    EXPECT_EQ(box->value, 7);
    pressAt(centre(*box->arrowL));
    release();
    EXPECT_EQ(box->value, 6);

    box->RemoveEventListeners();
    pressAt(centre(*box->arrowL));
    release();
    EXPECT_EQ(box->value, 6) << "inert";
    EXPECT_FALSE(box->buttonMode());
    box->Reset(2);
    EXPECT_EQ(text(*box->numboxText), "2");
}

TEST_F(Widgets, NumberBoxUpdatePositionsWidensTheGapEachCall) {
    auto box = put(std::make_shared<CNumBox>(geometry(), 0, 3), 200, 200);
    const double l = box->arrowL->x(), r = box->arrowR->x();
    // The call adds to the present places instead of setting them, so it must not be repeated just
    // to refresh the layout: two calls move each arrow 100 outwards in all.
    box->UpdatePositions();
    box->UpdatePositions();
    EXPECT_DOUBLE_EQ(box->arrowL->x(), l - 100);
    EXPECT_DOUBLE_EQ(box->arrowR->x(), r + 100);
}

// -- money box --------------------------------------------------------------------------------

TEST_F(Widgets, MoneyBoxArrowsStepOneCentAndTheTextFollows) {
    // Amounts are whole cents: a maximum of 1000 reads as $10.00.
    auto box = put(std::make_shared<CVCashBox>(geometry(), 0, 1000), 300, 150);
    EXPECT_EQ(text(*box->numboxText), "$0.00");
    EXPECT_DOUBLE_EQ(box->sliderSpr->x(), 0);
    pressAt(centre(*box->arrowL));
    release();
    EXPECT_EQ(box->value, 0);
    // One cent below the maximum, so one press reaches it exactly and also makes the text longer,
    // from $9.99 to $10.00.
    box->Reset(999);
    const double arrowBefore = box->arrowR->x();
    pressAt(centre(*box->arrowR));
    EXPECT_EQ(box->value, 1000);
    EXPECT_EQ(text(*box->numboxText), "$10.00");
    release();
    EXPECT_EQ(box->value, 1000) << "the release keeps the arrows' amount";
    EXPECT_GT(box->arrowR->x(), arrowBefore) << "the right arrow follows the wider text";
    // The centre is read again for this press, because the arrow moved when the text grew wider.
    pressAt(centre(*box->arrowR));
    release();
    EXPECT_EQ(box->value, 1000);

    pressAt(centre(*box->arrowL));
    EXPECT_EQ(box->value, 999);
    EXPECT_EQ(box->textColour(), 0xEEEEFFu) << "lowered text while pressed";
    release();
    EXPECT_EQ(box->textColour(), 0xFFFFFFu);
    EXPECT_EQ(box->value, 999) << "not cut back to the knob's whole-pixel place";
    // The knob stands at 999/1000 of the bar, a place that need not be a whole pixel. Working the
    // amount out again from a rounded place could lose the cent just stepped.
    EXPECT_NEAR(box->sliderSpr->x(), box->sliderBackGroundSpr->width() * 0.999, 1e-9);
}

TEST_F(Widgets, MoneyBoxResetHoldsOnlyTheMaximumAndReadsNegativeAmountsPlainly) {
    auto box = put(std::make_shared<CVCashBox>(geometry(), 100, 1000), 300, 150);
    box->Reset(5000);
    EXPECT_EQ(box->value, 1000);
    EXPECT_EQ(text(*box->numboxText), "$10.00");
    // Below the minimum of 100 and even below zero, yet kept as it is, since Reset cuts only at
    // the top. The minus sign comes after the dollar sign.
    box->Reset(-5);
    EXPECT_EQ(box->value, -5);
    EXPECT_EQ(text(*box->numboxText), "$-0.05");
}

TEST_F(Widgets, MoneyBoxKnobDraggedPastTheWidgetAndReleasedOverTheStage) {
    auto box = put(std::make_shared<CVCashBox>(geometry(), 100, 1000), 300, 150);
    // Measured on the stage, because the pointer moves below are given in stage coordinates.
    const double barLeft = box->sliderBackGroundSpr->getBounds(box->stage()).x;
    const double barWidth = box->sliderBackGroundSpr->width();
    const kit::Point knob = centre(*box->sliderSpr);

    pressAt(knob);
    EXPECT_TRUE(box->bSliderMouseDown);
    // Half the bar gives half the maximum, 500. The minimum plays no part in the sum: a scale
    // running from 100 to 1000 would give 550 here.
    moveTo({knob.x + barWidth / 2, knob.y + 3});
    EXPECT_EQ(box->value, 500);
    EXPECT_EQ(text(*box->numboxText), "$5.00");
    moveTo({knob.x + barWidth * 3, knob.y + 80});  // far past the bar's right end and below
    EXPECT_DOUBLE_EQ(box->sliderSpr->x(), barWidth) << "the knob stays on the bar";
    // The pointer is far from both knob and widget by now, so the drag has to end on a release
    // that the knob itself does not receive.
    release();
    EXPECT_FALSE(box->bSliderMouseDown);
    EXPECT_EQ(box->value, 1000);

    // The knob now rests at the right end, so its centre has to be read afresh to catch it again.
    pressAt(centre(*box->sliderSpr));
    moveTo({barLeft - 200, knob.y});
    release();
    EXPECT_EQ(box->value, 0) << "the left end gives 0 even above the minimum";
    EXPECT_DOUBLE_EQ(box->sliderSpr->x(), 0);
}

TEST_F(Widgets, MoneyBoxWithNoMaximumRestsItsKnobAtTheLeft) {
    // With a maximum of 0 there is no ratio to place the knob by, as 0 divided by 0 is not a
    // number. The knob must rest at 0 both after Reset and after a drag.
    auto box = put(std::make_shared<CVCashBox>(geometry(), 0, 0), 300, 150);
    box->Reset(0);
    EXPECT_DOUBLE_EQ(box->sliderSpr->x(), 0);
    pressAt(centre(*box->sliderSpr));
    moveTo({centre(*box->sliderSpr).x + 60, centre(*box->sliderSpr).y});
    release();
    EXPECT_EQ(box->value, 0);
    EXPECT_EQ(text(*box->numboxText), "$0.00");
    EXPECT_DOUBLE_EQ(box->sliderSpr->x(), 0);
}

TEST_F(Widgets, MoneyBoxComesAliveOnTheStageAndGoesInertOnRequest) {
    // Not on the stage yet, so the listeners are off. Adding the box to the stage turns them on
    // with no further call, unlike the check box, which waits for AddEventListeners.
    auto box = std::make_shared<CVCashBox>(geometry(), 0, 1000);
    EXPECT_FALSE(box->bEventListeners);
    put(box, 300, 150);
    EXPECT_TRUE(box->bEventListeners);
    box->RemoveEventListeners();
    pressAt(centre(*box->sliderSpr));
    EXPECT_FALSE(box->bSliderMouseDown) << "no drag after RemoveEventListeners";
    moveTo({centre(*box->sliderSpr).x + 100, centre(*box->sliderSpr).y});
    release();
    EXPECT_EQ(box->value, 0);
}

// -- button -----------------------------------------------------------------------------------

TEST_F(Widgets, ButtonHoversAndAnInactiveButtonTakesNoPointer) {
    auto button = put(std::make_shared<CButton>("OK"), 400, 400);
    int clicks = 0;
    button->addEventListener<kit::MouseEvent>(kit::MouseEvent::CLICK, [&](kit::MouseEvent&) { ++clicks; });
    // The face is 90 by 30 when only a label is given.
    for (const kit::Point p : {kit::Point{401, 401}, kit::Point{489, 429}}) {
        pressAt(p);
        release();
    }
    EXPECT_EQ(clicks, 2);
    // The face covers 400 to 490 across and 400 to 430 down. The first point is one past its right
    // edge and the second two below its bottom, while the earlier pair lay one inside opposite
    // corners.
    for (const kit::Point p : {kit::Point{491, 415}, kit::Point{445, 432}}) {
        pressAt(p);
        release();
    }
    EXPECT_EQ(clicks, 2) << "outside the face";
    clicks = 0;
    const kit::Point c = centre(*button);
    moveTo(c);
    EXPECT_EQ(backend().cursor(), kit::InteractiveObject::Cursor::Hand);
    pressAt(c);
    release();
    EXPECT_EQ(clicks, 1);

    button->SetActive(false);
    EXPECT_FALSE(button->visible());
    button->setVisible(true);  // an owner shows it again without activating it
    moveTo(away);
    pressAt(c);
    release();
    EXPECT_EQ(clicks, 1) << "an inactive button takes no clicks";
    button->SetActive(true);
    pressAt(c);
    release();
    EXPECT_EQ(clicks, 2);
}

// The label is set in the device font "Arial Bold", which the kit maps to the bold face shipped
// for it, at the size asked for, unscaled.
TEST_F(Widgets, AButtonsLabelIsInTheDeviceBoldFace) {
    auto button = put(std::make_shared<CButton>("Yes", 100, 50, 28), 100, 100);
    std::shared_ptr<kit::TextField> label;
    // The label is looked for by type among the button's direct children.
    for (const auto& child : button->children())
        if (auto f = std::dynamic_pointer_cast<kit::TextField>(child)) label = f;
    ASSERT_TRUE(label);
    const kit::TextFormat f = label->defaultTextFormat();
    EXPECT_EQ(f.font.value_or(""), "Arial Bold");
    EXPECT_EQ(f.size.value_or(0), 28);
    const kit::FontRegistry::Face face = kit::FontRegistry::instance().resolve(*f.font, f.bold.value_or(false), false);
    EXPECT_TRUE(face.file.ends_with("LiberationSans-Bold.ttf")) << face.file;
}

// -- scale ------------------------------------------------------------------------------------

// Each widget is drawn at the scale of the geometry its maker hands it, whatever the program's
// own window is: made for a window twice as wide, it comes out twice as large.
TEST_F(Widgets, EachWidgetTakesItsScaleFromTheGeometryItIsGiven) {
    // A copy, so doubling its scales leaves the program's own geometry as it was for the other
    // half of the comparison.
    Geometry wide = geometry();
    wide.gameScale = wide.gameScaleX = 2 * geometry().gameScale;
    wide.gameScaleY = 2 * geometry().gameScaleY;
    struct Case {
        const char* widget;
        // Builds a fresh widget at the given geometry, measures it and lets it go. Only the number
        // is kept, and the widget is never put on the stage.
        std::function<double(const Geometry&)> size;
    };
    const Case cases[] = {
        {"check box", [](const Geometry& g) { return std::make_shared<CCheckBox>(g)->width(); }},
        {"number box arrow", [](const Geometry& g) { return std::make_shared<CNumBox>(g, 1, 9)->arrowL->height(); }},
        {"number box value", [](const Geometry& g) { return std::make_shared<CNumBox>(g, 1, 9)->numboxText->height(); }},
        {"money box arrow", [](const Geometry& g) { return std::make_shared<CVCashBox>(g, 0, 100)->arrowL->width(); }},
        {"money box knob", [](const Geometry& g) { return std::make_shared<CVCashBox>(g, 0, 100)->sliderSpr->width(); }},
        {"dialog button", [](const Geometry& g) {
             // The button is made inside a holder, which lives until the width has been read.
             auto box = std::make_shared<kit::Sprite>();
             return dialogbox::addButton(*box, g, "OK", "btnOk", 0, 0)->width();
         }},
    };
    for (const Case& c : cases) {
        const double own = c.size(geometry()), twice = c.size(wide);
        // Guards the division below: a widget of no size would give a meaningless ratio.
        ASSERT_GT(own, 0) << c.widget;
        // A fixed margin pulls the ratio under 2: a text 20 high with a margin of 4 goes from 24
        // to 44, which is about 1.83 and still within the 0.3 allowed.
        EXPECT_NEAR(twice / own, 2.0, 0.3) << c.widget;  // texts keep a fixed margin
    }
}

// -- pictures ---------------------------------------------------------------------------------

class WidgetPictures : public WidgetFixture, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    // Starts the shell only. The window is opened in the test body, at the size the parameter
    // gives.
    void SetUp() override { ShellFixture::SetUp(); }
};

TEST_P(WidgetPictures, EachWidgetInItsStates) {
    const auto [w, h] = GetParam();
    open(w, h);
    // Places are written for a window 950 wide and scaled by width in both directions. At 1920 the
    // factor is about 2.02, so 280, 320 becomes about 566, 647, still inside a height of 1080.
    const double s = w / 950.0;
    // Runs no frame, unlike put above: the widgets are all added first and the frames stepped once
    // before the pointer is used.
    auto place = [&](std::shared_ptr<kit::Sprite> d, double x, double y) {
        d->setX(x * s);
        d->setY(y * s);
        panel->addChild(d);
    };
    // Buttons: active, hovered (the pointer rests on it), inactive but shown by its owner.
    auto b1 = std::make_shared<CButton>("Active");
    auto b2 = std::make_shared<CButton>("Hover");
    auto b3 = std::make_shared<CButton>("Inactive");
    place(b1, 40, 40);
    place(b2, 160, 40);
    place(b3, 280, 40);
    b3->SetActive(false);
    b3->setVisible(true);
    // Check boxes: off, on, off hovered, on.
    std::shared_ptr<CCheckBox> boxes[4];
    for (int i = 0; i < 4; ++i) {
        boxes[i] = std::make_shared<CCheckBox>(geometry());
        // Without its listeners a check box would not answer the hover pictured below.
        boxes[i]->AddEventListeners();
        place(boxes[i], 40 + i * 60, 120);
    }
    boxes[1]->Reset(true);
    boxes[3]->Reset(true);
    // Number boxes: plain, right arrow hovered, left arrow pressed.
    auto n1 = std::make_shared<CNumBox>(geometry(), 1, 9);
    auto n2 = std::make_shared<CNumBox>(geometry(), 1, 9);
    auto n3 = std::make_shared<CNumBox>(geometry(), 1, 9);
    place(n1, 80, 200);
    place(n2, 260, 200);
    place(n3, 440, 200);
    n2->Reset(5);
    n3->Reset(9);
    // Money boxes: at the start, and mid-way after a drag.
    auto m1 = std::make_shared<CVCashBox>(geometry(), 0, 1000);
    auto m2 = std::make_shared<CVCashBox>(geometry(), 0, 123456);
    place(m1, 40, 320);
    place(m2, 420, 320);
    step(2);

    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    // There is one pointer, so the hovered and pressed states are pictured one after another, each
    // in its own file.
    moveTo(centre(*b2));
    EXPECT_TRUE(backend().cursor() == kit::InteractiveObject::Cursor::Hand);
    savePicture("widgets_button_hover_" + size);
    moveTo(centre(*boxes[2]->checkbox));
    EXPECT_EQ(shown(*boxes[2]->checkbox), boxes[2]->checkbox_mo_bmp.get());
    savePicture("widgets_checkbox_hover_" + size);
    pressAt(centre(*m2->sliderSpr));
    // Four tenths of the bar is roughly 49,000 of the 123,456 cents. The check below asks only for
    // more than zero, as the exact amount depends on the pixels.
    moveTo({centre(*m2->sliderSpr).x + m2->sliderBackGroundSpr->width() * 0.4, centre(*m2->sliderSpr).y});
    release();
    EXPECT_GT(m2->value, 0);
    // Checked before the pointer goes on to the next box, since leaving the arrow ends its hover.
    moveTo(centre(*n2->arrowR));
    EXPECT_EQ(shown(*n2->arrowR), n2->arrowr_mo_bmp.get());
    pressAt(centre(*n3->arrowL));  // held for the picture
    EXPECT_EQ(shown(*n3->arrowL), n3->arrowl_md_bmp.get());
    savePicture("widgets_arrow_pressed_" + size);
    release();
}

INSTANTIATE_TEST_SUITE_P(Sizes, WidgetPictures,
                         ::testing::Values(std::make_pair(950, 700), std::make_pair(1920, 1080)),
                         [](const auto& info) {
                             // Names each case by its window size, such as 950x700, where the
                             // default would be a bare index.
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

} // namespace
