#pragma once
// CSendEdit: the one-line field in which the player types a chat line; Enter sends it. Type
// "Lobby" sends room chat with the line's room index (the shared line of CCommonCtrl, room 0);
// type "IM" is an instant-message window's line. The line writes nothing into the history: a
// room line shows when the server sends it back.
#include "kit/TextField.h"

#include <string>

class CSendEdit : public kit::TextField {
public:
    static constexpr int MAX_CHARS = 196;

    CSendEdit(int x = 0, int y = 0, int width = 469, int height = 50, bool noFocusEvents = false, bool editable = true);

    void Init(const std::string& type, int roomIdx, int imIdx);
    void OnKeyDown(kit::KeyboardEvent& e);
    void EnterText();
    void OnFocusIn(kit::FocusEvent& e);
    void OnFocusOut(kit::FocusEvent& e);
    void SetTextColor(std::uint32_t colour);
    void SetOverlay(bool b);
    // Lays the input line out for the current screen. At a table it lies where the shared
    // chat's table layout puts it: under the table view, right of the cue-ball close-up and
    // left of the player list, its bottom 80 × gameScaleY above the screen's, so it covers no
    // seat widget and no ball. In the lobby it keeps the place it was made at.
    void Resize();

    std::string _type;
    int _room_idx = 0;
    int _im_idx = -1;
    kit::TextFormat format;
    bool bOverlay = false;
    double oldx = 0, oldy = 0, oldwidth = 0, oldHeight = 0;

private:
    double lobbyX_ = 0, lobbyY_ = 0, lobbyWidth_ = 0, lobbyHeight_ = 0;  // as constructed
};
