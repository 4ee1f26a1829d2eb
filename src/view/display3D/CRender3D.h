#pragma once
// CRender3D: the balls of the table the player sits at, as lit, textured spheres. Only the
// balls are 3D: the table (frame and cloth, the cloth tinted in the player's colour) is one
// 1024×512 picture composed here and handed to the 3D view as its background, so while 3D
// is on the view alone shows the whole table.
//
// Created by the table view's controller (TableViewCtrl::onStage) as its child, held in
// TableViewCtrl::render3D
// for the whole table screen. It owns the scene, the orthographic camera, the one light, the
// template ball mesh and the up to 16 spheres (CSphere). It asks the stage's first 3D layer
// for a context and decides the view mode when the context arrives:
//   hardware  → the 3D view switch on, the spheres built, the flat table picture hidden;
//   software  → the flat view (TableViewCtrl::Disable3D), flat ball pictures, table picture shown;
//   none      → the same flat view: a table with no context must still become playable.
// In every outcome the table screen is then marked ready (CGameCtrl::SetGameReady). A context
// reported lost ("Disposed") while 3D is on rebuilds the whole 3D set-up.
//
// Nearly every operation does nothing while the 3D view switch is false. Callers: the play controller
// (set-up, racks, Clear), the balls through the table view's BallView (CreateBall, SetAlpha, spheres),
// the table-screen controller (JoinTable, SetDetail, SetAntiAlias, RenderFirstFrames), the
// shared controller (InitBackground), the screen layout (UpdateDisplaySize) and the set-up
// dialog (SetDetail, UpdateShadowMode, SetAntiAlias).
//
// Sections of CRender3D.cpp: construction and teardown; the engine and the context outcome;
// balls and their look; the table picture; the frame step; picking.
#include "kit/Geom.h"
#include "kit/Sprite.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace kit {
class BitmapData;
class BitmapTexture;
class Camera3D;
class Context3D;
class DirectionalLight;
class Event;
class Mesh;
class MouseEvent;
class Scene3D;
class Stage;
class Stage3D;
class StaticLightPicker;
class View3D;
} // namespace kit

class CSphere;
class Console;
class BallView;
struct ViewContext;

class CRender3D : public kit::Sprite {
public:
    static constexpr int MAX_OBJECTS = 16;
    static constexpr double kProjectionHeight = 1420;
    static constexpr double kTemplateRadius = 36.2;
    static constexpr double kBallRadius = 33.2;
    static constexpr const char* kNoContextText = "ERROR: no context3D - video driver problem?";

    // The sizes are accepted and not used: the view starts at the screen width ×
    // _screenHeight until the screen layout sends the table view's size. `owner` is the play
    // controller the context outcome sets up; without one the outcome only switches the view.
    explicit CRender3D(ViewContext& ctx, double width = 0, double height = 0, bool setupAll = true,
                       BallView* owner = nullptr);
    // What the program hands the table view.
    ViewContext& ctx;
    ~CRender3D() override;

    std::shared_ptr<kit::Scene3D> scene;
    std::shared_ptr<kit::Camera3D> camera;
    std::shared_ptr<kit::View3D> view;
    std::shared_ptr<kit::DirectionalLight> light;
    std::shared_ptr<kit::StaticLightPicker> lightPicker;
    kit::Vector3D direction{-0.4, -0.4, 1};  // kept for reference; the light has its own
    double view_width = 0, view_height = 0;
    // Slot i holds the sphere of ball i; null where none exists.
    std::array<std::unique_ptr<CSphere>, MAX_OBJECTS> balls;
    bool bReady = false;  // the context outcome is known and the spheres may be driven
    std::shared_ptr<kit::BitmapData> _tableFrameBmp;
    std::shared_ptr<kit::BitmapData> _tableClothBlue;
    std::shared_ptr<kit::BitmapData> _tableBmp;   // the composed table picture
    std::shared_ptr<kit::BitmapData> _tableCBmp;  // the cloth copy that is tinted
    int m_detail = 2;
    bool bSupports3D = false;
    std::shared_ptr<kit::Context3D> context3D;
    int m_type = 0;
    int m_bgTextureWidth = 1024, m_bgTextureHeight = 512;
    std::shared_ptr<kit::BitmapTexture> texture;  // the ball picture loaded last
    int renderFirstFrames = 5;
    std::shared_ptr<kit::Mesh> mesh;              // the template: never in the scene
    bool bSetupAll = true;
    BallView* tableView = nullptr;
    // The play controller the owner shows, or null.
    Console* console() const;

    // The sphere of slot idx, or null (no sphere, or idx outside 0 to 15).
    CSphere* sphere(int idx) const;
    // A picture from the asset store, or null with a trace line naming `cls` when the store
    // has none: a missing picture costs a look, never the table.
    static std::shared_ptr<kit::BitmapData> LoadPicture(const char* cls, const std::string& id);

    // -- engine and context outcome -----------------------------------------------------------
    void onAddedToStage(kit::Event& e);
    void init() { initEngine(); }
    void Check3D() { initEngine(); }
    void initEngine();
    void onContext3DCreate(kit::Event& e);
    // Decides the view mode for a context (null for none); the event handler's body.
    void ContextOutcome(const std::shared_ptr<kit::Context3D>& context);
    void initObjects(int segmentsW = 10, int segmentsH = 10);
    void initListeners();
    void deinitListeners();
    void deinitObjects();
    void Destroy();
    void ExitTable();
    void DeInitEngine();
    void JoinTable();

    // -- balls --------------------------------------------------------------------------------
    // The sphere of ball `ballNumber` (0 to 15) in the lowest free slot, at table (x, y, z).
    void CreateBall(double x, double y, double z, int ballNumber);
    // Detail 1 to 5 (segments and picture quality) and textures on or off; spheres change
    // only at a table with 3D on.
    void SetDetail(int detail, bool textures);
    void UpdateBalls();
    // 0 none, 1 one shadow, 2 three shadows; anything else is traced and shows none.
    void UpdateShadowMode(int mode);
    void SetAlpha(int index, double alpha);
    void SetAntiAlias(bool on);
    void RenderFirstFrames() { renderFirstFrames = 5; }
    void UpdateDisplaySize(double width, double height);

    // -- the table picture --------------------------------------------------------------------
    void InitBackground(int clothType);
    void SetTableColour(int clothType);
    // The view blank and hidden until the next SetTableColour; every sphere hidden.
    void Clear();

    // -- frame step and picking ---------------------------------------------------------------
    void onEnterFrame(kit::Event& e);
    void Click(int index);
    void OnMouseMove(kit::MouseEvent& e);

    // How many times the view was rendered (frame steps and Clear); for tests and the bench.
    std::uint64_t renderCount() const { return renderCount_; }

private:
    void onMouseDown(kit::MouseEvent& e);
    void onMouseUp(kit::MouseEvent& e);
    // A ball picture, or null (traced) when it is missing or not a 2:1 sphere map.
    std::shared_ptr<kit::BitmapTexture> ballTexture(const std::string& id);
    void applyLook(int i, bool textures, int gameType);
    std::optional<int> servedGameType() const;
    void DeInitView();

    // Where the context request and the frame step were registered, so that they can be
    // taken back even once the renderer has left the stage.
    std::shared_ptr<kit::Stage3D> stage3D_;
    kit::Stage* enterFrameStage_ = nullptr;
    std::weak_ptr<void> enterFrameLife_;

    bool bMouseDown_ = false;
    bool contextListening_ = false;
    std::uint64_t renderCount_ = 0;
};
