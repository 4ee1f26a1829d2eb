#pragma once
// CDisconnectCtrl: the overlay that covers the screen when the server ends the connection
// while the player is logged in, at a table or in the lobby. It darkens the screen, says the
// connection is lost, and a click anywhere on it reconnects (CConnectCtrl::Reconnect: the
// fixed server where one is set, else the server the client was using).
//
// The shared controller owns it (CCommonCtrl::mDisconnectCtrl, created and destroyed there,
// listeners removed first both times); the transport drives it through Connect: false on a
// lost connection, true (on a fresh overlay, destroyed at once) when a connection is made.
#include "kit/Event.h"
#include "kit/Sprite.h"
#include "kit/TextField.h"
#include "kit/TextFormat.h"

#include <memory>

struct SessionContext;

class CDisconnectCtrl : public kit::Sprite {
public:
    static constexpr const char* TITLE_TEXT = "click anywhere to login";
    static constexpr const char* SUBTITLE_TEXT = "You have lost connection from Baizeline Server!";

    explicit CDisconnectCtrl(SessionContext& context);
    ~CDisconnectCtrl() override;

    bool bConnected = false;  // false: lost, the cover shows; true: it fades out and goes
    std::shared_ptr<kit::Sprite> mOverlaySpr;
    bool bOverlaySprAdded = false;  // the cover and both texts are children now
    kit::TextFormat format;
    std::shared_ptr<kit::TextField> title;
    std::shared_ptr<kit::TextField> subTitle;

    void Connect(bool connected) { bConnected = connected; }
    void AddEventListeners();
    void RemoveEventListeners();
    void OnStage(kit::Event& e);
    void OnEnterFrame(kit::Event& e);
    void OnClick(kit::MouseEvent& e);

private:
    // The cover over the window and its lines, laid again when the window's size changes.
    void DrawCover();
    // The two lines at the window's scale, centred as in a window opened at its size.
    void PlaceLines(double windowWidth, double windowHeight);

    SessionContext& ctx_;
    double coverWidth_ = -1, coverHeight_ = -1;
};
