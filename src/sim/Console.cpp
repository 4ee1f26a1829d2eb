// Console: construction and set-up; the frame step and the end of a shot; relayed strikes;
// racks; aim error; shot prediction.
#include "Console.h"

#include "HeadlessHost.h"
#include "RestRecord.h"
#include "SimHost.h"
#include "SimMath.h"
#include "SimView.h"
#include "base/FloatUtil.h"
#include "kit/Trace.h"

#include <bit>
#include <cmath>
#include <numbers>
#include <string>

using namespace simmath;

namespace {

// Rack jitter: each object ball is offset by one entry × 0.0001 along x and y, read in rack
// order from the seed's position. Part of the protocol: both clients must rack alike.
constexpr std::array<std::int32_t, 20> kRandLut = {-999, 50,  453, -876, 121, 9,   659, -298, 210, 940,
                                                   -676, -29, 811, 654,  -123, 432, -11, -499, 754, -291};

// 8-ball groups by rack position: 1 a low ball, 2 a high ball, 3 the 8-ball.
constexpr std::array<std::int32_t, 15> kRack8False = {1, 2, 1, 1, 3, 2, 2, 1, 2, 1, 1, 2, 1, 2, 2};
constexpr std::array<std::int32_t, 15> kRack8True = {2, 1, 2, 2, 3, 1, 1, 2, 1, 2, 2, 1, 2, 1, 1};

constexpr std::int32_t kBudget8And9 = 9999999;
constexpr std::int32_t kBudget6And15 = 99999999;

// A relayed strike can only come from the close-up (tip within the picture, raise 0 to 0.8),
// the power bar (0 to 100) and an aim point on or near the table; these bounds are generous
// around that, and anything beyond them is not a shot any client could have made.
constexpr double kMaxStrikeCoord = 100000;
constexpr double kMaxTip = 1;
constexpr double kMaxError = 360;

// The line angle of a vector: arctan(vy / vx), turned by the full-precision pi when vx > 0,
// in degrees: the direction opposite to the vector.
double lineAngle(double vx, double vy) {
    double a = std::atan(vy / vx);
    if (vx > 0) a -= std::numbers::pi;
    return a * Console::RAD2DEG;
}

bool inRange(double v, double limit) { return std::isfinite(v) && std::fabs(v) <= limit; }

} // namespace

// ---------------------------------------------------------------------------------------------
// Construction and set-up
// ---------------------------------------------------------------------------------------------

Console::Console(SimHost* host, SimView* view, const SimConfig& cfg)
    : own_(cfg), view_(view), contacts_(std::make_unique<ContactTable>()) {
    if (host == nullptr) {
        ownHost_ = std::make_unique<HeadlessHost>();
        host_ = ownHost_.get();
    } else {
        host_ = host;
    }
    rand_lut = kRandLut;
    rack.fill(-1);
}

Console::~Console() {
    // The view keeps a picture per ball and a way back here; it learns that both go.
    DestroyBalls();
    if (view_) view_->ConsoleDestroyed();
}

Ball* Console::ball(std::int32_t i) const {
    if (i < 0 || i >= static_cast<std::int32_t>(balls.size())) return nullptr;
    return balls[static_cast<std::size_t>(i)].get();
}

void Console::Setup() {
    KIT_TRACE("Console", "Setup", "Console Setup");
    if (!bFirstTimeSetup) {
        if (config().view3D) Init3DBalls();
        return;
    }
    bFirstTimeSetup = false;
    if (view_) view_->SetupTableLayer();
    InitTable();
    m_ObstacleCourse = std::make_unique<ObstacleCourse>(this);
    m_PocketCtrl = std::make_unique<PocketCtrl>(this);
    if (view_) view_->SetupWidgets();
    Init();
    bFirstTime = false;
    bNothingPotted = true;
    cushionError = std::make_unique<CCushionError>(250);
    if (view_) view_->SetupLabels();
}

void Console::Init() {
    bInitialized = true;
    m_testBall = std::make_unique<Ball>(this, 0, 0, 0, 99, 99);
    rIdx = 0;
}

void Console::InitTable() {
    DestroyBalls();
    CreateBalls();
    RemoveBallEventListeners();
    AddBallEventListeners();
    if (const std::optional<int> type = host_->ServedGameType()) host_->SetGameType(*type);
}

