// The chat colour picker on a whole logged-in client in the lobby, the test being the server:
// the level gate and its notice, the palette opened, previewed and clicked through the
// pointer, the close countdown under the manual clock, what reaches the chat line, the
// instant-message windows and the server (message 5), and no message before a login.
#include "quiet_lobby_fixture.h"

#include "ProgramAreas.h"
#include "chat/ChatArea.h"
#include "app/Program.h"
#include "chat/CIMCtrl.h"
#include "chat/CIMObj.h"
#include "chat/CSendEdit.h"
#include "comms/Shell.h"
#include "comms/Users.h"
#include "kit/BitmapData.h"
#include "kit/HeadlessBackend.h"
#include "ui/CLevelRequired.h"
#include "proto/MessageIds.h"
#include "proto/RoomMessages.h"
#include "chat/CColorPicker.h"
#include "app/CCommonCtrl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ColorPicker : public QuietLobby {
protected:
    // The colour a login restores, as the chat area takes it from the local player.
    void restoreColour(int colour) {
        Program::local.chatColour = colour;
        programAreas().chatArea().ShowLoggedInPlayer();
    }
    CColorPicker& picker() { return *Program::commonCtrl->colorPicker; }
    CSendEdit& chatLine() { return *Program::commonCtrl->sendEdit; }

    // Exactly one tick of the shared controller's 20 ms timer per frame: each frame is
    // stretched to 20 or 21 ms.
    void ticks(int n) {
        for (int i = 0; i < n; ++i) {
            backend().advanceClock(4);
            step();
        }
    }
    // The stage point over pixel (x, y) of the palette picture.
    kit::Point palettePixel(int x, int y) { return picker().img->localToGlobal({x + 0.5, y + 0.5}); }
    std::uint32_t pixel(int x, int y) { return picker().img->bitmapData()->getPixel(x, y); }
    // The colours of the colour-change messages sent since the last call.
    std::vector<std::int32_t> colourMessages() {
        std::vector<std::int32_t> out;
        for (MyByteArray& m : sentOf(proto::mSG_TEXTCOLOR_CHANGE)) out.push_back(proto::OneNumber::Read(m).value);
        return out;
    }
    // Level 2 opens the picker; the next tick sees it.
    void grantAccess(int level = 2) {
        me().level = level;
        ticks(1);
    }
    void openPalette() {
        click(centreOf(*picker().button_spr));
        ASSERT_TRUE(picker().spr->visible());
    }
    const kit::Point away{900, 80};
};

TEST(ColorPickerText, Dec2HexWritesTheLow24BitsRedFirst) {
    struct Case {
        int colour;
        const char* hex;
    };
    for (const Case& c : {Case{0xFF0000, "FF0000"}, Case{255, "0000FF"}, Case{0, "000000"}, Case{0x00FF00, "00FF00"},
                          Case{0x123456, "123456"}, Case{0xABCDEF, "ABCDEF"}, Case{0x0A0B0C, "0A0B0C"},
                          Case{0x7FFF8000, "FF8000"}, Case{-1, "FFFFFF"}, Case{static_cast<int>(0x80000001u), "000001"}}) {
        SCOPED_TRACE(c.hex);
        EXPECT_EQ(CColorPicker::Dec2Hex(c.colour), c.hex);
    }
}

TEST_F(ColorPicker, StandsBesideTheChatLineWhiteInABlackEdgeUntilAColourIsApplied) {
    EXPECT_EQ(picker().hexColor, "");
    EXPECT_EQ(picker().color, 0);
    ASSERT_TRUE(picker().stage()) << "on the shared controller's display";
    const int side = static_cast<int>(Program::gameScaleY * 40);
    EXPECT_EQ(picker().buttonSize, side);
    EXPECT_DOUBLE_EQ(picker().GetButtonWidth(), side);
    // The palette's bottom right corner on the button's top right corner, at 1.5 × the scale.
    const kit::Rectangle pal = picker().spr->getBounds(&picker());
    EXPECT_DOUBLE_EQ(pal.x + pal.width, side);
    EXPECT_DOUBLE_EQ(pal.y + pal.height, 0);
    EXPECT_DOUBLE_EQ(pal.width, 96 * 1.5 * Program::gameScale);
    grantAccess();
    step();
    const kit::Rectangle r = picker().button_spr->getBounds(picker().stage());
    EXPECT_EQ(backend().framePixel(int(r.x + side / 2), int(r.y + side / 2)) & 0xFFFFFF, 0xFFFFFFu) << "white inside";
    EXPECT_EQ(backend().framePixel(int(r.x), int(r.y + side / 2)) & 0xFFFFFF, 0x000000u) << "black edge";
}

