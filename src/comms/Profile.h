#pragma once
// Profile: the local player's profile record. Exactly one exists for the
// whole run, made at start-up before the title page; every login road writes its
// result into it, the transport reads name, password, uid and sex for the login message when
// the connection opens, and fbUID is the local player's id from then on.
//
// A text that the game calls absent is the empty string here: the game only ever tests a
// text's length, and an empty picture address means "no picture".
#include <string>

class Profile {
public:
    std::string fbName;           // the display name, sent in the login message
    std::string fbPass;           // sent in the login message; never traced
    std::string fbImageURL;       // the player's own picture; empty: none
    std::string fbImageSqureURL;  // the square picture a social login delivers
    std::string fbUID;            // the player's id; empty until a login road has run
    std::string fbSex;
    // The key the server gave this player's last accepted login, which only that connection
    // received: the way back after a lost connection presents it as the password, so the server
    // knows him even while his old connection still seems alive to it. Empty: none. Never traced.
    std::string wayBackKey;
    std::string city, country, about_me, refurl;  // filled by no login road

    // Copies fbName, fbPass, fbImageURL, fbUID, fbSex, city, country and about_me of `source`;
    // fbImageSqureURL and refurl keep their own values.
    void CopyProfile(const Profile& source);
};
