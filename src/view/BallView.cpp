// BallView: the balls' pictures; the sphere hooks' road to the play controller's 3D renderer.
#include "view/BallView.h"

#include "view/ViewContext.h"
#include "view/ViewNeeds.h"
#include "base/DisplayOptions.h"
#include "base/Geometry.h"
#include "sim/SimConfig.h"
#include "kit/Assets.h"
#include "kit/Sound.h"
#include "kit/Sprite.h"
#include "sim/Ball.h"
#include "sim/Console.h"
#include "view/BallSprite.h"
#include "view/display3D/CRender3D.h"
#include "view/display3D/CSphere.h"

namespace {

// The radius the sphere's roll is measured against: the ball's own, in table units.
constexpr double kRollRadius = 31.0;

} // namespace

BallView::BallView(ViewContext& context) : ctx(context) {}

BallView::~BallView() {
    // A play controller that outlives its view must not draw through it any more.
    if (console_) console_->ViewDestroyed();
}

// ---------------------------------------------------------------------------------------------
// The flat pictures
// ---------------------------------------------------------------------------------------------

BallSprite& BallView::sprite(Ball& ball) {
    Picture& slot = sprites_[&ball];
    if (!slot.sprite) {
        slot.sprite = std::make_unique<BallSprite>(ball, *this);
        slot.name = ball.bmpName;
    }
    return *slot.sprite;
}

BallSprite* BallView::spriteOf(const Ball& ball) const {
    auto it = sprites_.find(&ball);
    return it == sprites_.end() ? nullptr : it->second.sprite.get();
}

void BallView::SyncPicture(const Ball& b) {
    if (BallSprite* s = spriteOf(b)) s->Sync();
}

void BallView::PlacePicture(const Ball& b) {
    if (BallSprite* s = spriteOf(b)) s->PlaceAtBall();
}

void BallView::PictureChanged(const Ball& b) {
    auto it = sprites_.find(&b);
    if (it == sprites_.end()) return;
    Picture& p = it->second;
    // Loading a picture costs a look-up in the asset store: only a new name pays it.
    if (p.name != b.bmpName) {
        p.name = b.bmpName;
        p.sprite->PictureChanged();
    }
    p.sprite->SyncListening();
    p.sprite->Sync();
}

void BallView::BallPlaced(const Ball& b) {
    if (b.MyApp->config().view3D) {
        if (Ball::TestFlag(b.m_flags, Ball::Flg_BALL_ACTIVE)) ShowSphere(b.m_idx, true);
        SetSphereAlpha(b.m_idx, 1.0);
    }
    SyncPicture(b);
}

void BallView::DrawBalls(const Console& console, const std::vector<DrawnBall>& drawn) {
    for (const DrawnBall& d : drawn)
        if (const Ball* b = console.ball(d.ball)) DrawBall(*b, d.kind);
}

void BallView::DrawBall(const Ball& b, DrawnBall::Kind kind) {
    if (kind == DrawnBall::Kind::Picture) {
        PictureChanged(b);
        return;
    }
    if (sphereShown(b)) AdjustSphereOrientation(b);
    BallDrawn(b);
}

void BallView::BallDrawn(const Ball& b) {
    if (sphereShown(b)) {
        // The pocket's fade steps with the physics; the sphere shows where it has got to.
        if (b.m_InsidePocketStatus != 0 && b.alpha3D < 1) SetSphereAlpha(b.m_idx, b.alpha3D);
        UpdateSphereTransform(b.m_idx, b.m_P);
    }
    SyncPicture(b);
    // While dragged, the picture leads and m_P follows it.
    if (b.sprVisible && !b.g_CubBallGrab) PlacePicture(b);
}

void BallView::BallRemoved(const Ball& b) {
    if (sphereShown(b)) ShowSphere(b.m_idx, false);
    SyncPicture(b);
}

void BallView::BallsCreated(std::optional<int>) {
    LoadSounds();
    if (!ballLayer_ || !console_) return;
    // The cue ball goes in last so it draws above the object balls.
    for (int k = 1; k <= Console::kMaxBalls; ++k)
        if (Ball* b = console_->ball(k % Console::kMaxBalls)) ballLayer_->addChild(sprite(*b).spr);
}

void BallView::BallDestroyed(const Ball& b) { sprites_.erase(&b); }