// Below level 2 (or with no record of the player at all) the button is half transparent,
// opens nothing and sends nothing; over it the notice fades in by 0.1 a tick, and out again.
TEST_F(ColorPicker, BelowTheAccessLevelNothingOpensAndTheNoticeFadesInAndOut) {
    ticks(12);  // the notice starts opaque but hidden, and fades out first
    auto& notice = static_cast<CLevelRequired&>(*picker().levelReq);
    EXPECT_FALSE(notice.visible());
    EXPECT_DOUBLE_EQ(notice.alpha(), 0);
    EXPECT_EQ(notice.access_tf->text(), "Level 2 required");
    EXPECT_DOUBLE_EQ(picker().button_spr->alpha(), 0.5);

    click(centreOf(*picker().button_spr));
    EXPECT_FALSE(picker().spr->visible()) << "no palette";
    EXPECT_TRUE(picker().bLevelReq) << "the pointer rests on the button";
    EXPECT_TRUE(notice.visible());
    // The click's own frames may have ticked already; from here each tick adds 0.1.
    const double start = notice.alpha();
    for (int k = 1; start + 0.1 * k < 1 - 1e-9; ++k) {
        ticks(1);
        EXPECT_NEAR(notice.alpha(), start + 0.1 * k, 1e-9) << "tick " << k;
    }
    ticks(2);
    EXPECT_DOUBLE_EQ(notice.alpha(), 1);
    moveTo(away);
    EXPECT_FALSE(picker().bLevelReq);
    const double top = notice.alpha();
    ticks(3);
    EXPECT_NEAR(notice.alpha(), top - 0.3, 1e-9);
    EXPECT_TRUE(notice.visible());
    ticks(12);
    EXPECT_FALSE(notice.visible());
    EXPECT_TRUE(colourMessages().empty());

    // Without any record of the player (before a login result) it is the same.
    Program::clientShell->m_users->RemoveAllUsers();
    click(centreOf(*picker().button_spr));
    EXPECT_FALSE(picker().spr->visible());
}

// Reaching the level while the client runs opens the picker on the next tick.
TEST_F(ColorPicker, EachButtonActionThroughThePointer) {
    struct Case {
        int level;
        bool opens;
        double buttonAlpha;
    };
    for (const Case& c : {Case{1, false, 0.5}, Case{2, true, 1}, Case{7, true, 1}}) {
        SCOPED_TRACE(c.level);
        me().level = c.level;
        ticks(1);
        EXPECT_DOUBLE_EQ(picker().button_spr->alpha(), c.buttonAlpha);
        click(centreOf(*picker().button_spr));
        EXPECT_EQ(picker().spr->visible(), c.opens);
        if (c.opens) {
            EXPECT_FALSE(picker().levelReq->visible());
            click(centreOf(*picker().button_spr));
            EXPECT_FALSE(picker().spr->visible()) << "a second click closes it";
        }
        moveTo(away);
    }
    EXPECT_TRUE(colourMessages().empty()) << "opening and closing sends nothing";
}

