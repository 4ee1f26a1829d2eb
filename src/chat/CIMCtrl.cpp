/*
 * Runs the private conversations: a window and a bar button for each, held in two arrays of
 * MAX_IMS slots. CreateIM fills a slot in both, Message writes into a window, and RemoveIM empties
 * the slot again. The buttons are children of this bar, but the windows are put on the stage, so
 * their stacking and removal go through their own parent. Changes to the set and to the screen
 * size both end in SortIMBarObjects, which lays out the buttons. Buttons reach back here through
 * ctx_.objects.conversations, which the constructor sets.
 */
#include "chat/CIMCtrl.h"

#include "base/LocalPlayer.h"
#include "base/Geometry.h"
#include "chat/ChatContext.h"
#include "comms/PlayerListHost.h"
#include "chat/CChatEdit.h"
#include "chat/CChatLog.h"
#include "chat/CMessageCtrl.h"
#include "chat/CSendEdit.h"
#include "comms/Shell.h"
#include "comms/Users.h"
#include "kit/Assets.h"
#include "kit/Sound.h"
#include "kit/Stage.h"
#include "kit/Trace.h"
#include "chat/CColorPicker.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace {

Users* users(const ChatContext& ctx) { return ctx.shell ? ctx.shell->m_users.get() : nullptr; }

int chatColour(ChatContext& ctx) {
    const CColorPicker* picker = ctx.objects.picker;
    return picker ? picker->color : 0;
}

// The on-screen keyboard's own input line is never made on the desktop, so hiding it is
// nothing to do here.
void hideSoftKeyboardLine() {}

} // namespace

CIMCtrl::CIMCtrl(ChatContext& context) : ctx_(context) {
    m_barHeight = BarHeight(ctx_.geometry.gameScaleY);
    m_width = ctx_.geometry.stageWidth;
    // The asset set carries no alert sound yet: the alert then blinks in silence.
    if (kit::Assets::exists("sfx/im_new.ogg")) mySFX_im_new = kit::Assets::getSound("sfx/im_new.ogg");
    else KIT_TRACE("CIMCtrl", "CIMCtrl", "no alert sound sfx/im_new.ogg; alerts are silent");
    background = std::make_shared<kit::Sprite>();
    background->graphics().beginFill(0xB4BFC9, 1);
    background->graphics().drawRoundRect(0, 0, ctx_.geometry.stageWidth, m_barHeight, 10 * ctx_.geometry.gameScale, 10 * ctx_.geometry.gameScale);
    background->graphics().endFill();
    addChild(background);
    ctx_.objects.conversations = this;
}

// Clears the shared pointer only while it still names this object, so a successor that has already
// registered keeps its place.
CIMCtrl::~CIMCtrl() {
    if (ctx_.objects.conversations == this) ctx_.objects.conversations = nullptr;
}

std::string CIMCtrl::DateLine() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return std::to_string(local.tm_mday) + " at " + std::to_string(local.tm_hour) + ":" + std::to_string(local.tm_min);
}

// Null stands both for a slot out of range and for an empty one, so callers need a single test.
CIMObj* CIMCtrl::Window(int slot) const { return ValidSlot(slot) ? imObj[slot].get() : nullptr; }
CIMBarObj* CIMCtrl::Button(int slot) const { return ValidSlot(slot) ? imBarObj[slot].get() : nullptr; }

// Returns the new slot, or -1 in two different cases: the conversation was already open, and is
// then shown with its alert cleared whatever bShow says, or no slot is free. A caller that needs
// the slot of an open one asks GetIdx.
int CIMCtrl::CreateIM(const std::string& uid, bool bShow) {
    Users* u = users(ctx_);
    const std::string name = u ? u->GetUserFromUID(uid) : "";
    const int userIdx = u ? u->GetUserIdxFromUID(uid) : -1;
    for (int i = 0; i < MAX_IMS; ++i)
        if (imObj[i] && imObj[i]->im_uid == uid) {
            ShowIM(uid);
            SetNewMessageAlert(uid, false);
            return -1;
        }
    int slot = -1;
    for (int i = 0; i < MAX_IMS && slot == -1; ++i)
        if (!imObj[i]) slot = i;
    if (slot == -1) {
        KIT_TRACE("CIMCtrl", "CreateIM", "every conversation slot is taken");
        return -1;
    }
    // The button goes to the first free place of its own array. That is the same index as slot as
    // long as both arrays are filled and emptied together, and SortIMBarObjects pairs them by
    // index.
    CreateIMBar(name, uid);
    const double s = ctx_.geometry.gameScale;
    auto window = std::make_shared<CIMObj>(ctx_, slot, uid, int(std::trunc(500 * s)), int(std::trunc(350 * s)));
    window->idx = slot;
    window->friendUID = uid;
    imObj[slot] = window;
    // Windows cascade: each slot sits 20 scaled pixels further right and down, so at scale 1 slot
    // 2 stands 40 beyond slot 0 both ways.
    window->setX(ctx_.geometry._screenWidth / 3 - window->width() / 2 + 20 * slot * s);
    window->setY(20 * slot * s + 15 * ctx_.geometry.gameScaleY);
    if (kit::Stage* st = stage()) st->addChild(window);
    window->SetTitle(name);
    if (bShow) {
        Message(slot, ctx_.log.GetTimeStr(), "990000");
        Message(slot, "You are chatting with " + name, "990000");
        UpdateIMFriendImage(slot, uid, userIdx);
        if (kit::Stage* st = window->stage()) st->setFocus(window->sendEdit.get());
    } else {
        window->setVisible(false);
    }
    window->sendEdit->SetTextColor(chatColour(ctx_));
    // Has to follow the filling of both arrays, since a slot with just one of the two gets no
    // place on the bar.
    SortIMBarObjects();
    hideSoftKeyboardLine();
    return slot;
}

