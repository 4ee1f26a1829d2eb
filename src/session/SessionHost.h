#pragma once
// SessionHost: what the login classes ask of the screens around them: the users table, the
// online-player list's pictures, the lobby profile panel and the chat history. It is the part
// of SessionNeeds a test may replace: app's wiring answers through the program's objects and
// does nothing where a screen is not built; a test sets a recording host in its place.
#include <string>

class SessionHost {
public:
    virtual ~SessionHost() = default;

    // The test's host in place of app's (SessionContext::Host); nullptr puts app's back.
    static void set(SessionHost* host);
    static SessionHost* replacement();

    // The login type the users table holds for the user of that index (0 when unknown).
    virtual int UserLoginType(int idx) = 0;
    // The name of the user in the room with that uid, "" when none.
    virtual std::string UserName(const std::string& uid) = 0;
    // The picture address the online-player list holds for that uid, "" when unlisted.
    virtual std::string PlayerPictureUrl(const std::string& uid) = 0;
    // The online-player list's row of that uid shows the picture at that address.
    virtual void ShowPlayerPicture(const std::string& uid, const std::string& url, const std::string& squareUrl) = 0;
    // ... or a packaged picture.
    virtual void ShowPlayerPictureAsset(const std::string& uid, const std::string& assetId) = 0;
    // The lobby profile panel shows the shared controller's profile again (picture, then figures).
    virtual void RefreshProfilePanel() = 0;
    // A line in the chat history.
    virtual void PostChatLine(const std::string& text, const std::string& colour) = 0;
};
