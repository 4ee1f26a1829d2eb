#pragma once
// CIMCtrl: the player's instant-message conversations (CCommonCtrl::imCtrl), at most seven at
// a time. Each has a window (CIMObj, a child of the stage, above every screen) and a button on
// the bar the controller draws (CIMBarObj, its child); slot i of both arrays is always the same
// conversation. A message that waits blinks its button and plays the alert sound.
#include "chat/CIMBarObj.h"
#include "chat/CIMObj.h"
#include "kit/Sprite.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kit {
class Sound;
class SoundChannel;
}

struct ChatContext;

class CIMCtrl : public kit::Sprite {
public:
    static constexpr int MAX_IMS = 7;
    // The bar's height at that vertical scale: the strip it keeps at the window's bottom.
    static double BarHeight(double scaleY) { return kBarHeight * scaleY; }

    explicit CIMCtrl(ChatContext& context);
    ~CIMCtrl() override;

    // Opens a conversation in the lowest free slot and returns it; -1 when one with uid exists
    // (it is shown and its alert stopped instead) or every slot is taken (nothing changes).
    int CreateIM(const std::string& uid, bool bShow);
    int GetIdx(const std::string& uid) const;
    std::optional<std::string> GetUID(int slot) const;
    int GetIMObjIdxTop() const;
    void SetIMObjTop(int slot);
    void ShowIM(const std::string& uid);
    void HideIM(const std::string& uid);
    void HideAllIM();
    void RemoveIM(const std::string& uid);
    bool RemoveImObj(const std::string& uid);
    bool RemoveImBarObj(const std::string& uid);
    // One line into a window's history; a speaker other than the last line's gets the grey
    // heading "name says:" first. A slot without a window is ignored.
    void Message(int slot, const std::string& text, const std::string& colour, bool bold = false,
                 bool scrollToEnd = true, const std::optional<std::string>& speakerUid = std::nullopt,
                 const std::optional<std::string>& speakerName = std::nullopt);
    bool MostRecentText(int slot) const;
    void ClearIMText(int slot);
    void SetNewMessageAlert(const std::string& uid, bool bOn);
    // The buttons side by side from the bar's left end in slot order, each FullWidth where the
    // bar has room for all of them, else all as narrow as the bar's width shares out: every
    // button and its cross lie on the bar, whatever the number of conversations.
    void SortIMBarObjects();
    void Process();
    // The bar drawn again for the screen, and every window laid out again for the window's size.
    void Resize(bool flag = false);
    void UpdateIMFriendImage(int slot, const std::string& uid, int userIdx);
    void UpdateTextColor();

    CIMObj* Window(int slot) const;
    CIMBarObj* Button(int slot) const;
    // The first line of a conversation an incoming message opens: "7 at 9:5" for the 7th at
    // five past nine, local time.
    static std::string DateLine();

    std::array<std::shared_ptr<CIMObj>, MAX_IMS> imObj;
    std::array<std::shared_ptr<CIMBarObj>, MAX_IMS> imBarObj;
    std::shared_ptr<kit::Sprite> background;
    double m_barHeight = kBarHeight, m_width = 0;
    int alertsPlayed = 0;  // how often the alert sound started (read by tests)

private:
    // At the widgets' drawn size (Geometry's 1024 x 768).
    static constexpr double kBarHeight = 40;

    void CreateIMBar(const std::string& name, const std::string& uid);
    static bool ValidSlot(int slot) { return slot >= 0 && slot < MAX_IMS; }

    kit::TextFormat textFormat_;
    std::shared_ptr<kit::Sound> mySFX_im_new;
    std::shared_ptr<kit::SoundChannel> sfxchannel;
    ChatContext& ctx_;
};
