#pragma once
// LobbyFixture: a whole client logged in as a guest (ShellFixture) and shown the lobby, with
// the test as its game server: server messages go straight into the protocol object, and
// what the client sends is read back from an in-memory connection. Pointer input goes
// through the headless backend, as a player's would.
#include "support/ShellFixture.h"
#include "support/TraceCapture.h"

#include "comms/CommsContext.h"

#include "proto/FrameCodec.h"
#include "proto/Message.h"
#include "proto/RoomMessages.h"
#include "proto/TableMessages.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CListTab;
class CPlayerList;
class CPlayerListObj;
class CTableList;
class CTableListObj;
class MemoryLink;
namespace kit {
class DisplayObject;
}

class LobbyFixture : public ShellFixture {
protected:
    // The client on a width × height stage, logged in and in the lobby.
    void startLobby(int width = 950, int height = 700);
    void TearDown() override;

    template <class Body>
    void receive(std::int32_t id, const Body& body) {
        MyByteArray payload = proto::Encode(id, code(), body);
        deliver(payload);
    }
    void deliver(MyByteArray& payload);
    std::int32_t code() const;

    // A user record as the server writes one.
    static proto::UserRecord user(const std::string& uid, const std::string& name, int rating = 1200,
                                  int vcash = 1000, int level = 1, int table = -1, int avatar = 1);
    // `count` users "u1"… arriving in one group, with ratings, cash and tables that vary.
    void roomOf(int count);
    // A table's record as the server's details message carries it.
    void table(int t, int gameType, bool callShots, int raceTo, int bet, const std::string& seat1 = "",
               const std::string& seat2 = "", int practice = 0);

    // The message ids and fields the client sent since the last call.
    std::vector<MyByteArray> sent();
    // The table joins among them: (table, seat).
    std::vector<std::pair<int, int>> sentJoins();

    // A press (and release) at the centre of a display object, through the backend.
    void pressOn(kit::DisplayObject& target);
    void clickOn(kit::DisplayObject& target);
    void hoverOn(kit::DisplayObject& target);
    // The list's step (the shared controller's 20 ms timer) and the lobby's frame, run.
    void settle(int frames = 3) { step(frames); }

    CTableList& tables() const;
    CTableListObj& row(int t) const;
    CPlayerList& players() const;
    CListTab& tabs() const;
    // The first row of that uid.
    CPlayerListObj& playerRow(const std::string& uid) const;
    // A double click on the middle of that uid's row (opens a conversation with him).
    void doubleClickPlayer(const std::string& uid);
    std::string myUid() const;

    // Saves the stage as build/screenshots/<name>.png.
    void picture(const std::string& name);

    TraceCapture traces;
    // The how-to-play pop-up every login opens lies over the lists; startLobby closes it by
    // its cross, as a player does, unless a test keeps it.
    bool keepHowToPlay = false;
    // The lobby's name the login result carries.
    std::string lobbyName = "Test Lobby";

private:
    std::shared_ptr<MemoryLink> link_;
    // The transport's: its own lines reach the program's chat; what it tells of the
    // connection goes nowhere, the test being the lobby's server.
    std::optional<CommsContext> socketContext_;
    std::unique_ptr<proto::FrameReader> sentFrames_;
    std::size_t readUpTo_ = 0;
};