void BallView::ResizeBalls() {
    if (!console_) return;
    for (int i = 0; i < Console::kMaxBalls; ++i)
        if (Ball* b = console_->ball(i)) sprite(*b).Resize();
}

void BallView::ProcessBallsTriggered() {
    if (!console_) return;
    for (std::int32_t i = 0; i < console_->ball_count; ++i)
        if (Ball* b = console_->ball(i))
            if (BallSprite* s = spriteOf(*b)) s->ProcessTriggered();
}

void BallView::MouseUp() {
    if (!console_) return;
    for (int i = 0; i < Console::kMaxBalls; ++i)
        if (console_->ball(i)) BallSprite::MouseUp(*this);
}

// ---------------------------------------------------------------------------------------------
// The 3D spheres
// ---------------------------------------------------------------------------------------------

bool BallView::Render3DReady() const {
    auto r = renderer.lock();
    return r && r->bReady;
}

bool BallView::sphereShown(const Ball& b) const { return b.MyApp->config().view3D && Render3DReady(); }

void BallView::CreateSphere(const Ball& b) {
    if (auto r = renderer.lock()) r->CreateBall(b.m_P.x, b.m_P.y, b.m_P.z, b.m_colour);
    // The renderer places a new sphere by its own reckoning; the ball's place is the one
    // that counts.
    UpdateSphereTransform(b.m_colour, b.m_P);
}

void BallView::ShowSphere(int idx, bool show) {
    if (auto r = renderer.lock())
        if (CSphere* s = r->sphere(idx)) s->Show(show);
}

void BallView::SetSphereAlpha(int idx, double alpha) {
    // Balls set their alpha while the spheres are still being made (or remade after a lost
    // context); a slot without a sphere simply has nothing to fade yet.
    if (auto r = renderer.lock())
        if (r->sphere(idx)) r->SetAlpha(idx, alpha);
}

void BallView::UpdateSphereTransform(int idx, const CVector& position) {
    if (auto r = renderer.lock())
        if (CSphere* s = r->sphere(idx)) s->UpdateTransform(position);
}

void BallView::AdjustSphereOrientation(const Ball& b) {
    if (auto r = renderer.lock())
        if (CSphere* s = r->sphere(b.m_idx)) s->AdjustOrientation(b.m_P, b.m_POld, b.m_W, b.m_wSide, kRollRadius);
}

void BallView::Reracked() {
    if (!console_ || !console_->config().view3D) return;
    auto r = renderer.lock();
    if (!r) return;
    for (int i = 0; i < CRender3D::MAX_OBJECTS; ++i)
        if (CSphere* s = r->sphere(i)) s->InitAdjustOrientation();
    r->RenderFirstFrames();
}

void BallView::SpheresRebuilt() {
    // The balls left play before the renderer was ready, so their own removal hid nothing.
    if (console_ && console_->config().view3D)
        for (int i = 1; i <= 15; ++i)
            if (const Ball* b = console_->ball(i); b && Ball::TestFlag(b->m_flags, Ball::Flg_BALL_POTTED))
                ShowSphere(i, false);
    auto r = renderer.lock();
    if (!r) return;
    r->UpdateBalls();
    r->SetAntiAlias(ctx.display.g_antiAlias > 0);
    r->SetDetail(ctx.display.g_graphicsDetail, ctx.sim.graphicsTextures);
}

// ---------------------------------------------------------------------------------------------
// The sounds
// ---------------------------------------------------------------------------------------------

void BallView::LoadSounds() {
    if (soundsLoaded_) return;
    soundsLoaded_ = true;
    // In BallSfx order; the pocket's id has its capital B.
    const char* const names[] = {"sfx/cuestrike", "sfx/ball2ball", "sfx/Ball2Pocket"};
    for (std::size_t i = 0; i < sounds_.size(); ++i) {
        const std::string id = std::string(names[i]) + ".ogg";
        if (kit::Assets::exists(id)) sounds_[i] = kit::Assets::getSound(id);
    }
}

void BallView::PlaySound(const Ball&, BallSfx sfx, double volume) {
    LoadSounds();
    const std::shared_ptr<kit::Sound>& sound = sounds_[static_cast<std::size_t>(sfx)];
    if (sound) sound->play(0, 0, kit::SoundTransform(volume));
}