void Console::CreateBalls() {
    const double R = BALL_RADIUS;
    // Balls stand in table units, the same on every client whatever its window at set-up.
    const double S2VW = TableSpace::kStartScreenToVP;
    const double S2VH = TableSpace::kStartScreenToVPHeight;
    balls.resize(kMaxBalls);
    ball_count = 0;
    nRand = std::make_unique<CRandom>(0);
    balls[0] = std::make_unique<Ball>(this, 552 * S2VW, 210 * S2VH, 0, 0, 0);
    ball_count = 1;
    RandomizePack8Ball(false);
    balls[1] = std::make_unique<Ball>(this, 225 * S2VW, 210 * S2VH, 0, 1, 1);
    ball_count = 2;
    for (int r = 2; r <= 5; ++r) {
        for (int j = 0; j < r; ++j) {
            const double x = 225 * S2VW - 1.8 * (r - 1) * R;
            const double y = 210 * S2VH - (r - 1) * R + 2 * j * R;
            const std::int32_t k = ball_count;
            balls[static_cast<std::size_t>(k)] = std::make_unique<Ball>(this, x, y, 0, k, k);
            ++ball_count;
        }
    }
    if (view_) view_->BallsCreated(host_->ServedGameType());
}

void Console::DestroyBalls() {
    for (std::size_t i = 0; i < balls.size() && i < static_cast<std::size_t>(kMaxBalls); ++i) {
        Ball* b = balls[i].get();
        if (b && view_) view_->BallDestroyed(*b);
        balls[i].reset();
    }
}

void Console::Init3DBalls() {
    for (int i = 0; i < kMaxBalls; ++i)
        if (Ball* b = ball(i)) b->Init3D();
    // 9-ball plays without balls 10 to 15, potted or not.
    if (host_->ServedGameType() == 1)
        for (int i = 10; i <= 15; ++i)
            if (Ball* b = ball(i)) b->PotBall();
    for (int i = 1; i <= 15; ++i) {
        Ball* b = ball(i);
        if (b && Ball::TestFlag(b->m_flags, Ball::Flg_BALL_POTTED)) b->PotBall();
    }
    // The view hides the spheres of the balls out of play (the renderer may not be ready
    // yet, so their own removal may have left them shown).
    if (view_) view_->SpheresRebuilt();
}

void Console::Set2DActive(bool) {
    if (Ball* cue = ball(0)) cue->Set2DActive(false);
}

void Console::AddBallEventListeners() {
    KIT_TRACE("Console", "AddBallEventListeners", "AddBallEventListeners");
    if (bAddBallEventListenersAdded) return;
    for (std::int32_t i = 0; i < ball_count; ++i)
        if (Ball* b = ball(i)) b->AddEventListeners();
    bAddBallEventListenersAdded = true;
}

void Console::RemoveBallEventListeners() {
    KIT_TRACE("Console", "RemoveBallEventListeners", "RemoveBallEventListeners");
    if (!bAddBallEventListenersAdded) return;
    for (std::int32_t i = 0; i < ball_count; ++i)
        if (Ball* b = ball(i)) b->RemoveEventListeners();
    bAddBallEventListenersAdded = false;
}

double Console::S2Vx(double v) const { return config().space.S2Vx(v); }
double Console::S2Vy(double v) const { return config().space.S2Vy(v); }
double Console::V2Sx(double v) const { return config().space.V2Sx(v); }
double Console::V2Sy(double v) const { return config().space.V2Sy(v); }

// ---------------------------------------------------------------------------------------------
// The frame step and the end of a shot
// ---------------------------------------------------------------------------------------------

const SimEvents& Console::TakeEvents() {
    std::swap(handed_, pending_);
    pending_.clear();
    return handed_;
}

const SimEvents& Console::ProcessEnterFrame(const FrameInput& in) {
    // What was reported since the last hand-out is handed out now even in the lobby, so
    // nothing piles up while no table is shown.
    if (in.tableIdx == -1 || !bInitialized) return TakeEvents();
    if (playRateSFX > 0) --playRateSFX;
    bActiveSim = false;
    _bMotionLessBalls = true;
    for (std::int32_t i = 0; i < ball_count; ++i) {
        const Ball* b = ball(i);
        if (b && Ball::TestFlag(b->m_flags, Ball::Flg_BALL_ACTIVE) && mag2(b->m_V) > 0.001) {
            _bMotionLessBalls = false;
            break;
        }
    }
    bActiveSim = true;
    // Nine sub-steps a frame on every client: part of the protocol, not a tuning choice.
    for (int k = 0; k < 9; ++k) bActiveSim = ProcessBalls(in);
    BallsToDraw(pending_.drawn);
    pending_.stepped = true;
    pending_.activeSim = bActiveSim;
    DisplayText(in);
    bReady = true;
    return TakeEvents();
}

