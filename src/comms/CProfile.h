#pragma once
// CProfile: the two players the lobby currently shows: the friend part (the lobby profile
// panel) and the mouse-over part (the player profile card). The shared controller holds two,
// profileData and imData; only profileData is filled or read. Absent texts are empty.
#include <string>

class CProfile {
public:
    std::string friendUID, friendName, friendPicUrl, friendPicSquareUrl;
    std::string mouseoverUID, mouseoverName, mouseoverPicUrl, mouseoverSex;
    std::string sex;   // of the player last put into the record; the panels pick their default picture by it
    std::string text;  // cleared by ResetFriend, filled by nothing

    // The friend part and `text` become absent, `sex` "male"; the mouse-over part stays.
    void ResetFriend();
    // The mouse-over part becomes absent and mouseoverSex "male"; the friend part and `sex` stay.
    void ResetMouseOver();
};
