// Ball: construction and placement; the motion step; cushion contact; ball-to-ball contact;
// pocket capture; the strike; drawing.
#include "Ball.h"

#include "Console.h"
#include "ObstacleCourse.h"
#include "PocketCtrl.h"
#include "SimMath.h"
#include "SimView.h"
#include "kit/Trace.h"

#include <cmath>

using namespace simmath;

namespace {

// The centre moves 16/11 of the velocity per step.
constexpr double kStepScale = 1.4545454545454546;
// A ball whose centre lies inside this rectangle is far from every cushion and pocket.
constexpr double kInnerEdge = 155;
// Leaving this area takes a ball off the table.
constexpr double kOutLow = 93;
constexpr double kOutMargin = 124;

bool insideInnerRect(const kit::Vector3D& p, const TableSpace& t) {
    return p.x >= kInnerEdge && p.x <= t.VPTableWidth && p.y >= kInnerEdge && p.y <= t.VPTableHeight;
}

// Contact sounds grow with the speed: 0.1 to 0.4.
double impactVolume(double speed) { return 0.3 * minOf(5, speed) / 5 + 0.1; }

} // namespace

// ---------------------------------------------------------------------------------------------
// Construction and placement
// ---------------------------------------------------------------------------------------------

Ball::Ball(Console* owner, double x, double y, double z, std::int32_t colour, std::int32_t idx)
    : MyApp(owner) {
    bmpName = PictureFor(0, colour);
    m_idx = idx;
    m_colour = colour;
    m_flags = Flg_BALL_ACTIVE;
    m_hitOtherBall = -1;
    set(m_PUndo, x, y, 0);
    set(m_PSpot, x, y, 0);
    set(m_POld, x, y, 0);
    set(m_P, x, y, z);
    if (MyApp->config().view3D) Init3D();
}

void Ball::Init(double x, double y, double z, std::int32_t colour, std::int32_t flags,
                std::int32_t hitCushion, double offset, std::int32_t pocketIdx) {
    setSprAlpha(1.0);
    if (TestFlag(flags, Flg_BALL_ACTIVE)) {
        showPicture();
        if (MyApp->config().view3D) m_b3DBallVisible = true;
    }
    if (MyApp->config().view3D) alpha3D = 1.0;
    m_colour = colour;
    m_flags = flags;
    m_hitOtherBall = -1;
    m_hitCushion = hitCushion;
    m_bHitCushionBeforeBall = false;
    PlayedBallAroundPocketSFX = false;
    const double px = x + offset, py = y + offset;
    set(m_PUndo, px, py, 0);
    set(m_PSpot, px, py, 0);
    set(m_POld, px, py, 0);
    set(m_P, px, py, 0);
    zero(m_V);
    zero(m_VOld);
    zero(m_W);
    m_wnroll = 0;
    m_WDelay = 0;
    m_wSide = 0;
    m_FadeOut = 200;
    m_InsidePocketStatus = 0;
    m_InsidePocketIdx = pocketIdx;
    m_bMouseOver = false;
    m_justHitAnotherBall = 0;
    m_justHitCushion = 0;
    set(m_P, px, py, z);
    zero(m_V);
    bForceDraw = true;
    AdjustOrientation();
    if (SimView* view = MyApp->ballView()) view->BallPlaced(*this);
}

void Ball::setSprAlpha(double a) {
    // Display alphas are clamped on every write.
    sprAlpha = a < 0 ? 0 : (a > 1 ? 1 : a);
}

void Ball::showPicture() {
    if (!MyApp->config().view3D) {
        sprVisible = true;
        return;
    }
    sprVisible = m_colour == 0;
    if (sprVisible && sprAlpha > kPointerCatcherAlpha) setSprAlpha(kPointerCatcherAlpha);
}

bool Ball::view3DReady() const {
    const SimView* view = MyApp->ballView();
    return MyApp->config().view3D && view != nullptr && view->Render3DReady();
}

// ---------------------------------------------------------------------------------------------
// The motion step
// ---------------------------------------------------------------------------------------------

