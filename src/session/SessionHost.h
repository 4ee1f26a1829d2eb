#pragma once
// SessionHost: what the login classes ask of the screens around them: the online-player list's
// pictures and the lobby profile panel (the users table and the chat history are in the login
// area's context). It is the part of SessionNeeds a test may replace: app's wiring answers
// through the program's objects and does nothing where a screen is not built; a test sets a
// recording host in its place.
#include <string>

class SessionHost {
public:
    virtual ~SessionHost() = default;

    // The test's host in place of app's (SessionContext::Host); nullptr puts app's back.
    static void set(SessionHost* host);
    static SessionHost* replacement();

    // The picture address the online-player list holds for that uid, "" when unlisted.
    virtual std::string PlayerPictureUrl(const std::string& uid) = 0;
    // The online-player list's row of that uid shows the picture at that address.
    virtual void ShowPlayerPicture(const std::string& uid, const std::string& url, const std::string& squareUrl) = 0;
    // ... or a packaged picture.
    virtual void ShowPlayerPictureAsset(const std::string& uid, const std::string& assetId) = 0;
    // The lobby profile panel shows the shared controller's profile again (picture, then figures).
    virtual void RefreshProfilePanel() = 0;
};
