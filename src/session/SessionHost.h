#pragma once
// SessionHost: what the login classes ask of the rest of the program: the users table, the
// online-player list's pictures, the lobby profile panel and the chat history. The standard
// host reaches them through Main's program-wide fields and does nothing where a screen is not
// built; tests put a recording host in place.
#include <string>

class SessionHost {
public:
    virtual ~SessionHost() = default;

    // The host the session classes use: the test's when one is set, else the standard one.
    static SessionHost& current();
    // nullptr puts the standard host back.
    static void set(SessionHost* host);

    // The login type the users table holds for the user of that index (0 when unknown).
    virtual int UserLoginType(int idx);
    // The name of the user in the room with that uid, "" when none.
    virtual std::string UserName(const std::string& uid);
    // The picture address the online-player list holds for that uid, "" when unlisted.
    virtual std::string PlayerPictureUrl(const std::string& uid);
    // The online-player list's row of that uid shows the picture at that address.
    virtual void ShowPlayerPicture(const std::string& uid, const std::string& url, const std::string& squareUrl);
    // ... or a packaged picture.
    virtual void ShowPlayerPictureAsset(const std::string& uid, const std::string& assetId);
    // The lobby profile panel shows CCommonCtrl::profileData again (picture, then figures).
    virtual void RefreshProfilePanel();
    // A line in the chat history.
    virtual void PostChatLine(const std::string& text, const std::string& colour);
};