bool Ball::Process(bool test) {
    select_counter += 0.1;
    return ProcessBalls(test);
}

bool Ball::ProcessBalls(bool test) {
    if (test) {
        addTo(m_P, m_V);
        return !CheckOutOfBounds(true);
    }
    if ((m_flags & Flg_BALL_ACTIVE) == 0) {
        m_cyc = 0;
        return false;
    }
    // A resting ball found off the table is taken off it; the step goes on regardless.
    const bool resting = Motionless();
    if (resting) CheckOutOfBounds(false);
    m_cyc = wrapAdd(m_cyc, 1);
    if (m_ghost != 0) m_ghost = wrapAdd(m_ghost, -1);
    // No stop at zero: a side spin below one step's worth alternates around zero, which the
    // rest test tolerates.
    if (m_wSide != 0) {
        if (m_wSide > 0)
            m_wSide -= BALL_SIDESPINFRICT;
        else
            m_wSide += BALL_SIDESPINFRICT;
    }
    // Asked again, a ball just found at rest (and so zeroed) is found at rest again, with
    // nothing else to change but the call count; every other ball is asked in full.
    bool still;
    if (resting) {
        cc = wrapAdd(cc, 1);
        still = true;
    } else {
        still = Motionless();
    }
    // A ball found at rest is at rest wherever it lies, on a pocket's lip inside its pull
    // too: too slow for the rest test, the pull could never move it again, and the shot would
    // never end. A ball the pocket has captured is never found at rest.
    if (still) {
        m_flags = SetFlag(m_flags, Flg_BALL_MOTIONLESS);
        copy(m_POld, m_P);
        copy(m_VOld, m_V);
        m_cyc = 0;
        return false;
    }
    m_flags = ClearFlag(m_flags, Flg_BALL_MOTIONLESS);
    if (m_justHitAnotherBall > 0) --m_justHitAnotherBall;
    if (m_justHitCushion > 0) --m_justHitCushion;
    RollingSpin();
    copy(m_POld, m_P);
    copy(m_VOld, m_V);
    SlippingFriction();
    RollingFriction();

    kit::Vector3D step;
    scaled(step, m_V, kStepScale);
    addTo(m_P, step);

    if (CushionDetect()) {
        // A ball already dropping into a pocket that meets a jaw keeps far less.
        const double u = m_InsidePocketStatus != 0 ? 0.32000000000000006 : BALL_CUSHIONFACTOR;
        CVector normal(m_obstacleData_normal.x, m_obstacleData_normal.y, m_obstacleData_normal.z);
        const double d = dot(m_V, normal);
        kit::Vector3D Vc;
        scaled(Vc, normal, -d);
        scale(Vc, 2);
        addTo(m_V, Vc);
        kit::Vector3D VN, VT;
        scaled(VN, normal, dot(m_V, normal));
        sub(VT, m_V, VN);
        scale(VN, u);
        set(m_V, VN.x + VT.x, VN.y + VT.y, VN.z + VT.z);
        scale(m_V, u);
        // Before the shot's first ball contact a cushion counts as "cushion first"; after
        // it, each contact is one more for the rules.
        if (MyApp->m_dominoHit1st == -1)
            m_bHitCushionBeforeBall = true;
        else
            m_hitCushion = wrapAdd(m_hitCushion, 1);
        m_flags = SetFlag(m_flags, Flg_BALL_HITCUSHION);
        ApplySideSpin(m_obstacleData_normal, 1.1);
        MyApp->Report({SimEvent::Kind::Cushion, m_idx, -1, false, true, BallSfx::CueStrike, impactVolume(mag(m_V))});
    }

    const double speed2 = mag2(m_V);
    if (speed2 > 100) {
        const double len = std::sqrt(speed2);
        m_V.x = m_V.x * 10 / len;
        m_V.y = m_V.y * 10 / len;
        m_V.z = m_V.z * 10 / len;
    }
    if (m_InsidePocketStatus != 0 && m_FadeOut != 0) m_FadeOut = wrapAdd(m_FadeOut, -1);
    if (m_InsidePocketStatus == 1) {
        MyApp->Report(
            {SimEvent::Kind::Pot, m_idx, m_InsidePocketIdx, false, true, BallSfx::Ball2Pocket, impactVolume(mag(m_V))});
        m_InsidePocketStatus = 2;
        m_V.x *= 0.3;
        m_V.y *= 0.3;
    }
    m_flags = ClearFlag(m_flags, Flg_BALL_HITBALL);
    m_flags = ClearFlag(m_flags, Flg_BALL_HITCUSHION);
    return true;
}

