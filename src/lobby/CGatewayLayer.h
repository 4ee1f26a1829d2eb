#pragma once
// CGatewayLayer: the lobby-selection window, kept by the shared controller in
// CCommonCtrl::gatewaylayer: a blue title bar "Select Lobby" by which it is dragged, a close
// cross, and the list of lobbies the gateway page names (CGateway). The program steps it
// every frame while it is open, whether or not a login has been accepted.
//
// A forced window (the connection was slow or lost) hides its cross: it goes when a lobby is
// chosen (CConnectCtrl::ConnectToServer removes it), when the player leaves for a table or
// when a new window replaces it. Should the page not arrive, the cross shows anyway so the
// player is never left with a window that offers nothing to click.
#include "kit/Bitmap.h"
#include "kit/Event.h"
#include "kit/Geom.h"
#include "kit/Sprite.h"
#include "kit/TextField.h"
#include "kit/TextFormat.h"

#include <memory>

class CGateway;
struct LobbyContext;

class CGatewayLayer : public kit::Sprite {
public:
    explicit CGatewayLayer(LobbyContext& context, bool forced = true);

    LobbyContext& context;
    ~CGatewayLayer() override;

    void Create();
    // Laid out again at the window's scale, as a window opened at this size: the title bar, the
    // cross, the list and its rows, at the opening place unless the player dragged it (then
    // at the same share of the lobby). The rows keep what the page said; nothing is asked
    // again.
    void Relayout();
    // Takes the window down: its handlers, the list's (and its request), then the shared
    // controller's field.
    void Destroy();
    // One frame: steps the window's lobby list when it has one.
    void Process();
    void AddEventListeners();
    void RemoveEventListeners();
    void OnCrossClick(kit::MouseEvent& e);
    void OnCrossMouseOver(kit::MouseEvent& e);
    void OnCrossMouseOut(kit::MouseEvent& e);
    void OnMouseDown(kit::MouseEvent& e);
    void OnMouseUp(kit::MouseEvent& e);
    // The page could not be loaded: the cross shows even on a forced window.
    void ShowCross();

    std::shared_ptr<CGateway> gateway;
    std::shared_ptr<kit::Sprite> title_spr;
    std::shared_ptr<kit::TextField> titleText;
    kit::TextFormat textFormat;
    std::shared_ptr<kit::Sprite> cross;
    std::shared_ptr<kit::Bitmap> cross_bmp, cross_mo_bmp;
    bool m_bForce;

    int processCount() const { return processCount_; }

private:
    // The window's size at the scale of the moment: the list's width and height, the title bar's.
    struct Frame {
        double width, height, titleHeight;
    };
    Frame frame() const;
    // Where the window opens at those scales.
    static kit::Point openingPlace(double scaleX, double scaleY);
    // Sizes and places what the window shows for that frame, at the opening place.
    void Lay(const Frame& f);

    int processCount_ = 0;
    bool destroyed_ = false;
    double builtScaleX_ = 0, builtScaleY_ = 0;
};