TEST_F(ColorPicker, PreviewFollowsThePointerAndAClickAdoptsSendsAndColoursTheChatLine) {
    grantAccess();
    openPalette();
    moveTo(palettePixel(6, 6));  // onto the palette: from now on its moves preview
    moveTo(palettePixel(4, 4));
    const std::uint32_t first = pixel(4, 4);
    EXPECT_EQ(static_cast<std::uint32_t>(picker().color), first);
    EXPECT_EQ(picker().hexColor, CColorPicker::Dec2Hex(int(first)));
    moveTo(palettePixel(60, 40));
    const std::uint32_t chosen = pixel(60, 40);
    ASSERT_NE(chosen, first) << "two different cells of the palette";
    EXPECT_EQ(static_cast<std::uint32_t>(picker().color), chosen);
    EXPECT_EQ(picker().color_old, 0) << "a preview adopts nothing";
    const kit::Rectangle r = picker().button_spr->getBounds(picker().stage());
    EXPECT_EQ(backend().framePixel(int(r.x + 20), int(r.y + 20)) & 0xFFFFFF, chosen) << "the swatch shows the preview";
    EXPECT_TRUE(colourMessages().empty()) << "a preview sends nothing";

    click(palettePixel(60, 40));
    EXPECT_FALSE(picker().spr->visible());
    EXPECT_EQ(static_cast<std::uint32_t>(picker().color_old), chosen);
    EXPECT_EQ(chatLine().defaultTextFormat().color.value_or(0xDEAD), chosen);
    EXPECT_EQ(colourMessages(), std::vector<std::int32_t>{static_cast<std::int32_t>(chosen)}) << "exactly one";

    // The next typed line goes out in that colour.
    click(centreOf(chatLine()));
    backend().typeText("green is good");
    backend().keyDown(13, 13);
    backend().keyUp(13, 13);
    step();
    auto lines = sentOf(proto::mSG_MSGROOM_SEND);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(proto::RoomChatSend::Read(lines[0]).colour, CColorPicker::Dec2Hex(int(chosen)));
}

// Every open instant-message window takes the adopted colour, and a window opened later too.
TEST_F(ColorPicker, TheInstantMessageWindowsTakeTheAdoptedColour) {
    receive(proto::mSG_MSGIM_RECEIVE, flowtest::fieldsOf(proto::IM{myUid(), BOB, "hi", "000000"}));
    step(2);
    CIMCtrl& im = *Program::commonCtrl->imCtrl;
    const int bob = im.GetIdx(BOB);
    ASSERT_NE(bob, -1) << "Bob's window opened";
    grantAccess();
    openPalette();
    moveTo(palettePixel(30, 30));
    moveTo(palettePixel(31, 31));
    click(palettePixel(31, 31));
    const std::uint32_t chosen = pixel(31, 31);
    EXPECT_EQ(im.Window(bob)->sendEdit->defaultTextFormat().color.value_or(0xDEAD), chosen);
    receive(proto::mSG_MSGIM_RECEIVE, flowtest::fieldsOf(proto::IM{myUid(), CAT, "hello", "000000"}));
    step(2);
    const int cat = im.GetIdx(CAT);
    ASSERT_NE(cat, -1);
    EXPECT_EQ(im.Window(cat)->sendEdit->defaultTextFormat().color.value_or(0xDEAD), chosen);
}

// Leaving the picker ends the preview; the palette stays 30 ticks, fades over 30 more and is
// hidden on the 60th; coming back stops the countdown at full opacity.
TEST_F(ColorPicker, ThePaletteClosesSixtyTicksAfterThePointerLeaves) {
    grantAccess();
    picker().UpdateColor(0x2255AA);
    colourMessages();
    openPalette();
    moveTo(palettePixel(10, 50));
    ASSERT_NE(picker().color, 0x2255AA);
    moveTo(away);
    EXPECT_EQ(picker().color, 0x2255AA) << "back to the adopted colour";
    EXPECT_EQ(picker().hexColor, "2255AA");
    EXPECT_TRUE(picker().bCloseTimer);
    // The move's own frame may have ticked once already.
    ASSERT_GE(picker().closeDelay, 59);
    ticks(picker().closeDelay - 30);
    EXPECT_TRUE(picker().spr->visible());
    EXPECT_DOUBLE_EQ(picker().spr->alpha(), 1) << "30 ticks at full opacity";
    ticks(1);
    EXPECT_NEAR(picker().spr->alpha(), 29.0 / 30, 1e-12);
    ticks(10);
    EXPECT_NEAR(picker().spr->alpha(), 19.0 / 30, 1e-12);
    moveTo(palettePixel(10, 50));
    EXPECT_FALSE(picker().bCloseTimer);
    EXPECT_DOUBLE_EQ(picker().spr->alpha(), 1);
    ticks(80);
    EXPECT_TRUE(picker().spr->visible()) << "no countdown while the pointer is over it";

    moveTo(away);
    ticks(picker().closeDelay - 1);
    EXPECT_TRUE(picker().spr->visible());
    EXPECT_NEAR(picker().spr->alpha(), 1.0 / 30, 1e-12);
    ticks(1);
    EXPECT_FALSE(picker().spr->visible());
    EXPECT_FALSE(picker().bCloseTimer);
    EXPECT_TRUE(colourMessages().empty());
}

