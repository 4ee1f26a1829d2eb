#pragma once
// CSendEdit: the one-line field in which the player types a chat line; Enter sends it. Type
// "Lobby" sends room chat with the line's room index (the shared line of CCommonCtrl, room 0);
// type "IM" is an instant-message window's line, sent to the window's partner. The line writes
// nothing into a history: a line shows when the server sends it back.
#include "kit/TextField.h"

#include <string>

struct ChatContext;

class CSendEdit : public kit::TextField {
public:
    static constexpr int MAX_CHARS = 196;

    explicit CSendEdit(ChatContext& context, int x = 0, int y = 0, int width = 469, int height = 50, bool noFocusEvents = false, bool editable = true);

    void Init(const std::string& type, int roomIdx, int imIdx);
    void OnKeyDown(kit::KeyboardEvent& e);
    void EnterText();
    // Sends msg as Enter sends the field's text, then empties the field.
    void EnterTextMsg(const std::string& msg);
    void OnFocusIn(kit::FocusEvent& e);
    void OnFocusOut(kit::FocusEvent& e);
    void SetTextColor(std::uint32_t colour);
    void SetOverlay(bool b);
    // A room line in the player's chat colour, as the chat box sends it: an administrator
    // command is handled here and never sent as chat. Nothing without an outbox.
    static void SendRoomLine(ChatContext& context, const std::string& line, int room);
    // Lays the shared input line out directly under the chat history, in the lobby and at a
    // table, and gives it the player's chat colour.
    void Resize();
    // The shared line's height in the lobby at that vertical scale: as high as it was made.
    static double LobbyHeight(double scaleY) { return int(50 * scaleY); }

    std::string _type;
    int _room_idx = 0;
    int _im_idx = -1;
    kit::TextFormat format;
    bool bOverlay = false;
    double oldx = 0, oldy = 0, oldwidth = 0, oldHeight = 0;

private:
    void Send(const std::string& line);
    double lobbyX_ = 0, lobbyY_ = 0, lobbyWidth_ = 0, lobbyHeight_ = 0;  // as constructed, until a history exists
    ChatContext& ctx_;
};