bool Console::ProcessBalls(const FrameInput& in) {
    if (JustReRackedCounter != 0) JustReRackedCounter = wrapAdd(JustReRackedCounter, -1);
    if (SimStage != 1 && JustReRackedCounter == 0) return false;

    bool moving = false;
    const std::int32_t count = ball_count < kMaxBalls ? ball_count : kMaxBalls;
    for (std::int32_t i = 0; i < count; ++i) {
        Ball* b = balls[static_cast<std::size_t>(i)].get();
        if (b && b->Process(false)) {
            moving = true;
            b->CollideWithPocketsUK(false);
        }
    }
    // Every ordered pair, after every move, in index order. A contact makes both balls
    // ghosts for the rest of the sub-step, so the reversed pair does nothing and neither
    // ball touches anything else: the first ball of a row that may touch the calling ball
    // is its one contact. The contact table answers "may touch" exactly as the balls would.
    contacts_->update(balls, count);
    for (std::int32_t i = 0; i < count; ++i) {
        const std::uint32_t row = contacts_->row(i);
        if (row == 0) continue;
        const std::int32_t j = std::countr_zero(row);
        Ball* bi = balls[static_cast<std::size_t>(i)].get();
        Ball* bj = balls[static_cast<std::size_t>(j)].get();
        if (bi->CollideWithBall(*bj, false, j, true, false)) moving = true;
        contacts_->refresh(i, bi, count);
        contacts_->refresh(j, bj, count);
    }
    if (moving) return true;

    JustReRackedCounter = 0;
    KIT_TRACE("Console", "ProcessBalls", "Sim End - 1");
    SimEndReceive(in);
    KIT_TRACE("Console", "ProcessBalls", "Sim End - DONE");
    return false;
}

void Console::SimEndReceive(const FrameInput& in) {
    KIT_TRACE("Console", "SimEndReceive", "SendBalls - 0");
    // A quiet table with no strike under way (after a re-rack, say) reports nothing.
    if (SimStage != 1) return;
    SimStage = 2;
    AddBallEventListeners();
    for (std::int32_t i = 0; i < ball_count; ++i) {
        Ball* b = ball(i);
        if (b == nullptr || !Ball::TestFlag(b->m_flags, Ball::Flg_BALL_ACTIVE)) continue;
        b->m_wSide = 0;
        b->m_flags = Ball::SetFlag(b->m_flags, Ball::Flg_BALL_MOTIONLESS);
        copy(b->m_POld, b->m_P);
        copy(b->m_VOld, b->m_V);
    }
    if (Ball* cue = ball(0)) cue->Set2DActive(true);
    KIT_TRACE("Console", "SimEndReceive", "SendBalls - 1");

    RestEvent& rest = pending_.rest.emplace();
    // Only a seated player reports, and only for a game in play or a practice table.
    const int t = in.seat.tableIdx;
    if (t == -1 || in.seat.seatIdx == -1) return;
    if (!in.seat.gameStarted && !in.seat.practice) return;
    KIT_TRACE("Console", "SimEndReceive", "SendBalls - 2");
    rest.report = true;
    rest.tableIdx = t;
    // The balls as they lie now: the rest of this frame still settles their leftovers, and a
    // report carries them as they came to rest.
    restrecord::Take(*this, rest.balls);
}

void PlayEventSounds(const Console& console, const SimEvents& events, SimView& view) {
    for (const SimEvent& e : events.events)
        if (e.sounds)
            if (const Ball* b = console.ball(e.ball)) view.PlaySound(*b, e.sfx, e.volume);
}

void Console::HitCushionBallsInit() {
    for (std::int32_t i = 0; i < ball_count; ++i) {
        if (Ball* b = ball(i)) {
            b->m_hitCushion = 0;
            b->m_bHitCushionBeforeBall = false;
            b->m_cyc = 0;
        }
    }
}

void Console::BallsToDraw(std::vector<DrawnBall>& drawn) {
    drawn.clear();
    for (std::int32_t i = 0; i < ball_count; ++i) {
        Ball* b = ball(i);
        if (b == nullptr) continue;
        // Motionless is asked first, always: it settles a resting ball's leftovers, and that
        // is part of the simulation every client runs.
        if (!b->Motionless() || b->bForceDraw || b->g_CubBallGrab) {
            if (const std::optional<DrawnBall::Kind> kind = b->Draw()) drawn.push_back({i, *kind});
            b->bForceDraw = false;
        }
    }
}