void CIMCtrl::CreateIMBar(const std::string& name, const std::string& uid) {
    for (int i = 0; i < MAX_IMS; ++i)
        if (!imBarObj[i]) {
            imBarObj[i] = std::make_shared<CIMBarObj>(ctx_, name, uid);
            addChild(imBarObj[i]);
            return;
        }
}

int CIMCtrl::GetIdx(const std::string& uid) const {
    for (int i = 0; i < MAX_IMS; ++i)
        if (imObj[i] && imObj[i]->im_uid == uid) return i;
    return -1;
}

std::optional<std::string> CIMCtrl::GetUID(int slot) const {
    for (const auto& w : imObj)
        if (w && w->idx == slot) return w->friendUID;
    return std::nullopt;
}

// A higher child index is drawn later and so lies further in front. Hidden windows and those
// without a parent don't count; -1 means that none is showing.
int CIMCtrl::GetIMObjIdxTop() const {
    int top = -1, best = -1;
    for (int i = 0; i < MAX_IMS; ++i) {
        const CIMObj* w = imObj[i].get();
        if (!w || !w->visible() || !w->parent()) continue;
        const int at = w->parent()->getChildIndex(w);
        if (at > best) {
            best = at;
            top = i;
        }
    }
    return top;
}

// Moves the window to the highest index held by a conversation window under the same parent, not
// to the top of the stage, so whatever lies above them all stays there. With windows at 5, 7 and
// 9, raising the one at 5 puts it at 9 and the others slip to 6 and 8.
void CIMCtrl::SetIMObjTop(int slot) {
    CIMObj* target = Window(slot);
    if (!target || !target->parent()) return;
    int top = 0;
    for (const auto& w : imObj)
        if (w && w->parent() == target->parent()) top = std::max(top, w->parent()->getChildIndex(w.get()));
    target->parent()->setChildIndex(imObj[slot], top);
}

void CIMCtrl::ShowIM(const std::string& uid) {
    for (int i = 0; i < MAX_IMS; ++i)
        if (imObj[i] && imObj[i]->im_uid == uid) {
            imObj[i]->setVisible(true);
            SetIMObjTop(i);
            hideSoftKeyboardLine();
        }
}

void CIMCtrl::HideIM(const std::string& uid) {
    for (const auto& w : imObj)
        if (w && w->im_uid == uid) w->setVisible(false);
}

void CIMCtrl::HideAllIM() {
    for (const auto& w : imObj)
        if (w) w->setVisible(false);
}

bool CIMCtrl::RemoveImObj(const std::string& uid) {
    for (auto& w : imObj)
        if (w && w->im_uid == uid) {
            if (w->parent()) w->parent()->removeChild(w.get());
            w.reset();
            return true;
        }
    return false;
}

bool CIMCtrl::RemoveImBarObj(const std::string& uid) {
    for (auto& b : imBarObj)
        if (b && b->im_uid == uid) {
            removeChild(b.get());
            b.reset();
            return true;
        }
    return false;
}

// uid is read again after the window and the button have been let go, so it must outlive both. The
// close cross passes its button's own im_uid, which lasts because the kit holds the button until
// the click is dispatched.
void CIMCtrl::RemoveIM(const std::string& uid) {
    for (int i = 0; i < MAX_IMS; ++i) {
        if (!imObj[i]) continue;
        if (imObj[i]->im_uid == uid) RemoveImObj(uid);
        if (imBarObj[i] && imBarObj[i]->im_uid == uid) RemoveImBarObj(uid);
    }
    SortIMBarObjects();
}

void CIMCtrl::Message(int slot, const std::string& text, const std::string& colour, bool bold, bool scrollToEnd,
                      const std::optional<std::string>& speakerUid, const std::optional<std::string>& speakerName) {
    CIMObj* w = Window(slot);
    if (!w) return;
    CChatEdit& field = *w->chatEdit;
    // Asked before anything is appended, because the new lines move the end.
    const bool wasAtEnd = MostRecentText(slot);
    w->uid_from_old = w->uid_from;
    w->uid_from = speakerUid;
    textFormat_.font = "Segoe UI";
    textFormat_.size = std::trunc(16 * ctx_.geometry.gameScale);
    // Formats just the stretch it added, so earlier lines keep their colours.
    auto append = [&](const std::string& line) {
        const int begin = field.length();
        field.appendText(line);
        const int end = field.length();
        if (end > begin) field.setTextFormat(textFormat_, begin, end);
    };
    // The name is written when the speaker changes. A line without a speaker counts as a change,
    // so the same person is named anew after it.
    if (w->uid_from != w->uid_from_old && speakerName) {
        textFormat_.color = 0x666666u;
        append(*speakerName + " says:\n");
    }
    textFormat_.color = CMessageCtrl::ParseColour(colour);
    textFormat_.bold = bold;
    append(text + "\n");
    // A reader who has scrolled back is left in place unless the caller insists on the end.
    if (wasAtEnd || scrollToEnd) {
        field.setScrollV(field.numLines());
        w->UpdateScrollBar(true);
    } else {
        w->UpdateScrollBar();
    }
}

