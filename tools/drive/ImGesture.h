#pragma once
// ImGesture: the drive's instant message, sent as a player sends one: a double click on the
// other player's row in the online-player list opens the conversation's window (or brings a
// hidden one back), a click on the window's input line, the text typed, and Enter.
// One step a frame; the row is found by the player's uid, since guests share one name.
#include "kit/InputEvent.h"

#include <functional>
#include <string>

class CPlayerListObj;

class ImGesture {
public:
    enum class Status { Working, Done, Failed };
    ImGesture(std::string uid, std::string text) : uid_(std::move(uid)), text_(std::move(text)) {}

    // The row of that uid in the online-player list, when the pointer can reach it.
    static CPlayerListObj* ReachableRow(const std::string& uid);

    Status step(const std::function<void(kit::InputEvent)>& input);
    const std::string& why() const { return why_; }

private:
    enum class Stage { Row, Window };
    // Frames the window may take to show after the double click.
    static constexpr int kWindowFrames = 30;

    std::string uid_, text_;
    Stage stage_ = Stage::Row;
    int framesWaited_ = 0;
    std::string why_;
};
