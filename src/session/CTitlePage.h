#pragma once
// CTitlePage: the title page with its login buttons and status text. Main::CreateTitle puts it on
// the content layer; Main::Process steps it every frame while it exists.
#include "kit/Sprite.h"
#include "kit/TextField.h"

#include <memory>
#include <string>

class CTitlePage : public kit::Sprite {
public:
    CTitlePage();

    void Process();
    void UpdateDebugInfo(const std::string& text, bool lineBreak = true);
    // The guest login: the player has chosen how to log in.
    void OnGuestLogin(kit::MouseEvent& e);
    void OnGuestOver(kit::MouseEvent& e);
    void OnGuestOut(kit::MouseEvent& e);
    void OnAddedToStage(kit::Event& e);
    void Layout();

    std::shared_ptr<kit::Sprite> guestButton() const { return guestBtn_; }
    std::string statusText() const { return status_ ? status_->text() : std::string(); }

private:
    std::shared_ptr<kit::Sprite> background_;
    std::shared_ptr<kit::Sprite> guestBtn_;
    std::shared_ptr<kit::DisplayObject> guestUp_, guestOver_;
    std::shared_ptr<kit::TextField> status_;
    std::shared_ptr<kit::TextField> version_;
    bool loggingIn_ = false;
};