void Console::DisplayText(const FrameInput& in) {
    const std::int32_t now = in.nowMillis;
    diff = wrapSub(now, lastExitFrameMillis);
    frateCurrent = 1000.0 / (static_cast<double>(diff) + 1);
    frateagg = wrapAdd(frateagg, FloatUtil::truncToInt32(frateCurrent));
    frate_count = wrapAdd(frate_count, 1);
    if (frate_count == 60) {
        frate = frateagg / 60.0;
        pending_.frameRate = frate;
        frateagg = 0;
        frate_count = 0;
    }
    lastExitFrameMillis = now;
    lastFrameMillis = now;
}

// ---------------------------------------------------------------------------------------------
// Relayed strikes
// ---------------------------------------------------------------------------------------------

bool Console::ReplayStrike(const RelayedStrike& s, std::int32_t tableRestState) {
    if (bActiveSim) {
        KIT_TRACE("Console", "ReplayStrike", "strike ignored: balls still moving");
        return false;
    }
    if (s.tableIdx != -1) {
        if (s.tableIdx < 0 || s.tableIdx > 49) {
            KIT_TRACE("Console", "ReplayStrike", "strike ignored: table index " + std::to_string(s.tableIdx));
            return false;
        }
        if (s.simEndIdx != tableRestState) {
            KIT_TRACE("Console", "ReplayStrike",
                      "strike ignored: simulation index " + std::to_string(s.simEndIdx) + ", table at " +
                          std::to_string(tableRestState));
            return false;
        }
    }
    if (s.ballIdx < 0 || s.ballIdx >= ball_count || ball(s.ballIdx) == nullptr) {
        KIT_TRACE("Console", "ReplayStrike", "strike ignored: ball index " + std::to_string(s.ballIdx));
        return false;
    }
    const double P[3] = {s.P[0], s.P[1], s.P[2]};
    const double Q[3] = {s.Q[0], s.Q[1], s.Q[2]};
    const double R[3] = {s.R[0], s.R[1], s.R[2]};
    bool ok = true;
    for (int i = 0; i < 3; ++i)
        ok = ok && inRange(P[i], kMaxStrikeCoord) && inRange(Q[i], kMaxStrikeCoord) && inRange(R[i], kMaxTip);
    const double power = s.power;
    ok = ok && std::isfinite(power) && power >= 0 && power <= 100;
    const double error = static_cast<double>(s.errorFactor) * static_cast<double>(s.aimError);
    ok = ok && std::isfinite(static_cast<double>(s.errorFactor)) && std::isfinite(static_cast<double>(s.aimError)) &&
         inRange(error, kMaxError);
    if (!ok) {
        KIT_TRACE("Console", "ReplayStrike", "strike ignored: a value out of range or not a number");
        return false;
    }

    HitCushionBallsInit();
    Set2DActive(false);
    RemoveBallEventListeners();
    replaying_ = true;
    ball(s.ballIdx)->Strike(P[0], P[1], P[2], Q[0], Q[1], Q[2], kit::Vector3D(R[0], R[1], R[2]), error, power,
                            false);
    replaying_ = false;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Racks
// ---------------------------------------------------------------------------------------------

void Console::ReRack(bool bTurn1P, std::int32_t seed, std::int32_t gameType) {
    nRand = std::make_unique<CRandom>(seed);
    // The patterns are drawn before the jitter position is set; the jitter is read while
    // the balls are placed, one value per object ball in position order.
    switch (gameType) {
    case 0: RandomizePack8Ball(seed >= 10); break;
    case 1: RandomizePack9Ball(); break;
    case 2: RandomizePack6Ball(); break;
    case 3: RandomizePack15Ball(); break;
    default: break;
    }
    rIdx = seed;
    AddBallEventListeners();
    JustReRackedCounter = 20;
    // The rules start the rack before its balls are placed: they read none of them.
    const int rulesType = host_->RulesReRack(gameType, bTurn1P);
    switch (rulesType) {
    case 0: RackUp8Ball(); break;
    case 1: RackUp9Ball(); break;
    case 2: RackUp6Ball(); break;
    case 3: RackUp8Ball(); break;
    default: break;
    }
    if (view_) view_->Reracked();
}

void Console::RandomizePack8Ball(bool layout) {
    rack_arr = layout ? kRack8True : kRack8False;
    rack.fill(-1);
    if (!nRand) nRand = std::make_unique<CRandom>(0);
    std::int32_t attempts = 0;
    for (int p = 0; p < 15; ++p) {
        while (attempts < kBudget8And9) {
            ++attempts;
            // Every draw costs one number of the generator, kept or not.
            const std::int32_t c = nRand->nextInt() & 7;
            if (c == 7) continue;
            std::int32_t candidate = 8;
            if (rack_arr[p] == 1) candidate = c + 1;
            else if (rack_arr[p] == 2) candidate = c + 9;
            bool taken = false;
            for (std::int32_t v : rack) taken = taken || v == candidate;
            if (!taken) {
                rack[p] = candidate;
                break;
            }
        }
    }
}

namespace {

// Fills the free positions in order with candidates from `draw`, each taken when none of
// the first `span` positions holds it yet, all positions sharing one attempt budget.
template <class Draw>
void fillRack(std::array<std::int32_t, 15>& rack, const int* positions, int count, int span, std::int32_t budget,
              Draw draw) {
    std::int32_t attempts = 0;
    for (int k = 0; k < count; ++k) {
        const int p = positions[k];
        while (attempts < budget) {
            ++attempts;
            const std::int32_t candidate = draw();
            bool taken = false;
            for (int q = 0; q < span; ++q) taken = taken || rack[q] == candidate;
            if (!taken) {
                rack[p] = candidate;
                break;
            }
        }
    }
}

} // namespace

void Console::RandomizePack9Ball() {
    rack.fill(-1);
    if (!nRand) nRand = std::make_unique<CRandom>(0);
    rack[0] = 1;
    rack[4] = 9;
    static constexpr int kPositions[] = {1, 2, 3, 5, 6, 7, 8};
    fillRack(rack, kPositions, 7, 9, kBudget8And9, [this] { return (nRand->nextInt() & 7) + 1; });
}

void Console::RandomizePack6Ball() {
    rack.fill(-1);
    if (!nRand) nRand = std::make_unique<CRandom>(0);
    rack[0] = 1;
    rack[4] = 6;
    static constexpr int kPositions[] = {1, 2, 3, 5};
    fillRack(rack, kPositions, 4, 6, kBudget6And15, [this] { return nRand->nextInt() % 6 + 1; });
}

void Console::RandomizePack15Ball() {
    rack.fill(-1);
    if (!nRand) nRand = std::make_unique<CRandom>(0);
    rack[0] = 1;
    rack[4] = 15;
    static constexpr int kPositions[] = {1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    fillRack(rack, kPositions, 13, 15, kBudget6And15, [this] { return nRand->nextInt() % 15 + 1; });
}

double Console::GetRandFromLut() {
    rIdx = wrapAdd(rIdx, 1);
    if (rIdx >= 20) rIdx -= 20;
    if (rIdx >= 0 && rIdx <= 19) return rand_lut[static_cast<std::size_t>(rIdx)] * 0.0001;
    return 0;
}

void Console::RemoveBalls() {
    KIT_TRACE("Console", "RemoveBalls", "Console - RemoveBalls");
    for (int i = 1; i <= 15; ++i)
        if (Ball* b = ball(i)) b->PotBall();
}

void Console::placeRack(const double* rowX, const int* rowSizes, int rows) {
    const double R = BALL_RADIUS;
    for (int r = 0; r < rows; ++r) {
        const int n = rowSizes[r];
        for (int j = 0; j < n; ++j) {
            const double x = rowX[r];
            const double y = 710 - (n - 1) * R + 2 * j * R;
            const double jitter = GetRandFromLut();
            const std::int32_t pos = ball_count - 1;
            const std::int32_t number = pos >= 0 && pos < 15 ? rack[static_cast<std::size_t>(pos)] : -1;
            Ball* b = ball(number);
            if (b == nullptr) {
                // A position the draw left empty: there is no ball to stand on it.
                KIT_TRACE("Console", "RackUp", "rack position " + std::to_string(pos) + " has no ball");
            } else {
                b->Init(x, y, 0, number, Ball::Flg_BALL_ACTIVE, 0, jitter);
            }
            ball_count = wrapAdd(ball_count, 1);
        }
    }
}

namespace {

void placeCueBallForRack(Console& c) {
    if (Ball* cue = c.ball(0)) cue->Init(1961, 617, 0, 0, Ball::Flg_BALL_ACTIVE);
}

} // namespace

void Console::RackUp8Ball() {
    const double R = BALL_RADIUS;
    for (int i = 0; i <= 15; ++i)
        if (Ball* b = ball(i)) b->ResetBallsNoTex(0);
    RemoveBalls();
    ball_count = 0;
    placeCueBallForRack(*this);
    ball_count = 1;
    const double rowX[] = {695, 695 - 1.75 * R, 695 - 3.5 * R, 695 - 5.25 * R, 695 - 7 * R};
    const int rowSizes[] = {1, 2, 3, 4, 5};
    placeRack(rowX, rowSizes, 5);
}

void Console::RackUp9Ball() {
    const double R = BALL_RADIUS;
    for (int i = 0; i <= 9; ++i)
        if (Ball* b = ball(i)) b->ResetBallsNoTex(1);
    RemoveBalls();
    ball_count = 0;
    placeCueBallForRack(*this);
    ball_count = 1;
    const double rowX[] = {695, 695 - 1.8 * R, 695 - 3.6 * R, 695 - 5.4 * R, 695 - 7.2 * R};
    const int rowSizes[] = {1, 2, 3, 2, 1};
    placeRack(rowX, rowSizes, 5);
}

void Console::RackUp6Ball() {
    const double R = BALL_RADIUS;
    for (int i = 0; i <= 6; ++i)
        if (Ball* b = ball(i)) b->ResetBallsNoTex(1);
    RemoveBalls();
    ball_count = 0;
    placeCueBallForRack(*this);
    ball_count = 1;
    const double rowX[] = {695, 695 - 1.8 * R, 695 - 3.6 * R};
    const int rowSizes[] = {1, 2, 3};
    placeRack(rowX, rowSizes, 3);
}

void Console::RackUpTestBalls() {
    for (int i = 0; i <= 15; ++i)
        if (Ball* b = ball(i)) b->ResetBallsNoTex(0);
    RemoveBalls();
    placeCueBallForRack(*this);
    ball_count = 0;
    // 92 = whole(2R) + 30 apart.
    for (int i = 0; i < kMaxBalls; ++i) {
        if (Ball* b = ball(i)) b->Init(80 + 92 * i, 510, 0, i, Ball::Flg_BALL_ACTIVE);
        ++ball_count;
    }
}

bool Console::ColideWithObjectBall(std::int32_t idx) {
    const Ball* k = ball(idx);
    if (k == nullptr) {
        KIT_TRACE("Console", "ColideWithObjectBall", "no ball at index " + std::to_string(idx));
        return false;
    }
    for (std::int32_t i = 0; i < ball_count; ++i) {
        if (i == idx) continue;
        const Ball* b = ball(i);
        if (b && k->OverBall(*b)) return true;
    }
    return false;
}

bool Console::CueBallColideWithObjectBall() {
    const Ball* cue = ball(0);
    if (cue == nullptr) return false;
    for (std::int32_t i = 1; i < ball_count; ++i) {
        const Ball* b = ball(i);
        if (b && cue->OverBall(*b)) return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Aim error
// ---------------------------------------------------------------------------------------------

void Console::ProcessMouseMove(const FrameInput& given) {
    // The widgets stepped below move the aim; what follows each reads the aim they left.
    FrameInput in = given;
    const AimInput& aim = in.aim;
    if (!aim.myTurn) return;
    if (!aim.gameReady) return;
    if (view_) view_->CloseUpPointerMoved(in);
    if (SimStage != 0 || in.tableIdx == -1 || !bReady) return;
    const int select = aim.cueSelect;
    // Between the two: the close-up reads the cushion error of the last move, and a strike
    // the widgets make carries the aim error of this one.
    if (aim.cueBallSelect != -1 && (select == 1 || select == 2)) CalculateError(aim);
    if (view_) view_->AimPointerMoved(in);
    if (bActiveSim || aim.cueSelect != 1 || aim.cueBallHeld) return;
    TestBall(in, aim.pointerX, aim.pointerY, true, true);
}

namespace {

// The cut angle in degrees between two line angles. Two unit vectors' dot product can
// round to just beyond ±1, where arccos has no value; held to [-1, 1], a straight shot
// gives 0 instead of an error that is not a number (which no strike could carry).
double cutAngle(double angleA, double angleB) {
    kit::Vector3D A(std::cos(angleA * Console::DEG2RAD), std::sin(angleA * Console::DEG2RAD), 0);
    kit::Vector3D B(std::cos(angleB * Console::DEG2RAD), std::sin(angleB * Console::DEG2RAD), 0);
    A.normalize();
    B.normalize();
    double d = dot(A, B);
    if (d > 1) d = 1;
    if (d < -1) d = -1;
    return std::acos(d) * Console::RAD2DEG;
}

} // namespace

void Console::CalculateError(const AimInput& aim) {
    const kit::Vector3D D(aim.cueX, aim.cueY, aim.cueZ);
    const Ball* cue = ball(0);
    cushionErr = cushionError && cue ? cushionError->GetError(cue->m_P, D) : 0;
    if (m_strikeDist == 0) {
        m_cueError = 0;
        return;
    }
    const double d = mag(kit::Vector3D(EndPos.x - StartPos.x, EndPos.y - StartPos.y, 0));
    // Close contacts are harder to judge: c is 0.7 from 800 units on and grows to about
    // 8.2 at touching distance.
    const double c = d < 800 ? std::pow(6 - minOf(6, d / 800 * 6), 4) * 0.008 + 0.7 : 0.7;
    const double h = d < 100 ? std::pow((100 - d) / 200, 2) : 0;
    const double t = cutAngle(_fObjectBallLineAngle, _fSightLineAngle);
    const double e = d < 800 ? 1.8 : (d < 1400 ? 1.7 : 1.6);
    const double w = std::pow(t + 1, e) * 0.00023 * c * (1 + h);
    const double p = aim.powerPercent * 0.1;
    const double extra = p > 3.5 ? std::pow(p - 3.5, 2) * 0.0013 : 0;
    m_cueError = (w + extra + cushionErr * 0.2 + 0.06 + h) * 1.4;
}

// ---------------------------------------------------------------------------------------------
// Shot prediction
// ---------------------------------------------------------------------------------------------

std::int32_t Console::ObjectBallLineColour(std::int32_t n, bool ownColours) {
    if (ownColours) {
        switch (n) {
        case 0: return 0xFFFFFF;
        case 1: case 9: return 0xFEED2F;
        case 2: case 10: return 0x0B2597;
        case 3: case 11: return 0xD20F0F;
        case 4: case 12: return 0xFC63AF;
        case 5: case 13: return 0xD99003;
        case 6: case 14: return 0x1A4F03;
        case 7: case 15: return 0x57310A;
        case 8: return 0x0C0C0C;
        default: return 0xFFFFFF;
        }
    }
    if (n == 0) return 0xFFFFFF;
    if (n >= 1 && n <= 7) return 0xFEED2F;
    if (n == 8) return 0x0C0C0C;
    if (n >= 9 && n <= 15) return 0xD20F0F;
    return 0xFFFFFF;
}

void Console::takeTestBallState(const Ball& from, std::int32_t idx) {
    Ball& t = *m_testBall;
    t.MyApp = this;
    t.m_flags = from.m_flags;
    t.m_colour = from.m_colour;
    t.m_idx = idx;
    t.m_ghost = from.m_ghost;
    t.m_hitOtherBall = from.m_hitOtherBall;
    copy(t.m_P, from.m_P);
    copy(t.m_POld, from.m_POld);
    copy(t.m_V, from.m_V);
    copy(t.m_VOld, from.m_VOld);
    copy(t.m_W, from.m_W);
    t.m_cyc = 0;
}

void Console::TestBall(const FrameInput& in, double x, double y, bool force, bool screenPoint) {
    const AimInput& aim = in.aim;
    if (x == oldmousex && y == oldmousey && !force) {
        KIT_TRACE("Console", "TestBall", "duplicate!!!");
        return;
    }
    oldmousex = x;
    oldmousey = y;
    const int gameType = in.tableIdx != -1 ? in.gameType : 0;
    if (!m_bTestBallFinished) return;
    const std::int32_t k = aim.cueBallSelect;
    bActiveTestBall = false;
    if (k == -1) return;
    if (!force && aim.cueSelect != 1) return;
    const Ball* addressed = k < ball_count ? ball(k) : nullptr;
    if (addressed == nullptr || !m_testBall) {
        KIT_TRACE("Console", "TestBall", "no ball to address at index " + std::to_string(k));
        return;
    }
    takeTestBallState(*addressed, k);
    prediction = {};
    HitCushionBallsInit();
    copy(p1, addressed->m_P);
    if (screenPoint)
        set(p2, (x - aim.originX) * config().space.ScreenToVPTableWidth,
            (y - aim.originY) * config().space.ScreenToVPTableHeight, 0);
    // The shot runs from the aim point through the ball and beyond.
    sub(t_Vector3D, p2, p1);
    sub(p2, p1, t_Vector3D);
    zero(t_Vector3D);
    Ball& tb = *m_testBall;
    tb.Strike(p2.x, p2.y, p2.z, p1.x, p1.y, p1.z, t_Vector3D, 0, 100, true);
    m_bTestBallFinished = false;
    m_TestBallCollideObjColour = 0;
    copy(StartPos, tb.m_P);
    copy(EndPos, tb.m_P);
    copy(m_TestBallCollideVA, tb.m_V);

    bool contact = false;
    for (int step = 1; step <= 385; ++step) {
        if (!tb.Process(true)) break;
        bActiveTestBall = true;
        for (std::int32_t j = 0; j < ball_count; ++j) {
            if (j == k) continue;
            Ball* bj = ball(j);
            if (bj && tb.CollideWithBall(*bj, true, j)) {
                m_bTestBallFinished = true;
                copy(EndPos, tb.m_P);
                m_collidedWithBallIdx = j;
                contact = true;
                break;
            }
        }
        if (contact) break;
        prediction.ghost = Prediction::Show::Hidden;
    }

    if (!contact) {
        prediction.line = Prediction::Show::Hidden;
        m_strikeDist = 0;
        zero(m_TestBallCollideVB);
        m_bTestBallFinished = true;
        if (view_) view_->ShowPrediction(prediction);
        return;
    }

    sub(Dist, EndPos, StartPos);
    m_strikeDist = mag(Dist);
    scaled(vec, tb.m_V, 10);
    copy(nvec, tb.m_V);
    nvec.normalize();

    const bool legal = m_collidedWithBallIdx < 0 || m_collidedWithBallIdx >= static_cast<std::int32_t>(aim.legalTarget.size()) ||
                       aim.legalTarget[static_cast<std::size_t>(m_collidedWithBallIdx)];
    if (legal != bGhostBallLegal) {
        bGhostBallLegal = legal;
        prediction.ghostLegal = legal;
    }
    // The marker's centre stands 60 units back from the object ball's centre along its
    // path: where the cue ball's centre is at contact.
    const double W = config().space.VPToScreenTableWidth;
    const double H = config().space.VPToScreenTableHeight;
    prediction.ghost = Prediction::Show::Shown;
    prediction.ghostX = EndPos.x * W - nvec.x * W * 60;
    prediction.ghostY = EndPos.y * H - nvec.y * H * 60;

    _fObjectBallLineAngle = lineAngle(vec.x, vec.y);
    set(dist, EndPos.x - StartPos.x, EndPos.y - StartPos.y, 0);
    _fSightLineAngle = lineAngle(dist.x, dist.y);
    CalculateError(aim);
    ErrorObjectLineAngle = (mag(dist) / 24 + 5) * m_cueError;
    if (ErrorObjectLineAngle > 50) ErrorObjectLineAngle = 50;
    set(t_Vector3D, EndPos.x * W, EndPos.y * H, 0);
    const Ball* touched = ball(m_collidedWithBallIdx);
    const bool ownColours = (config().view3D && config().graphicsTextures) || gameType == 1;
    const std::int32_t colour = ObjectBallLineColour(touched ? touched->m_colour : -1, ownColours);
    if (k == 0) {
        prediction.line = Prediction::Show::Shown;
        prediction.lineX = t_Vector3D.x;
        prediction.lineY = t_Vector3D.y;
        prediction.lineAngle = _fObjectBallLineAngle;
        prediction.lineColour = colour;
        prediction.lineCone = ErrorObjectLineAngle;
    }
    if (view_) view_->ShowPrediction(prediction);
}

double Console::GetObjectBallExitAngle(const CVector& aim, const CVector& at, std::int32_t struck, std::int32_t target,
                                       double error) {
    // Made of the very sums of the line angle, so a caller may compare it with the drawn line's.
    const double noContact = 999 * RAD2DEG;
    const Ball* from = struck >= 0 && struck < ball_count ? ball(struck) : nullptr;
    if (from == nullptr || !m_testBall) {
        KIT_TRACE("Console", "GetObjectBallExitAngle", "no ball to strike at index " + std::to_string(struck));
        return noContact;
    }
    takeTestBallState(*from, struck);
    HitCushionBallsInit();
    Ball& tb = *m_testBall;
    tb.Strike(aim.x, aim.y, aim.z, at.x, at.y, at.z, t_Vector3D, error, 100, true);
    Ball* other = target >= 0 && target < ball_count ? ball(target) : nullptr;
    bool hit = false;
    for (int step = 1; step <= 385 && !hit; ++step) {
        if (!tb.Process(true)) break;
        bActiveTestBall = true;
        if (other && tb.CollideWithBall(*other, true, target)) {
            copy(EndPos, tb.m_P);
            hit = true;
        }
    }
    kit::Vector3D v;
    scaled(v, tb.m_V, 10);
    double a = hit ? std::atan(v.y / v.x) : 999;
    if (v.x > 0) a -= std::numbers::pi;
    return a * RAD2DEG;
}