bool CIMCtrl::MostRecentText(int slot) const {
    const CIMObj* w = Window(slot);
    return w && w->chatEdit->AtEnd();
}

void CIMCtrl::ClearIMText(int slot) {
    if (CIMObj* w = Window(slot)) {
        w->chatEdit->setText("");
        w->sendEdit->setText("");
    }
}

void CIMCtrl::SetNewMessageAlert(const std::string& uid, bool bOn) {
    for (const auto& b : imBarObj)
        if (b && b->im_uid == uid) b->SetNewMessageAlert(bOn);
    // The chime sounds on every call that switches an alert on, whether a button matched
    // (the server's copy of the player's own line matches none, so nothing blinks) and
    // whether it was on already; chimes may overlap.
    if (bOn) {
        // Counted even when there is no sound to play.
        ++alertsPlayed;
        if (mySFX_im_new) sfxchannel = mySFX_im_new->play(0, 0, kit::SoundTransform(1.0));
    }
}

void CIMCtrl::SortIMBarObjects() {
    int n = 0;
    for (int i = 0; i < MAX_IMS; ++i)
        if (imObj[i] && imBarObj[i]) ++n;
    // Nothing to lay out, and n divides below.
    if (n == 0) return;
    // A pixel in from the bar's left end, and as far from its right one.
    const double room = std::max(0.0, m_width - 2);
    // Full width while the buttons fit, else an equal share in whole pixels. At scale 1 on a bar
    // 800 wide, three buttons get 201 each; five get 159, the floor of 798 / 5.
    const double width = std::min(CIMBarObj::FullWidth(ctx_.geometry.gameScaleX), std::floor(room / n));
    int k = 0;
    for (int i = 0; i < MAX_IMS; ++i)
        if (imObj[i] && imBarObj[i]) {
            imBarObj[i]->Layout(width);
            imBarObj[i]->setX(width * k + 1);
            imBarObj[i]->setY(1);
            ++k;
        }
}

void CIMCtrl::Process() {
    for (const auto& b : imBarObj)
        if (b) b->Process();
    for (const auto& w : imObj)
        if (w) w->Process();
}

// Sets the bar's width first, because SortIMBarObjects shares out m_width. In the lobby, or
// without a history field, the bar spans the stage; otherwise it is as wide as the history.
void CIMCtrl::Resize(bool) {
    // 40 high at the present scale, as the lobby sizes it: at a table resized since the lobby
    // a bar of the lobby's size hung below the window or left a gap.
    m_barHeight = BarHeight(ctx_.geometry.gameScaleY);
    background->graphics().clear();
    background->graphics().beginFill(0xB4BFC9, 1);
    const CChatEdit* history = ctx_.objects.historyField();
    const bool lobby = ctx_.local.InLobby();
    if (lobby || !history) {
        m_width = ctx_.geometry.stageWidth;
        background->graphics().drawRoundRect(0, 0, m_width, m_barHeight, 2 * ctx_.geometry.gameScale, 2 * ctx_.geometry.gameScale);
    } else {
        m_width = history->width();
        background->graphics().drawRoundRect(0, 0, m_width, m_barHeight, 10 * ctx_.geometry.gameScale, 10 * ctx_.geometry.gameScale);
    }
    background->graphics().endFill();
    // Every screen layout comes through here: the buttons and the windows follow the window's
    // size too.
    SortIMBarObjects();
    const double s = ctx_.geometry.gameScale;
    // The same 500 by 350 as in CreateIM; change both together, or windows would alter their size
    // at the first resize.
    for (const auto& w : imObj)
        if (w) w->Relayout(int(std::trunc(500 * s)), int(std::trunc(350 * s)));
}

void CIMCtrl::UpdateIMFriendImage(int slot, const std::string& uid, int userIdx) {
    KIT_TRACE("CIMCtrl", "UpdateIMFriendImage", "UpdateIMFriendImage");
    CIMObj* w = Window(slot);
    if (!w) return;
    const std::optional<std::string> url = ctx_.players.pictureUrlOf(uid);
    w->LoadFriendPic(url, userIdx);
}

// Recolours the input line of the open windows, hidden ones included; later windows take the
// picker's colour in CreateIM.
void CIMCtrl::UpdateTextColor() {
    for (const auto& w : imObj)
        if (w) w->sendEdit->SetTextColor(chatColour(ctx_));
}
