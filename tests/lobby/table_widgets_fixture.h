#pragma once
// TableWidgetsFixture: the table flow's client (the local player "Me", Bob and Cat in the room,
// the test as the server) with the pointer helpers and pictures the table-screen widgets of
// the lobby need: the profile card, the game buttons and the games-remaining panel.
#include "support/flow_fixture.h"

#include <string>

class CGameButtons;
namespace kit {
class DisplayObject;
}

class TableWidgetsFixture : public flowtest::FlowFixture {
protected:
    // The widgets lie under the help a player without wins gets on joining.
    TableWidgetsFixture() { closeHelpOnJoin = true; }
    // The window at that size before anything is joined (950x700 needs nothing).
    void atSize(int width, int height);
    // The pointer to the centre of the object, then pressed and released there; or only moved.
    void clickOn(kit::DisplayObject& target);
    void hoverOn(kit::DisplayObject& target);
    // The pointer moved far from every widget.
    void hoverAway();
    // Saves the frame as build/screenshots/<name>.png.
    void picture(const std::string& name);
    // The game buttons of the table view, or null.
    CGameButtons* buttons() const;
    // The server puts the local player's table into practice, with him alone in seat 0.
    void practiceTable();
    // The ids of the messages sent since the last call.
    std::vector<std::int32_t> sentNow() { return sentIds(); }
};