bool Ball::Motionless() {
    if (m_InsidePocketStatus != 0) return false;
    cc = wrapAdd(cc, 1);
    const bool moving = mag2(m_V) > 2.5e-5;
    // Once the whole table was still at the start of the frame, a still ball drops its
    // leftover spin at once instead of wearing it off.
    if (MyApp->_bMotionLessBalls && !moving) {
        zero(m_W);
        m_wSide = 0;
    }
    if (moving || mag2(m_W) > 4e-4) return false;
    if (TestFlag(m_flags, Flg_BALL_PUREROLL)) m_flags = ClearFlag(m_flags, Flg_BALL_PUREROLL);
    if (std::fabs(m_wSide) > 0.1 || m_wnroll > 0) return false;
    zero(m_V);
    zero(m_VOld);
    zero(m_W);
    m_flags = ClearFlag(m_flags, Flg_BALL_HITBALL);
    m_flags = ClearFlag(m_flags, Flg_BALL_HITCUSHION);
    m_wnroll = 0;
    m_wSide = 0;
    m_WDelay = 0;
    m_justHitAnotherBall = 0;
    m_justHitCushion = 0;
    return true;
}

void Ball::RollingSpin() {
    if (TestFlag(m_flags, Flg_BALL_PUREROLL) && m_wnroll < 10) {
        m_wnroll += BALL_NATURALROLLFORCE;
        if (m_wnroll > 10) m_wnroll = 10;
    }
    // After a contact, the velocity lost from the old direction turns into spin in
    // proportion to the natural roll built up: follow and draw.
    if (TestFlag(m_flags, Flg_BALL_HITBALL) || TestFlag(m_flags, Flg_BALL_HITCUSHION)) {
        kit::Vector3D VOldUnit(m_VOld.x, m_VOld.y, m_VOld.z);
        VOldUnit.normalize();
        kit::Vector3D VInOldDir;
        scaled(VInOldDir, VOldUnit, dot(m_V, VOldUnit));
        kit::Vector3D V;
        sub(V, m_VOld, VInOldDir);
        scale(V, BALL_ROLLSPINCOLLISIONFACTOR);
        scale(V, m_wnroll / 10);
        addTo(m_W, V);
        m_flags = ClearFlag(m_flags, Flg_BALL_PUREROLL);
    }
    if (!TestFlag(m_flags, Flg_BALL_PUREROLL)) m_wnroll = 0;
}

bool Ball::SlippingFriction() {
    if (mag2(m_W) != 0) {
        if (mag(m_W) > BALL_SLIPPINGFRICT_W) {
            kit::Vector3D Wu(m_W.x, m_W.y, m_W.z);
            Wu.normalize();
            m_WDelay = m_WDelay > 0 ? m_WDelay - 1 : 0;
            kit::Vector3D FF;
            if (m_WDelay == 0) {
                scaled(FF, Wu, BALL_SLIPPINGFRICT_V);
                addTo(m_V, FF);
            }
            scaled(FF, Wu, BALL_SLIPPINGFRICT_W);
            if (m_WDelay != 0) scale(FF, 0.5);
            subFrom(m_W, FF);
            return true;
        }
        zero(m_W);
    }
    if (mag2(m_V) != 0) m_flags = SetFlag(m_flags, Flg_BALL_PUREROLL);
    return false;
}

