// CCallShots: the markers, the check when the shot is set, the call, the clear.
#include "aim/CCallShots.h"

#include "aim/AimContext.h"
#include "comms/ChatLines.h"
#include "aim/AimWidgets.h"
#include "base/DisplayOptions.h"
#include "base/Geometry.h"
#include "sim/Console.h"
#include "sim/Ball.h"
#include "aim/CCallShotPocket.h"
#include "aim/Cue.h"
#include "aim/DrawSightLine.h"
#include "kit/Trace.h"
#include "sim/PocketCtrl.h"

#include <array>

namespace {

constexpr double kPocketRadius = 25;
// Each marker turned so its arrow points into its pocket; marker 3 keeps the picture's own.
constexpr std::array<double, 6> kOrientation = {180, -135, -90, 0, 45, 90};

// A missing view or cue reads as 0, the same as no ball chosen, so CallPocket then does nothing.
int callShotsCueSelect(const AimContext& ctx) {
    const AimWidgets* view = ctx.widgets();
    return view && view->cue ? view->cue->select : 0;
}

} // namespace

CCallShots::CCallShots(AimContext& context) : ctx(context) {}

CCallShots::~CCallShots() = default;

// Rebuilds everything from the console's pocket list, so it can run again for a new table. The
// markers are only stored here; they become children, and so can be drawn, when Update(true) adds
// them.
void CCallShots::Init() {
    removeChildren();
    _pocket.clear();
    const Console* console = ctx.console();
    const PocketCtrl* pockets = console ? console->m_PocketCtrl.get() : nullptr;
    _totalPockets = 0;
    if (pockets) {
        // Takes the smaller of the stated count and the real list length, never below 0: a count
        // of 6 over 4 entries gives 4. The loop below can then index the list without running past
        // its end.
        const int n = std::max(0, std::min<int>(pockets->total_pockets, static_cast<int>(pockets->m_pocket.size())));
        _totalPockets = n;
        for (int i = 0; i < n; ++i) {
            const Pocket& p = pockets->m_pocket[static_cast<std::size_t>(i)];
            auto marker = std::make_shared<CCallShotPocket>(ctx, p.m_sx, p.m_sy, i, kPocketRadius, this);
            marker->SetState(0);
            if (i < static_cast<int>(kOrientation.size()) && i != 3) marker->SetOrientation(kOrientation[static_cast<std::size_t>(i)]);
            _pocket.push_back(std::move(marker));
        }
    }
    _bCallShots = false;
    _timer = 0;
    _pocketIdx = -1;
    _p1 = CVector();
    _p2 = CVector();
}

void CCallShots::Update(bool on) {
    _bCallShots = on;
    // Emptying the child list first keeps a repeated Update(true) from adding markers twice. The
    // markers themselves stay in _pocket, so switching back on needs no Init.
    removeChildren();
    if (on)
        for (const auto& marker : _pocket) addChild(marker);
}

void CCallShots::Process() {
    if (!_bCallShots) return;
    _timer += 0.1;
    for (const auto& marker : _pocket) marker->Process();
}

void CCallShots::ReSize(double scale) {
    for (const auto& marker : _pocket) marker->ReSize(scale);
}

void CCallShots::Show() {
    bShown = true;
    setVisible(true);
}

void CCallShots::Hide() {
    bShown = false;
    setVisible(false);
}

int CCallShots::PocketOnLine(const CVector& p1, const CVector& p2) const {
    int best = -1;
    double bestDistance = -1;
    for (const auto& marker : _pocket) {
        const double d = marker->CheckSightLine(p1, p2);
        // The strict comparison keeps the earlier marker on a tie, and a distance of -1 can never
        // win. Distances of -1, 300, 120 and 300 pick the second marker.
        if (d > bestDistance) {
            best = marker->index();
            bestDistance = d;
        }
    }
    return best;
}

void CCallShots::Check() {
    // Once per shot: a second check before the clear leaves the call as the player made it.
    if (bCheck) return;
    // Drops the previous shot's call first, so none is carried over even when call shots are off.
    _pocketIdx = -1;
    if (_bCallShots) {
        const AimWidgets* view = ctx.widgets();
        const DrawSightLine* line = view ? view->drawSightLineObjectBall.get() : nullptr;
        _p1 = line ? line->p1 : CVector();
        _p2 = line ? line->p2 : CVector();
        // The line is consulted only at select 2. Any other phase gives -1, as does a line that
        // meets no marker, and the player is asked to click.
        const int best = callShotsCueSelect(ctx) == 2 ? PocketOnLine(_p1, _p2) : -1;
        CallPocket(best);
        if (best == -1) ctx.lines.Post("Click Pocket to call shot", "994400");
    }
    bCheck = true;
}

void CCallShots::CallPocket(int idx) {
    if (callShotsCueSelect(ctx) == 0) return;
    _pocketIdx = idx;
    // Every marker returns to state 0 before the new state is set, so an earlier call cannot leave
    // a second marker in state 2.
    for (const auto& marker : _pocket) marker->SetState(0);
    if (idx == -1) {
        for (const auto& marker : _pocket) marker->SetState(1);
    } else if (idx >= 0 && idx < _totalPockets) {
        _pocket[static_cast<std::size_t>(idx)]->SetState(2);
    } else {
        KIT_TRACE("CCallShots", "CallPocket", "no pocket " + std::to_string(idx));
    }
}

// Resetting bCheck lets the next Check run. _pocketIdx keeps its value until Check or CallPocket
// replaces it.
void CCallShots::Clear() {
    if (!_bCallShots) return;
    bCheck = false;
    for (const auto& marker : _pocket) marker->SetState(0);
}

kit::Point CCallShots::MarkerOnStage(int idx) const {
    if (idx < 0 || idx >= static_cast<int>(_pocket.size()) || !_pocket[static_cast<std::size_t>(idx)]) return {};
    return _pocket[static_cast<std::size_t>(idx)]->picture().localToGlobal({0, 0});
}

int CCallShots::MarkerAt(kit::Point stagePoint) const {
    if (!_bCallShots || !stage()) return -1;
    // A hidden ancestor does not change this sprite's own visible flag, so the whole parent chain
    // is walked.
    for (const kit::DisplayObject* o = this; o; o = o->parent())
        if (!o->visible()) return -1;
    for (const auto& marker : _pocket)
        if (marker && marker->parent() == this && marker->hitTestPoint(stagePoint.x, stagePoint.y, true))
            return marker->index();
    return -1;
}
