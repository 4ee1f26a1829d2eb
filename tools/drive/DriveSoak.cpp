// Drive::queueSoak: the hook between the drive's queue of table verbs and the soak player.
#include "Drive.h"

#include "app/Program.h"
#include "kit/Trace.h"
#include "app/CCommonCtrl.h"

namespace {

void noteSoak(const std::string& text) { KIT_NOTICE("Drive", "soak", text); }

DriveAction soakVerb(DriveAction::Kind kind, std::int64_t frame) {
    DriveAction a;
    a.kind = kind;
    a.frame = frame;
    a.line = 0;
    a.flag = true;  // an answer is yes
    return a;
}

bool soakVerbAt(const std::deque<DriveAction>& q, DriveAction::Kind kind) {
    return !q.empty() && q.front().line == 0 && q.front().kind == kind;
}

} // namespace

void Drive::queueSoak() {
    using K = DriveAction::Kind;
    // The script's own verbs (join, set-up, sit, start) come first.
    if (frame_ < script_.lastFrame()) return;
    const int before = soak_->racksEnded();
    soak_->observe();
    if (soak_->racksEnded() != before)
        noteSoak("rack " + std::to_string(soak_->racksEnded()) + " of " + std::to_string(soak_->racksWanted()) +
             " ended at frame " + std::to_string(frame_) + "; " + std::to_string(soak_->shots()) + " strikes and " +
             std::to_string(soak_->places()) + " places played so far");
    const bool noticeOpen = Program::commonCtrl && Program::commonCtrl->noticeDlg != nullptr;
    // An answer queued for a notice that closed by itself has nothing left to answer.
    if (soakVerbAt(waiting_, K::Answer) && !noticeOpen) waiting_.pop_front();
    if (soak_->finished()) {
        if (soakVerbAt(waiting_, K::Strike)) waiting_.pop_front();
        if (waiting_.empty() && !gesture_ && !placing_) {
            noteSoak("all " + std::to_string(soak_->racksWanted()) + " racks played: " + std::to_string(soak_->shots()) +
                 " strikes and " + std::to_string(soak_->places()) + " places");
            waiting_.push_back(soakVerb(K::Quit, frame_));
        }
        return;
    }
    // A notice may still open while Start waits: it is answered first.
    if (!waiting_.empty() && !soakVerbAt(waiting_, K::Strike) && !soakVerbAt(waiting_, K::Start)) return;
    // A match over short of the racks: the next one begins when both press Start again. A
    // strike still waiting for a turn of the match that ended has none to come.
    if (soak_->takeStart()) {
        if (soakVerbAt(waiting_, K::Strike)) waiting_.pop_front();
        noteSoak("match " + std::to_string(soak_->matches()) + " over after rack " + std::to_string(soak_->racksEnded()) +
             "; Start is pressed for the next");
        waiting_.push_back(soakVerb(K::Start, frame_));
        return;
    }
    if (noticeOpen) {
        waiting_.push_front(soakVerb(K::Answer, frame_));
        return;
    }
    // Waits, as a script's strike does, for the player's turn with the balls at rest.
    if (waiting_.empty()) waiting_.push_back(soakVerb(K::Strike, frame_));
}
