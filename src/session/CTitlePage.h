#pragma once
// CTitlePage: the first screen: the title picture covering the window, the row of login buttons
// (guest, Facebook, and Google Play on "ANDROID" only), the thin progress bar under the button
// whose login is under way, and the status text that logs the login steps.
//
// The program makes it (CreateTitle) and adds it to the content layer; it builds itself when it
// reaches the stage and lays itself out again when the window changes size. The program's frame
// calls Process once per frame while it exists; the game's start removes it for the rest of the
// run. The
// buttons act on "mouseDown". The Facebook and Google Play logins call back StartProgress,
// EndProgress, UpdateDebugInfo, AddEventListeners, ShowFacebookLoginButton and
// RemoveFacebookLogoutButton.
#include "kit/Bitmap.h"
#include "kit/Sprite.h"
#include "kit/TextField.h"

#include <memory>
#include <string>
#include <vector>

class CButton;
class CSession;
struct SessionContext;

class CTitlePage : public kit::Sprite {
public:
    explicit CTitlePage(SessionContext& context);

    // A new title page over the game, on the content layer once there is one (the one shown
    // before, if any, is no longer the context's). The page covers the window: what the layer
    // shows under it (the lobby and the shared controls of a game that has started, when a
    // refused login brings the page back) is hidden while it shows, neither drawn nor pressed.
    static void Show(SessionContext& context);
    // The title page goes from the content layer and from the context, and what it hid shows
    // again; nothing when none.
    static void Hide(SessionContext& context);

    void OnAddedToStage(kit::Event& e);
    void AddEventListeners();
    void RemoveEventListeners();
    void StartProgress();
    void EndProgress();
    void Process();
    void ProcessProgressBar();
    void UpdateDebugInfo(const std::string& text, bool lineBreak = true);
    void ShowFacebookLoginButton();
    void AddFacebookLogoutButton();
    void OnLogoutBtn(kit::MouseEvent& e);
    void RemoveFacebookLogoutButton();

    void OnGuestMouseOver(kit::MouseEvent& e);
    void OnGuestMouseOut(kit::MouseEvent& e);
    void OnGuestLogin(kit::MouseEvent& e);
    void OnFacebookMouseOver(kit::MouseEvent& e);
    void OnFacebookMouseOut(kit::MouseEvent& e);
    void OnFacebookLogin(kit::MouseEvent& e);
    void OnGoogleMouseOver(kit::MouseEvent& e);
    void OnGoogleMouseOut(kit::MouseEvent& e);
    void OnGooglePlayLogin(kit::MouseEvent& e);

    // Where the title's lettering lies in the title picture's own pixels, as tools/assetgen
    // paints it (its strokes, rim and shadow): the status keeps clear of it.
    static kit::Rectangle LogoInPicture();
    // The same as the picture is scaled and placed now, on the stage.
    kit::Rectangle LogoOnStage() const;

    std::shared_ptr<kit::Sprite> guestButton() const { return loginguest_spr; }
    std::shared_ptr<kit::Sprite> facebookButton() const { return loginwithfacebook_spr; }
    std::string statusText() const { return debugInfo ? debugInfo->text() : std::string(); }
    // The rectangles of the progress bar drawn since it was last cleared (zero widths are never kept).
    int progressRectangles() const { return progressRects_; }

    std::shared_ptr<kit::Bitmap> titleImg;
    std::shared_ptr<kit::Sprite> shade;
    std::shared_ptr<kit::Sprite> surf;
    std::shared_ptr<kit::Sprite> loginguest_spr, loginwithfacebook_spr, loginwithgoogle_spr;
    std::shared_ptr<kit::Bitmap> loginguest_bmp, loginguestmo_bmp;
    std::shared_ptr<kit::Bitmap> loginwithfacebook_bmp, loginwithfacebookmo_bmp;
    std::shared_ptr<kit::Bitmap> loginwithgoogle_bmp, loginwithgooglemo_bmp;
    kit::TextFormat debugTf;
    std::shared_ptr<kit::TextField> debugInfo;
    std::shared_ptr<kit::Sprite> progressSpr;
    double progress = 0;
    bool bStartProgress = false;
    int loginType = 0;
    bool bAddedEventListeners = false;
    bool bAddedLoginWithFacebookEvents = false;
    std::shared_ptr<CButton> logoutBtn;

private:
    // Sizes and places everything for the stage's size (the build's steps 2 to 7).
    void Layout();
    // The status at (300, 25) on the picture, inside the window; where its lines would reach
    // the lettering from there, under the lettering instead. Its lines decide, so it is placed
    // again as they change.
    void PlaceStatus();
    void DrawProgressRect(double width);
    CSession* session() const;

    SessionContext& ctx_;

    bool built_ = false;
    double laidOutW_ = 0, laidOutH_ = 0;
    // What Show hid under the page, shown again when it goes.
    std::vector<std::weak_ptr<kit::DisplayObject>> covered_;
    int progressRects_ = 0;
};
