#pragma once
// CCommonCtrl: the shared controller. It holds the widgets shared by every screen, the screen
// display (geometry and aiming) and the connection control, takes the stage's mouse events from
// Main and routes them on, and steps its widgets once per frame while logged in.
#include "kit/Sprite.h"
#include "kit/Timer.h"

#include <memory>
#include <string>

class CLoadTest;
class CScreenDisplay;

// The profile shown on the lobby card.
struct CProfile {
    std::string friendUID;
};

class CCommonCtrl : public kit::Sprite {
public:
    CCommonCtrl();
    ~CCommonCtrl() override;

    int myTableIdx = -1;  // the table the local player sits or watches at; -1 in the lobby
    std::string myLobbyName;
    std::shared_ptr<CScreenDisplay> screenDisplay;
    std::shared_ptr<kit::Sprite> gatewaylayer;  // the open lobby-selection window, or null
    std::shared_ptr<CProfile> profileData = std::make_shared<CProfile>();
    std::shared_ptr<CLoadTest> loadTest;
    bool cueBallGrab = false;

    void OnAddedToStage(kit::Event& e);
    void OnProcessTimer(kit::TimerEvent& e);
    void Process();
    void MouseMove(kit::MouseEvent& e);
    void MouseDown();
    void MouseUp();
    void MouseRightDown();
    void MouseRightUp();
    void MouseWheel(int delta);
    bool CueBallGrab() const { return cueBallGrab; }
    void Resize();
    void HelpDlgResize() {}
    void RakeItInDlgResize() {}

    bool mouseDown() const { return mouseDown_; }
    bool rightMouseDown() const { return rightMouseDown_; }

private:
    std::shared_ptr<kit::Timer> processTimer_;
    bool mouseDown_ = false;
    bool rightMouseDown_ = false;
};
