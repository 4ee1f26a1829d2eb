// CRender3D: construction and teardown; the engine and the context outcome; balls and their
// look; the table picture; the frame step; picking.
#include "CRender3D.h"

#include "CSphere.h"
#include "view/ViewContext.h"
#include "view/ViewNeeds.h"
#include "view/BallView.h"
#include "view/BallSprite.h"
#include "view/HueColorMatrixFilter.h"
#include "base/DisplayOptions.h"
#include "base/LocalPlayer.h"
#include "base/Geometry.h"
#include "sim/SimConfig.h"
#include "base/NumberText.h"
#include "kit/Assets.h"
#include "kit/BitmapData.h"
#include "kit/BitmapTexture.h"
#include "kit/Camera3D.h"
#include "kit/Context3D.h"
#include "kit/Context3DRenderMode.h"
#include "kit/DirectionalLight.h"
#include "kit/Errors.h"
#include "kit/Event.h"
#include "kit/Mesh.h"
#include "kit/OrthographicLens.h"
#include "kit/Scene3D.h"
#include "kit/SphereGeometry.h"
#include "kit/Stage.h"
#include "kit/Stage3D.h"
#include "kit/StaticLightPicker.h"
#include "kit/TextureMaterial.h"
#include "kit/Trace.h"
#include "kit/View3D.h"
#include "sim/Ball.h"
#include "view/BallSprite.h"
#include "sim/Console.h"
#include "sim/SimHost.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>