bool Ball::RollingFriction() {
    if (mag2(m_V) == 0) return false;
    kit::Vector3D Fr(m_V.x, m_V.y, m_V.z);
    Fr.normalize();
    scale(Fr, BALL_ROLLINGFACTOR);
    kit::Vector3D newV;
    sub(newV, m_V, Fr);
    // The friction step would turn the ball round: it stops instead. The right-hand side
    // is never positive, so a positive dot product settles the test without the lengths.
    const double along = dot(m_V, newV);
    if (!(along > 0) && along == -(mag(m_V) * mag(newV))) {
        zero(m_V);
        return false;
    }
    copy(m_V, newV);
    return true;
}

bool Ball::SideSpinFriction() {
    if (m_wSide == 0) return false;
    if (m_wSide > 0)
        m_wSide -= BALL_SIDESPINFRICT;
    else
        m_wSide += BALL_SIDESPINFRICT;
    return true;
}

bool Ball::CheckOutOfBounds(bool testOnly) {
    const TableSpace& t = MyApp->config().space;
    const bool out = m_P.x < kOutLow || m_P.x > t.VPTableWidth + kOutMargin || m_P.y < kOutLow ||
                     m_P.y > t.VPTableHeight + kOutMargin;
    if (testOnly) return out;
    if (!out) return false;
    // Past the bounds beside a middle pocket lies the deep end of its mouth: a ball that
    // stops there hangs on the lip and stays in play. Only a centre off the boundary is off
    // the table.
    if (const ObstacleCourse* course = MyApp->m_ObstacleCourse.get(); course && course->Holds(m_P.x, m_P.y))
        return false;
    RemoveBall();
    if (MyApp->bNothingPotted) {
        m_flags = SetFlag(m_flags, Flg_BALL_POTTED_FIRST);
        MyApp->bNothingPotted = false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Cushion contact
// ---------------------------------------------------------------------------------------------

bool Ball::CushionDetect() {
    if (insideInnerRect(m_P, MyApp->config().space)) return false;
    ObstacleCourse* course = MyApp->m_ObstacleCourse.get();
    if (course == nullptr) return false;
    const kit::Vector3D intercept_vec(m_P.x - m_POld.x, m_P.y - m_POld.y, m_P.z - m_POld.z);
    const kit::Vector3D intercept_pos(m_POld.x, m_POld.y, m_POld.z);
    if (!course->Detect(intercept_pos, intercept_vec, 31.0)) return false;
    set(m_obstacleData_hitpos, course->m_obstacleData_hitpos.x, course->m_obstacleData_hitpos.y, 0);
    set(m_obstacleData_normal, course->m_obstacleData_normal.x, course->m_obstacleData_normal.y, 0);
    // A hair on the playing side of the line, so the next move away is not caught again.
    set(m_P, m_obstacleData_hitpos.x + 0.001 * m_obstacleData_normal.x,
        m_obstacleData_hitpos.y + 0.001 * m_obstacleData_normal.y,
        m_obstacleData_hitpos.z + 0.001 * m_obstacleData_normal.z);
    return true;
}

double Ball::ApplySideSpin(CVector& n, double k) {
    n.normalize();
    n.z = 0;
    kit::Vector3D F;
    scaled(F, n, dot(m_V, n));
    // The strength of the impact along the normal, full at a normal speed of 10.
    const double c = minOf(1, mag(F) / 10);
    CVector up(0, 0, 1);
    CVector Txy = n.Cross(up);
    Txy.z = 0;
    const double e = k * m_wSide * c;
    kit::Vector3D Fwside(Txy.x, Txy.y, Txy.z);
    Fwside.normalize();
    scale(Fwside, e);
    addTo(m_V, Fwside);
    m_wSide = (1 - c * BALL_LOSTSIDEFROMIMPACT * k) * m_wSide;
    Fwside = kit::Vector3D(Txy.x, Txy.y, Txy.z);
    Fwside.normalize();
    // The new sideways speed gives side spin back.
    m_wSide = dot(m_V, Fwside) * k * BALL_SIDEFROMIMPACT * c + m_wSide;
    if (m_wSide > 11) m_wSide = 11;
    return m_wSide;
}

bool Ball::CushionProximity() const { return !insideInnerRect(m_P, MyApp->config().space); }

bool Ball::Proximity(double x, double y, double, double radius) const {
    if ((m_flags & Flg_BALL_ACTIVE) == 0) return false;
    const double dx = m_P.x - x, dy = m_P.y - y;
    return dx * dx + dy * dy < radius * radius;
}

// ---------------------------------------------------------------------------------------------
// Ball-to-ball contact
// ---------------------------------------------------------------------------------------------

bool Ball::CollideWithBall(Ball& other, bool test, std::int32_t, bool markHit, bool) {
    if ((m_flags & Flg_BALL_ACTIVE) == 0 || (other.m_flags & Flg_BALL_ACTIVE) == 0) return false;
    if (m_ghost != 0 || other.m_ghost != 0) return false;
    kit::Vector3D P;
    sub(P, m_P, other.m_P);
    if (mag2(P) >= 3844) return false;

    copy(other.m_POld, other.m_P);
    // Back both balls off along their own paths until the centres lie within 62 ± 0.1%.
    for (int pass = 0; pass < 300; ++pass) {
        sub(P, m_P, other.m_P);
        const double m2 = mag2(P);
        if (3836.315844 < m2 && m2 < 3851.691844) break;
        kit::Vector3D Vb;
        scaled(Vb, m_V, 0.01);
        copy(m_POld, m_P);
        subFrom(m_P, Vb);
        scaled(Vb, other.m_V, 0.01);
        subFrom(other.m_P, Vb);
    }
    // A ball struck again soon after its last contact loses less of its new speed.
    const double a = g_bBallJustHitEnergy ? other.m_justHitAnotherBall / 180.0 : 0;
    m_justHitAnotherBall = 20;
    other.m_justHitAnotherBall = 20;

    kit::Vector3D V, Vn, Vt;
    if (test) {
        copy(m_VOld, m_V);
        copy(MyApp->m_TestBallCollideVA, m_V);
        sub(V, m_V, other.m_V);
        sub(P, other.m_P, m_P);
        P.normalize();
        scaled(m_V, P, std::fabs(dot(V, P)));
        scale(m_V, BALL_ENERGYFACTOR);
        scaled(Vn, P, std::fabs(dot(m_V, P)));
        sub(Vt, m_V, Vn);
        scale(Vt, BALL_ENERGYFACTOR_T);
        scaled(m_V, Vn, BALL_ENERGYFACTOR_N);
        addTo(m_V, Vt);
        // The prediction ball becomes the struck ball, leaving along the line of centres.
        copy(m_P, other.m_P);
        m_colour = other.m_colour;
        MyApp->m_TestBallCollideObjColour = other.m_colour;
        copy(MyApp->m_TestBallCollideObjPos, other.m_P);
        copy(MyApp->m_TestBallCollideVB, m_V);
        return true;
    }

    kit::Vector3D SaveV(other.m_V.x, other.m_V.y, other.m_V.z);
    sub(V, m_V, other.m_V);
    sub(P, other.m_P, m_P);
    P.normalize();
    const double closing = dot(V, P);
    scaled(V, P, closing);
    scale(V, BALL_ENERGYFACTOR);
    addTo(other.m_V, V);
    scaled(Vn, P, dot(other.m_V, P));
    sub(Vt, other.m_V, Vn);
    const double D = 0.93 + 0.06999999999999995 * a;
    scale(Vt, D);
    copy(other.m_V, Vn);
    scale(other.m_V, D);
    addTo(other.m_V, Vt);

    sub(V, SaveV, m_V);
    sub(P, m_P, other.m_P);
    P.normalize();
    const double o = dot(V, P);
    scaled(V, P, o);
    scale(V, BALL_ENERGYFACTOR);
    addTo(m_V, V);
    scaled(Vn, P, dot(m_V, P));
    sub(Vt, m_V, Vn);
    scale(Vt, BALL_ENERGYFACTOR_T);
    copy(m_V, Vn);
    scale(m_V, BALL_ENERGYFACTOR_N);
    addTo(m_V, Vt);

    m_ghost = 1;
    other.m_ghost = 1;

    const double s = dot(V, P);
    kit::Vector3D SfxAmp;
    scaled(SfxAmp, P, s + 0.5);
    scale(SfxAmp, 0.93);
    const double volume = minOf(5, mag(SfxAmp)) / 5 + 0.3;

    // Apart about the midpoint, 62.2 between the centres: just outside contact.
    kit::Vector3D mid(m_P.x + other.m_P.x, m_P.y + other.m_P.y, m_P.z + other.m_P.z);
    scale(mid, 0.5);
    sub(V, m_P, other.m_P);
    V.normalize();
    if (mag(V) == 0) V.x = 1.0;
    scale(V, 31.1);
    const kit::Vector3D before(m_P.x, m_P.y, m_P.z), otherBefore(other.m_P.x, other.m_P.y, other.m_P.z);
    set(m_P, mid.x + V.x, mid.y + V.y, mid.z + V.z);
    set(other.m_P, mid.x - V.x, mid.y - V.y, mid.z - V.z);
    // Centres that nearly coincided are pushed apart in any direction, a radius each: never
    // across a cushion line, beyond which no cushion test meets the ball again.
    if (const ObstacleCourse* course = MyApp->m_ObstacleCourse.get();
        course && course->KeepPushedPairOffLines(m_P, before, other.m_P, otherBefore, BALL_RADIUS))
        KIT_TRACE("Ball", "CollideWithBall",
                  "balls " + std::to_string(m_idx) + " and " + std::to_string(other.m_idx) +
                      " pushed across a cushion line: moved back onto the cloth");

    const double w = m_wSide;
    CVector Vsur_nor(m_P.x - other.m_P.x, m_P.y - other.m_P.y, m_P.z - other.m_P.z);
    ApplySideSpin(Vsur_nor, 1.0);
    other.m_wSide -= w * BALL_SIDETRANSFERFACTOR;
    other.ApplySideSpin(Vsur_nor, 1.0);

    if (markHit) {
        m_flags = SetFlag(m_flags, Flg_BALL_HITBALL);
        other.m_flags = SetFlag(other.m_flags, Flg_BALL_HITBALL);
        if (MyApp->m_dominoHit1st == -1) MyApp->m_dominoHit1st = other.m_colour;
    }
    // A burst of contacts plays at most four clicks, then about one every 20 frames.
    const bool click = MyApp->playRateSFX < 80;
    MyApp->Report({SimEvent::Kind::Contact, m_idx, other.m_idx, false, click, BallSfx::Ball2Ball, volume});
    if (click) MyApp->playRateSFX = wrapAdd(MyApp->playRateSFX, 20);
    return true;
}

bool Ball::OverBall(const Ball& other) const {
    if ((m_flags & Flg_BALL_ACTIVE) == 0 || (other.m_flags & Flg_BALL_ACTIVE) == 0) return false;
    if (m_ghost != 0 || other.m_ghost != 0) return false;
    kit::Vector3D P;
    sub(P, m_P, other.m_P);
    return mag2(P) < 3844;
}

// ---------------------------------------------------------------------------------------------
// Pocket capture
// ---------------------------------------------------------------------------------------------

void Ball::CollideWithPocketsUK(bool skip) {
    if (skip || (m_flags & Flg_BALL_ACTIVE) == 0) return;
    if (!m_bInsidePocketSuction && insideInnerRect(m_P, MyApp->config().space)) return;
    const PocketCtrl* ctrl = MyApp->m_PocketCtrl.get();
    if (ctrl == nullptr) return;
    if (bfirst) {
        pockets.clear();
        for (int i = 0; i < 6 && i < static_cast<int>(ctrl->m_pocket.size()); ++i) {
            const Pocket& p = ctrl->m_pocket[i];
            pockets.emplace_back(p.m_pos, p.m_radius, p.m_suctionRadius, p.m_suctionFactor);
        }
        bfirst = false;
    }
    const int n = ctrl->total_pockets < static_cast<int>(pockets.size()) ? ctrl->total_pockets
                                                                         : static_cast<int>(pockets.size());
    bool fade = false;
    for (int i = 0; i < n; ++i) {
        const CPocketStructure& pk = pockets[i];
        // From the ball to the pocket's centre.
        const double mx = pk.m_pos.x - m_P.x;
        const double my = pk.m_pos.y - m_P.y;
        const double sR = pk.m_suctionRadius;
        const double sF = pk.m_suctionFactor;
        const double r = pk.m_radius;
        const double d2 = mx * mx + my * my;
        m_bInsidePocketSuction = d2 < sR * sR;
        if (m_InsidePocketStatus != 0) {
            fade = true;
            break;
        }
        if (m_bInsidePocketSuction) {
            kit::Vector3D V(mx, my, 0);
            V.normalize();
            V.x *= sF;
            V.y *= sF;
            if (d2 >= r * r) {
                V.x *= 0.1;
                V.y *= 0.1;
            } else {
                V.x *= 0.05;
                V.y *= 0.05;
            }
            m_V.x += V.x;
            m_V.y += V.y;
            if (d2 < r * r && m_InsidePocketStatus == 0) {
                m_InsidePocketStatus = 1;
                m_InsidePocketIdx = i;
            }
            return;
        }
    }
    if (!fade) return;

    // A captured ball fades while it drops and leaves play once its sphere is gone; with the
    // 3D view that takes 200 steps, without it the first fade step removes it. The sphere
    // shows the fade when the frame draws the ball.
    setSprAlpha(sprAlpha > 0 ? sprAlpha - 0.005 : sprAlpha);
    if (alpha3D > 0) {
        alpha3D -= 0.005;
        return;
    }
    RemoveBall();
    if (MyApp->bNothingPotted) {
        m_flags = SetFlag(m_flags, Flg_BALL_POTTED_FIRST);
        MyApp->bNothingPotted = false;
    }
    if (view3DReady()) KIT_TRACE("Ball", "CollideWithPocketsUK", "CollideWithPocket");
}

void Ball::RemoveBall() {
    m_flags = ClearFlag(m_flags, Flg_BALL_ACTIVE);
    m_flags = SetFlag(m_flags, Flg_BALL_POTTED);
    m_b3DBallVisible = false;
    sprVisible = false;
    // A ball that leaves play at rest is not drawn again, so its sphere and picture go now;
    // a headless table has none, and this happens once per ball, not per sub-step.
    if (SimView* view = MyApp->ballView()) view->BallRemoved(*this);
}

// ---------------------------------------------------------------------------------------------
// The strike
// ---------------------------------------------------------------------------------------------

void Ball::Strike(double aimX, double aimY, double aimZ, double ballX, double ballY, double ballZ,
                  const kit::Vector3D& tip, double err, double power, bool test) {
    MyApp->m_dominoHit1st = -1;
    MyApp->bNothingPotted = true;
    if (!test) MyApp->SimStage = 1;
    CVector C(aimX - ballX, aimY - ballY, aimZ - ballZ);
    if (!test) {
        C = C.RotateXY(err * DEG2RAD);
        C.normalize();
    }
    const double s = (power * 18 - MyApp->CUE_POWER_MAX * MyApp->CUE_POWER_PERCENTAGE_SHIFT) +
                     MyApp->CUE_POWER_MAX * 0.082;
    // A real strike stops the shot clock even when it is too weak to move the ball; only a
    // strike that moves it sounds.
    if (!test) MyApp->Report({SimEvent::Kind::Strike, m_idx, -1, MyApp->Replaying(), s >= 0, BallSfx::CueStrike, 1.0});
    if (s < 0) return;
    double speed = minOf(BALL_MAXSPEED, s * 0.00625);
    if (test) speed = 6.6;
    CVector D(tip.x, tip.y, 0);
    // How far off centre the tip meets the ball: 1 at 0.7 and beyond.
    const double f = minOf(1, mag(D) / 0.7);
    if (!test) speed *= 1 - f * 0.2;
    C.normalize();
    scale(C, speed);
    copy(m_V, C);
    if (test) return;

    scale(m_V, (1 - f / 3) - tip.z * 0.5);
    // Follow for a high tip, draw for a low one; a raised cue adds draw.
    const double h = ((tip.y / 0.65 - tip.z * 0.9) * 1.3) * f;
    scaled(m_W, m_V, h);
    // Swerve: a side offset with a raised cue curves the ball.
    CVector up(0, 0, 1);
    CVector Vt = m_V.Cross(up);
    Vt.normalize();
    const double q = (((tip.z * 1.3) * f) * (tip.x / -0.65)) * 6;
    kit::Vector3D swerve;
    scaled(swerve, Vt, q);
    addTo(m_W, swerve);
    m_WDelay = mag(m_W) * 20;
    if (tip.y > 0) {
        m_wnroll = tip.y / 0.65 * 3 * 10;
        if (m_wnroll > 10) m_wnroll = 10;
        m_flags = SetFlag(m_flags, Flg_BALL_PUREROLL);
    }
    m_wSide = ((((tip.x / 0.65) * 1.3) * (mag(m_V) / 11 + 2)) * 3) * f;
    if (m_wSide > 11) m_wSide = 11;
    // A raised cue drives the ball into the cloth.
    scale(m_V, 1 - (tip.z * tip.z) * (tip.z * tip.z));
}

// ---------------------------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------------------------

void Ball::syncSprite() {
    if (SimView* view = MyApp->ballView()) view->PictureChanged(*this);
}

std::optional<DrawnBall::Kind> Ball::Draw() {
    if (TestFlag(m_flags, Flg_BALL_ACTIVE) && !TestFlag(m_flags, Flg_BALL_POTTED)) {
        // The sphere is the ball now.
        if (view3DReady()) showPicture();
        return DrawnBall::Kind::InPlay;
    }
    if (m_b3DBallVisible) {
        // A sphere still shown for a ball that left play: it leaves play for good, and the
        // view hears of it there.
        RemoveBall();
        return std::nullopt;
    }
    return DrawnBall::Kind::Picture;
}

void Ball::AdjustOrientation() {
    if (view3DReady()) MyApp->ballView()->AdjustSphereOrientation(*this);
}

void Ball::Init3D() {
    SimView* view = MyApp->ballView();
    if (m_colour >= 0 && m_colour <= 15 && view) view->CreateSphere(*this);
    setSprAlpha(kPointerCatcherAlpha);
    alpha3D = 1.0;
    showPicture();
    syncSprite();
}

void Ball::Set2DActive(bool on) {
    if (!MyApp->config().view3D) return;
    if (!on) {
        sprVisible = false;
    } else {
        setSprAlpha(kPointerCatcherAlpha);
        alpha3D = 1.0;
        showPicture();
    }
    syncSprite();
}

void Ball::ShowFlat() {
    sprVisible = true;
    setSprAlpha(1);
    syncSprite();
}

std::string Ball::PictureFor(int mode, std::int32_t colour) {
    const std::string dir = "img/ball_notex/";
    if (mode == 0) {
        if (colour == 0 || colour == 99) return dir + "cueball.png";
        if (colour >= 1 && colour <= 7) return dir + "1ball.png";
        if (colour == 8) return dir + "8ball.png";
        if (colour >= 9) return dir + "3ball.png";
        return "";
    }
    if (mode == 1) {
        if (colour == 0 || colour == 99) return dir + "cueball.png";
        if (colour >= 1 && colour <= 9) return dir + std::to_string(colour) + "ball.png";
        return "";
    }
    return "";
}

void Ball::ResetBallsNoTex(int mode) {
    const std::string name = PictureFor(mode, m_colour);
    if (name.empty() || name == bmpName) return;
    bmpName = name;
    syncSprite();
}

void Ball::AddEventListeners() {
    m_bListening = true;
    // At every rest and re-rack: under the 3D view a resting ball is not drawn again until it
    // moves, so a picture shown here would stay over the sphere, at the place it was last
    // drawn, until the next rest state.
    showPicture();
    syncSprite();
}

void Ball::RemoveEventListeners() {
    m_bListening = false;
    if (MyApp->config().view3D) sprVisible = false;
    syncSprite();
}