// A press on the palette held while the palette closes under it adopts nothing.
TEST_F(ColorPicker, APressHeldWhileThePaletteClosesAdoptsNothing) {
    grantAccess();
    picker().UpdateColor(0x2255AA);
    colourMessages();
    openPalette();
    const kit::Point cell = palettePixel(60, 40);
    pressAt(cell);
    moveTo(away);
    ticks(60);
    ASSERT_FALSE(picker().spr->visible());
    moveTo(cell);
    release();
    ticks(2);
    EXPECT_EQ(picker().color, 0x2255AA);
    EXPECT_EQ(picker().color_old, 0x2255AA);
    EXPECT_FALSE(picker().spr->visible());
    EXPECT_TRUE(colourMessages().empty());
}

// The colour reaches the server only while the protocol object exists and the login is
// accepted; before that (the login result restoring it, an early layout) it is only shown.
TEST_F(ColorPicker, NothingIsSentBeforeTheLoginIsAccepted) {
    struct Case {
        const char* what;
        bool loggedIn;
        bool resize;
        std::size_t sent;
    };
    for (const Case& c : {Case{"restored before acceptance", false, false, 0}, Case{"resized before acceptance", false, true, 0},
                          Case{"adopted after acceptance", true, false, 1}, Case{"resized after acceptance", true, true, 1}}) {
        SCOPED_TRACE(c.what);
        Program::clientShell->bLoggedIn = c.loggedIn;
        if (c.resize)
            picker().Resize();
        else
            restoreColour(0x00AA00);
        Program::clientShell->bLoggedIn = true;  // so that sent() reads what left
        EXPECT_EQ(picker().hexColor, "00AA00");
        EXPECT_EQ(chatLine().defaultTextFormat().color.value_or(0xDEAD), 0x00AA00u);
        EXPECT_EQ(colourMessages().size(), c.sent);
    }
    // With no protocol object at all nothing is sent and nothing breaks.
    auto shell = Program::clientShell;
    Program::clientShell.reset();
    picker().UpdateColor(0x0000FF);
    EXPECT_EQ(picker().hexColor, "0000FF");
    Program::clientShell = shell;
    EXPECT_TRUE(colourMessages().empty());
    // A server's colour with bits above the 24th is taken as its low 24 bits.
    restoreColour(static_cast<int>(0xFF123456u));
    EXPECT_EQ(picker().color, 0x123456);
    EXPECT_EQ(colourMessages(), std::vector<std::int32_t>{0x123456});
}

// Pictures of the palette open with a preview, at both window sizes.
class ColorPickerPictures : public ColorPicker, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(ColorPickerPictures, PaletteOpen) {
    const auto [w, h] = GetParam();
    windowSize(w, h);
    grantAccess();
    picker().UpdateColor(0x2255AA);
    openPalette();
    moveTo(palettePixel(70, 20));
    step(2);
    savePicture("color_picker_open_" + std::to_string(w) + "x" + std::to_string(h));
    EXPECT_TRUE(picker().spr->visible());
}

INSTANTIATE_TEST_SUITE_P(Sizes, ColorPickerPictures, ::testing::Values(std::pair{950, 700}, std::pair{1920, 1080}));

} // namespace