namespace {

constexpr const char* kTableFrame = "img/tableframe1024x512.png";
constexpr const char* kTableCloth = "img/tablecloth1024x512.png";
constexpr const char* kTemplateTexture = "img/ball_textures/low/5ball.png";
constexpr const char* kNineBallPicture = "img/ball_textures/9ball.png";
// Ball pictures are sphere maps: twice as wide as high, and big enough to show a number.
constexpr int kMinBallPictureHeight = 8;

// Plain colours when the ball pictures are off, by game (8-ball, 9-ball). 9-ball's balls 10
// to 15 are never on the table, and its 9 keeps a picture (see applyLook).
constexpr std::uint32_t kPlain8Ball[16] = {0xFFFFFF, 0xF9D71D, 0xF9D71D, 0xF9D71D, 0xF9D71D, 0xF9D71D,
                                           0xF9D71D, 0xF9D71D, 0x171717, 0xE00000, 0xE00000, 0xE00000,
                                           0xE00000, 0xE00000, 0xE00000, 0xE00000};
// Ends at ball 8, so an index of 9 or more must be dealt with before the lookup, as ownColour and
// applyLook both do.
constexpr std::uint32_t kPlain9Ball[9] = {0xFFFFFF, 0xF9D71D, 0x002EDA, 0xE00000, 0xFD0095,
                                          0xFF8400, 0x0A6700, 0x562509, 0x171717};

// A ball's own colour, for when its picture cannot be had: stripes share their solid's.
std::uint32_t ownColour(int n) {
    // Numbers above 8 fold back by 8: ball 12 takes entry 4, 0xFD0095, while 8 keeps its own
    // black. Anything outside 1 to 15 is white like the cue ball.
    if (n <= 0 || n > 15) return 0xFFFFFF;
    return kPlain9Ball[n <= 8 ? n : n - 8];
}

// Ball 3 in the high set gives img/ball_textures/high/3ball.png; the cue ball, number 0, has its
// own file name.
std::string ballPictureId(int n, bool high) {
    const std::string dir = std::string("img/ball_textures/") + (high ? "high" : "low") + "/";
    return n == 0 ? dir + "wball.png" : dir + std::to_string(n) + "ball.png";
}

// Tries the render mode's own name first, then looks for "software" anywhere in the text in any
// letter case. The lambda takes unsigned char because std::tolower is undefined for negative char
// values.
bool isSoftware(const std::string& driverInfo) {
    if (kit::Context3DRenderMode::fromString(driverInfo) == kit::Context3DRenderMode::SOFTWARE) return true;
    std::string lower = driverInfo;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("software") != std::string::npos;
}

struct Segments {
    int w, h;
};

// Each step of detail adds two segments both ways. The default serves 5 and also any number out of
// range, so a bad setting gives the finest sphere.
Segments segmentsFor(int detail) {
    switch (detail) {
    case 1: return {8, 6};
    case 2: return {10, 8};
    case 3: return {12, 10};
    case 4: return {14, 12};
    default: return {16, 14};
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Construction and teardown
// ---------------------------------------------------------------------------------------------

Console* CRender3D::console() const { return tableView ? tableView->console() : nullptr; }

// The width and height arguments are ignored in favour of the geometry's screen size. The engine
// is not started here, as it needs a stage; the listener for being added to one starts it.
CRender3D::CRender3D(ViewContext& context, double width, double height, bool setupAll, BallView* owner)
    : ctx(context), tableView(owner) {
    (void)width;
    (void)height;
    view_width = ctx.geometry._screenWidth;
    view_height = ctx.geometry._screenHeight;
    KIT_TRACE("CRender3D", "CRender3D",
              "view_width: " + NumberText::realToText(view_width) + ", view_height: " +
                  NumberText::realToText(view_height));
    addEventListener(kit::Event::ADDED_TO_STAGE, this, &CRender3D::onAddedToStage);
    bSetupAll = setupAll;
    _tableFrameBmp = LoadPicture("CRender3D", kTableFrame);
    _tableClothBlue = LoadPicture("CRender3D", kTableCloth);
    // Two layers of the same size: _tableCBmp holds the cloth while it is tinted, _tableBmp the
    // finished picture of frame and cloth that becomes the view's background.
    _tableBmp = kit::BitmapData::create(m_bgTextureWidth, m_bgTextureHeight, true, 0);
    _tableCBmp = kit::BitmapData::create(m_bgTextureWidth, m_bgTextureHeight, true, 0);
}

// The stage's 3D object can outlive this one, so a context request still unanswered must not call
// back into a destroyed object. contextListening_ is true just while such a request is pending.
CRender3D::~CRender3D() {
    deinitListeners();
    if (contextListening_ && stage3D_) stage3D_->removeEventListener(kit::Event::CONTEXT3D_CREATE, this,
                                                                     &CRender3D::onContext3DCreate);
}

// A load failure becomes a trace and a null result instead of an exception, so a missing picture
// does not stop the table from being built. Callers have to test for null.
std::shared_ptr<kit::BitmapData> CRender3D::LoadPicture(const char* cls, const std::string& id) {
    try {
        return kit::Assets::getBitmapData(id);
    } catch (const std::exception& e) {
        KIT_TRACE(cls, "LoadPicture", "picture " + id + " is missing (" + e.what() + ")");
        return nullptr;
    }
}

CSphere* CRender3D::sphere(int idx) const {
    if (idx < 0 || idx >= MAX_OBJECTS) return nullptr;
    return balls[static_cast<std::size_t>(idx)].get();
}

void CRender3D::deinitListeners() {
    // enterFrameStage_ is a raw pointer, so the life token is locked first to learn whether the
    // stage still exists. Both are cleared below, which lets ExitTable come through here twice,
    // directly and again by way of Destroy.
    if (auto life = enterFrameLife_.lock(); life && enterFrameStage_)
        enterFrameStage_->removeEventListener(kit::Event::ENTER_FRAME, this, &CRender3D::onEnterFrame);
    enterFrameStage_ = nullptr;
    enterFrameLife_.reset();
    removeEventListener(kit::MouseEvent::MOUSE_DOWN, this, &CRender3D::onMouseDown);
    removeEventListener(kit::MouseEvent::MOUSE_UP, this, &CRender3D::onMouseUp);
}

// Must run while the scene still exists, since each sphere is handed the scene to take itself out.
// That is why the callers run it before Destroy, which drops the scene.
void CRender3D::deinitObjects() {
    for (auto& s : balls) {
        if (!s) continue;
        s->Destroy(scene);
        s.reset();
    }
    light.reset();
    lightPicker.reset();
}

void CRender3D::Destroy() {
    deinitListeners();
    DeInitEngine();
}

void CRender3D::ExitTable() {
    if (!(bSupports3D && ctx.sim.view3D)) return;
    // Clear has to come before view3D is switched off, because it does nothing once the switch is
    // off. The switch must then go off, or JoinTable and initEngine would take the engine for a
    // running one and return.
    Clear();
    ctx.sim.view3D = false;
    bReady = false;
    deinitObjects();
    deinitListeners();
    Destroy();
}

void CRender3D::DeInitEngine() {
    if (view) {
        if (view->parent() == this) removeChild(view.get());
        view->dispose();
        view.reset();
    }
    camera.reset();
    scene.reset();
}

// ExitTable leaves bSupports3D as it was, so a player who returns after a 3D table gets a new
// engine, while a machine limited to flat balls is simply marked ready.
void CRender3D::JoinTable() {
    if (!bSupports3D) {
        bReady = true;
        return;
    }
    if (ctx.sim.view3D) return;
    bSetupAll = false;
    initEngine();
    setVisible(true);
}

// ---------------------------------------------------------------------------------------------
// The engine and the context outcome
// ---------------------------------------------------------------------------------------------

void CRender3D::onAddedToStage(kit::Event&) {
    // Listens once: adding this object to the stage again later does not start the engine a second
    // time.
    removeEventListener(kit::Event::ADDED_TO_STAGE, this, &CRender3D::onAddedToStage);
    initEngine();
}

void CRender3D::initEngine() {
    // view3D being on is taken to mean that an engine is running. Whoever wants a rebuild must
    // clear it first, as ExitTable and onEnterFrame do.
    if (ctx.sim.view3D) return;
    kit::Stage* st = stage();
    if (st == nullptr || st->stage3Ds().empty()) {
        KIT_TRACE("CRender3D", "initEngine", "not on the stage: no 3D context to ask for");
        return;
    }
    stage3D_ = st->stage3Ds()[0];
    // The listener has to be in place before the request, or the answer could be missed. The
    // engine's objects are built below without waiting for that answer; ContextOutcome tears them
    // down again if the balls turn out to be flat.
    stage3D_->addEventListener(kit::Event::CONTEXT3D_CREATE, this, &CRender3D::onContext3DCreate);
    contextListening_ = true;
    stage3D_->requestContext3D();
    st->align = "topLeft";
    scene = kit::Scene3D::create();
    // With an orthographic lens size does not depend on depth, so a ball or plate keeps its drawn
    // size whatever its z.
    camera = kit::Camera3D::create(kit::OrthographicLens::create(kProjectionHeight));
    // A view left from an engine that was never torn down would draw a second table.
    DeInitView();
    view = kit::View3D::create();
    view->setScene(scene);
    view->setCamera(camera);
    view->setWidth(view_width);
    view->setHeight(view_height);
    view->setAntiAlias(0);
    camera->setMouseEnabled(false);
    addChild(view);
}

// Removes the view alone. initEngine calls this after making the new scene and camera, which
// DeInitEngine would throw away.
void CRender3D::DeInitView() {
    if (!view) return;
    if (view->parent() == this) removeChild(view.get());
    view->dispose();
    view.reset();
}

void CRender3D::onContext3DCreate(kit::Event& e) {
    auto* s3d = dynamic_cast<kit::Stage3D*>(e.target);
    if (s3d == nullptr) s3d = stage3D_.get();
    // One request gets one answer. A rebuild registers again through initEngine, so a listener
    // left here would bring the set-up round twice.
    if (s3d) s3d->removeEventListener(kit::Event::CONTEXT3D_CREATE, this, &CRender3D::onContext3DCreate);
    contextListening_ = false;
    ContextOutcome(s3d ? s3d->context3D() : nullptr);
}

// Chooses between 3D and flat balls and brings everything into line with the choice. A missing
// context and a software driver end the same way: bSupports3D and view3D go off, and the spheres,
// listeners and engine are taken down.
void CRender3D::ContextOutcome(const std::shared_ptr<kit::Context3D>& context) {
    context3D = context;
    // Starts as true so that a null context falls through to flat balls without a case of its own.
    bool software = true;
    if (!context) {
        // Without any context the table must still be playable: it takes the flat road.
        KIT_TRACE("CRender3D", "onContext3DCreate", std::string(kNoContextText) + " The balls are drawn flat.");
    } else {
        software = isSoftware(context->driverInfo());
        KIT_TRACE("CRender3D", "onContext3DCreate",
                  "driver: " + context->driverInfo() + (software ? " (software: flat balls)" : " (3D balls)"));
    }
    bSupports3D = !software;
    // Set before initObjects and the table view's set-up, because the table picture is painted and
    // spheres are created only while this switch is on.
    ctx.sim.view3D = bSupports3D;
    if (bSupports3D) initObjects();
    // The table view's own half: set-up, then the view mode this context allows.
    if (tableView) tableView->OnContext3DCreated(bSupports3D);
    if (bSupports3D) {
        initListeners();
    } else {
        deinitObjects();
        Destroy();
    }
    bReady = true;
    // Balls at rest are drawn only when asked; the set-up drew them before the spheres were
    // ready, with their flat pictures showing. One forced draw puts each sphere in charge.
    if (console() && bSupports3D)
        for (int i = 0; i < MAX_OBJECTS; ++i)
            if (Ball* b = console()->ball(i)) b->bForceDraw = true;
    // Sent in both outcomes: true says that the set-up is over, not that 3D is available.
    ctx.needs.viewReady(true);
}

// Makes what the balls share, the light, its picker and the template mesh; the spheres themselves
// come later from CreateBall. It ends by painting the cloth type last set, so a rebuilt engine
// gets its background back.
void CRender3D::initObjects(int segmentsW, int segmentsH) {
    for (auto& s : balls) s.reset();
    // World y runs up, since CreateBall negates the table's y, and depth grows away from the
    // viewer. The light therefore travels left, down and into the screen, so it falls on the balls
    // from the upper right.
    light = kit::DirectionalLight::create(-0.4, -0.4, 1);
    direction = kit::Vector3D(-0.4, -0.4, 1);
    lightPicker = kit::StaticLightPicker::create({light});
    light->setAmbientColor(0xBCBFB4);
    light->setAmbient(0.65);
    if (scene) scene->addChild(light);
    mesh = kit::Mesh::create(kit::SphereGeometry::create(kTemplateRadius, segmentsW, segmentsH, true));
    texture = ballTexture(kTemplateTexture);
    auto material = kit::TextureMaterial::create(texture);
    material->setGloss(30);
    material->setSpecular(1);
    material->setAmbientColor(0xEEEEEE);
    material->setAmbient(0.8);
    mesh->setMaterial(material);
    if (ctx.sim.view3D) SetTableColour(m_type);
}

void CRender3D::initListeners() {
    if (kit::Stage* st = stage()) {
        st->addEventListener(kit::Event::ENTER_FRAME, this, &CRender3D::onEnterFrame);
        // The stage is remembered because by the time of removal stage() may return null or a
        // different one.
        enterFrameStage_ = st;
        enterFrameLife_ = st->lifeToken();
    }
    addEventListener(kit::MouseEvent::MOUSE_DOWN, this, &CRender3D::onMouseDown);
    addEventListener(kit::MouseEvent::MOUSE_UP, this, &CRender3D::onMouseUp);
}

void CRender3D::onMouseDown(kit::MouseEvent&) { bMouseDown_ = true; }
void CRender3D::onMouseUp(kit::MouseEvent&) { bMouseDown_ = false; }

// ---------------------------------------------------------------------------------------------
// Balls and their look
// ---------------------------------------------------------------------------------------------

std::shared_ptr<kit::BitmapTexture> CRender3D::ballTexture(const std::string& id) {
    auto data = LoadPicture("CRender3D", id);
    if (!data) return nullptr;
    if (data->width() != 2 * data->height() || data->height() < kMinBallPictureHeight) {
        KIT_TRACE("CRender3D", "ballTexture",
                  "picture " + id + " is " + std::to_string(data->width()) + "x" + std::to_string(data->height()) +
                      ", not a 2:1 sphere map: the ball is drawn in its plain colour");
        return nullptr;
    }
    return kit::BitmapTexture::create(data);
}

void CRender3D::CreateBall(double x, double y, double z, int ballNumber) {
    if (!ctx.sim.view3D) return;
    if (!scene) {
        KIT_TRACE("CRender3D", "CreateBall", "no scene yet: ball " + std::to_string(ballNumber) + " has no sphere");
        return;
    }
    // Takes the first free slot, whatever the ball number. SetDetail and applyLook later use the
    // slot as the number, so balls must be created in number order from 0 into empty slots. With
    // all slots taken, no sphere is made.
    int v = -1;
    for (int i = 0; i < MAX_OBJECTS; ++i)
        if (!balls[static_cast<std::size_t>(i)]) {
            v = i;
            break;
        }
    if (v == -1) return;
    auto& s = balls[static_cast<std::size_t>(v)];
    s = std::make_unique<CSphere>(ctx, mesh, scene, v, ctx.display.g_shadowType);
    // Moves the origin and flips y, as table y runs down and world y up. The offsets 379 and 210
    // are converted to table units first: with both factors at 2, x 1000 becomes 1000 - 758 = 242
    // and y 500 becomes -(500 - 420) = -80.
    s->obj->setX(x - 379 * ctx.geometry.ScreenToVPTableWidth);
    s->obj->setY(-(y - 210 * ctx.geometry.ScreenToVPTableHeight));
    s->obj->setZ(z);
    s->InitAdjustOrientation();
    if (ballNumber >= 0 && ballNumber <= 15) texture = ballTexture(ballPictureId(ballNumber, m_detail >= 4));
    // Each ball gets a material of its own, so fading or recolouring one leaves the others as they
    // are.
    auto material = kit::TextureMaterial::create(texture);
    if (!texture) material->setColor(ownColour(ballNumber));
    material->setLightPicker(lightPicker);
    material->setGloss(90);
    material->setSpecular(0.8);
    material->setSpecularColor(0xDDDDDD);
    material->setAmbientColor(0xDDDDDD);
    material->setAmbient(0.4);
    s->obj->setMaterial(material);
}

// An absent result means that no table is being served: onEnterFrame then draws nothing, and
// SetDetail stores the level without touching the spheres.
std::optional<int> CRender3D::servedGameType() const {
    if (console()) return console()->host().ServedGameType();
    // Without a play controller the local player's table stands in, at its default game.
    if (ctx.local.tableIdx == -1) return std::nullopt;
    return 0;
}

void CRender3D::SetDetail(int detail, bool textures) {
    if (detail < 1 || detail > 5)
        KIT_TRACE("CRender3D", "SetDetail", "detail " + std::to_string(detail) + " is not 1 to 5: finest spheres");
    // Stored before the early return, so that balls created later still choose the low or high
    // picture set by it. The value is kept even when out of range: 7 counts as high.
    m_detail = detail;
    const std::optional<int> served = servedGameType();
    if (!ctx.sim.view3D || !served) return;
    const int gameType = *served;
    const Segments seg = segmentsFor(detail);
    auto geometry = kit::SphereGeometry::create(kBallRadius, seg.w, seg.h, true);
    for (int i = 0; i < MAX_OBJECTS; ++i) {
        CSphere* s = sphere(i);
        if (!s || !s->obj) continue;
        s->obj->setGeometry(geometry->clone());
        applyLook(i, textures, gameType);
    }
    renderFirstFrames = 5;
}

// Sets one ball's picture or plain colour, taking the slot index as the ball number. With textures
// on, the game type plays no part and a colour is set only when the picture fails to load.
void CRender3D::applyLook(int i, bool textures, int gameType) {
    CSphere* s = sphere(i);
    auto material = s && s->obj ? s->obj->material() : nullptr;
    if (!material) return;
    if (textures) {
        texture = ballTexture(ballPictureId(i, m_detail > 3));
        material->setTexture(texture);
        if (!texture) material->setColor(ownColour(i));
        return;
    }
    // Tested before the colour lookup because kPlain9Ball has no entry 9. The two branches for 9
    // and above keep the last branch within that table.
    if (gameType == 1 && i == 9) {
        texture = ballTexture(kNineBallPicture);
        material->setTexture(texture);
        if (!texture) material->setColor(ownColour(9));
    } else if (gameType == 1 && i >= 10) {
        material->setTexture(nullptr);
    } else if (gameType == 0 || gameType == 1) {
        material->setTexture(nullptr);
        // The same slot can differ by game: ball 2 is 0xF9D71D at 8-ball, where the whole group
        // shares a colour, and 0x002EDA at 9-ball.
        material->setColor(gameType == 0 ? kPlain8Ball[i] : kPlain9Ball[i]);
    }
    // 6-ball and 15-ball keep their pictures: plain colours would not tell their balls apart.
}

// Gives the spheres copies of the template's geometry again, replacing whatever SetDetail put
// there. There is no template until initObjects has run, hence the null tests.
void CRender3D::UpdateBalls() {
    if (!ctx.sim.view3D || !mesh || !mesh->geometry()) return;
    for (auto& s : balls)
        if (s && s->obj) s->obj->setGeometry(mesh->geometry()->clone());
}

// Hidden spheres are passed over and the mode is not stored here; CreateBall takes the mode for
// new spheres from the display options.
void CRender3D::UpdateShadowMode(int mode) {
    if (!ctx.sim.view3D) return;
    for (auto& s : balls)
        if (s && s->obj && s->obj->visible()) s->UpdateShadowsOptions(mode);
}

void CRender3D::SetAlpha(int index, double alpha) {
    if (!ctx.sim.view3D) return;
    CSphere* s = sphere(index);
    if (!s) {
        KIT_TRACE("CRender3D", "SetAlpha", "no sphere in slot " + std::to_string(index));
        return;
    }
    s->Alpha(alpha);
}

// With flat balls this returns before the display option is written, so the option changes only
// together with a 3D view.
void CRender3D::SetAntiAlias(bool on) {
    if (!ctx.sim.view3D) return;
    if (view) view->setAntiAlias(on ? 1 : 0);
    ctx.display.g_antiAlias = on ? 1 : 0;
    renderFirstFrames = 5;
}

void CRender3D::UpdateDisplaySize(double width, double height) {
    if (!view) return;
    if (!(std::isfinite(width) && std::isfinite(height) && width >= 0 && height >= 0)) {
        KIT_TRACE("CRender3D", "UpdateDisplaySize",
                  "size " + NumberText::realToText(width) + "x" + NumberText::realToText(height) + " ignored");
        return;
    }
    // Kept as well as applied, because a view rebuilt by initEngine takes its size from these two
    // fields.
    view_width = width;
    view_height = height;
    view->setWidth(width);
    view->setHeight(height);
    view->setX(0);
    view->setY(0);
    renderFirstFrames = 5;
}

// ---------------------------------------------------------------------------------------------
// The table picture
// ---------------------------------------------------------------------------------------------

void CRender3D::InitBackground(int clothType) {
    if (!ctx.sim.view3D) return;
    // Remembered for initObjects, which repaints the table with it after the engine is rebuilt.
    m_type = clothType;
    SetTableColour(clothType);
}

void CRender3D::SetTableColour(int clothType) {
    const kit::Rectangle all(0, 0, m_bgTextureWidth, m_bgTextureHeight);
    // The copy starts clear each time: drawn over the last tint, the cloth's soft edges
    // would darken with every change of cloth.
    _tableCBmp->fillRect(all, 0);
    if (_tableClothBlue) _tableCBmp->draw(*_tableClothBlue);
    const HueColorMatrixFilter* clothFilter = ctx.play.clothFilter;
    const kit::ColorTransform* clothTint = ctx.play.clothColour;
    // Type 0 is the cloth picture as loaded. The other types need both the filter and the tint;
    // with either missing the cloth stays untinted.
    if (clothType != 0 && clothFilter && clothTint) {
        if (auto filter = clothFilter->get_Filter())
            _tableCBmp->applyFilter(*_tableCBmp, all, kit::Point(0, 0), *filter);
        // The tint follows the hue filter and works on its result. Swapping the two would scale
        // the channels before they are mixed and give another colour.
        _tableCBmp->colorTransform(all, *clothTint);
    }
    if (_tableFrameBmp) _tableBmp->draw(*_tableFrameBmp);
    // The cloth goes on last, over the frame, so its soft edges blend into the frame's picture.
    _tableBmp->draw(*_tableCBmp);
    if (view) {
        view->setBackground(kit::BitmapTexture::create(_tableBmp));
        // Undoes the hiding done by Clear.
        view->setVisible(true);
    }
    renderFirstFrames = 5;
}

// Hides the spheres and renders one frame with a plain opaque background, so that the last table
// picture is replaced before the view is hidden. It needs the view, so it must run before the
// engine is taken down.
void CRender3D::Clear() {
    if (!ctx.sim.view3D) return;
    for (auto& s : balls)
        if (s) s->Show(false);
    if (!view) return;
    view->setBackground(kit::BitmapTexture::create(
        kit::BitmapData::create(m_bgTextureWidth, m_bgTextureHeight, false, 0xFFFF00FF)));
    view->render();
    ++renderCount_;
    view->setVisible(false);
}

// ---------------------------------------------------------------------------------------------
// The frame step
// ---------------------------------------------------------------------------------------------

void CRender3D::onEnterFrame(kit::Event&) {
    if (!servedGameType() || stage() == nullptr || !bSupports3D) return;
    // A lost context shows itself only through its driver text, so it is checked each frame before
    // rendering.
    if (context3D && context3D->driverInfo() == kit::Context3D::DISPOSED) {
        KIT_TRACE("CRender3D", "onEnterFrame", "the 3D context was lost: rebuilding the table view");
        bReady = false;
        // The order matters: view3D goes off so that initEngine does not return at once, and the
        // spheres go while their scene exists. The new context is answered through
        // onContext3DCreate, which runs the whole set-up again, so this frame ends without
        // rendering.
        ctx.sim.view3D = false;
            deinitObjects();
        deinitListeners();
        Destroy();
        bSetupAll = false;
        initEngine();
        renderFirstFrames = 200;
        return;
    }
    if (view) {
        view->render();
        ++renderCount_;
    }
}

// ---------------------------------------------------------------------------------------------
// Picking
// ---------------------------------------------------------------------------------------------

void CRender3D::Click(int index) {
    Console* c = console();
    if (!c || c->bBallInHand) return;
    Ball* b = c->ball(index);
    if (b == nullptr) {
        KIT_TRACE("CRender3D", "Click", "no ball at index " + std::to_string(index));
        return;
    }
    if (!b->Motionless()) return;
    int t = -1;
    if (tableView && tableView->MayChooseBall(t) && tableView->GetSimEnd(t)) tableView->CueSetBallSelect(index);
}

// Fades the ball under the pointer to 0.2. All balls are first put back to 1, even without a play
// controller, so a ball the pointer has left does not stay faded.
void CRender3D::OnMouseMove(kit::MouseEvent& e) {
    for (auto& s : balls)
        if (s && s->obj && s->obj->material()) s->obj->material()->setAlpha(1);
    Console* c = console();
    if (!c || !tableView) return;
    for (int i = 0; i < MAX_OBJECTS; ++i) {
        Ball* b = c->ball(i);
        // The hit test uses the flat sprite and stage coordinates, not the 3D scene. The loop
        // stops at the first hit, so where balls lie close together the lowest index wins and at
        // most one fades.
        if (b && tableView->sprite(*b).CheckHitTest(e.stageX, e.stageY, 10)) {
            CSphere* s = sphere(i);
            if (s && s->obj && s->obj->material()) s->obj->material()->setAlpha(0.2);
            break;
        }
    }
}
