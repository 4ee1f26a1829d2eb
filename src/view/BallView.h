#pragma once
// BallView: the table view's side of the balls. It implements the simulation's SimView for
// what concerns a ball: the 3D spheres of the play controller's renderer, and each ball's
// flat picture with its pointer input (a BallSprite, made the first time something shows the
// ball or takes its pointer; a headless table never makes one). It also draws the balls a
// frame step names, when the table screen hands them over after the step. The table view's
// controller (TableViewCtrl) derives from it and adds the table's widgets.
//
// The hooks below the sphere section reach what surrounds a ball on the table screen: the
// aiming's mouse control and cue, the table texts, the shop and the table registry's shot
// state. They do nothing here; a view that has those overrides them.
#include "sim/SimView.h"
#include "ui/FontEngine.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class Ball;
class FontEngine;
struct ViewContext;
class BallSprite;
class Console;
class CRender3D;
class CVector;
namespace kit {
class InteractiveObject;
class Sound;
class Sprite;
}

// One text of the table's text pools, as the table view creates it.
struct TableText {
    std::string text;
    double x = 0, y = 0;
    int size = 0;
    std::uint32_t colour = 0;
    bool fade = false;
    int fadeDelay = 0;
    bool centred = false;
    // Where it stands in a window laid out anew while it shows (FontEngineObj::follow); empty:
    // where it was put.
    FontEngineObj::Rule follow;
};

class BallView : public SimView {
public:
    explicit BallView(ViewContext& ctx);
    // What the program hands the table view.
    ViewContext& ctx;
    ~BallView() override;
    BallView(const BallView&) = delete;
    BallView& operator=(const BallView&) = delete;

    // The play controller whose balls this view shows; set once it exists.
    void SetConsole(Console* console) { console_ = console; }
    Console* console() const { return console_; }
    // The layer the balls' pictures go in when the table's balls are made; null: they go
    // nowhere until someone places them.
    void SetBallLayer(kit::Sprite* layer) { ballLayer_ = layer; }

    // -- the flat pictures --------------------------------------------------------------------
    // The ball's picture, made on first request; and the one it has, or null.
    BallSprite& sprite(Ball& ball);
    BallSprite* spriteOf(const Ball& ball) const;
    // The picture, when there is one, takes the ball's display fields (sprVisible, sprAlpha);
    // and is put where the ball lies (m_P, in table units).
    void SyncPicture(const Ball&);
    void PlacePicture(const Ball&);
    void PictureChanged(const Ball&) override;
    void BallPlaced(const Ball&) override;
    // The frame's drawing, after the step: each ball it names (the step's SimEvents::drawn,
    // in order) as it lies now. A ball the step names that the play controller does not have
    // is passed over.
    void DrawBalls(const Console& console, const std::vector<DrawnBall>& drawn);
    void DrawBall(const Ball&, DrawnBall::Kind kind);
    // The frame drew the ball in play where it lies now (m_P): its sphere, when ready, moves
    // there and shows how far a pocket has faded it (alpha3D); its picture follows its fields
    // and, unless it is being dragged, moves there too.
    void BallDrawn(const Ball&);
    void BallRemoved(const Ball&) override;
    void BallsCreated(std::optional<int> gameType) override;
    void BallDestroyed(const Ball&) override;
    void ConsoleDestroyed() override { console_ = nullptr; }
    // Every ball's picture after a screen change: its scale and place.
    void ResizeBalls();
    // A dragged cue ball's table position follows its picture.
    void ProcessBallsTriggered();
    // A release anywhere on the stage ends every ball's press.
    void MouseUp();

    // -- the 3D spheres ------------------------------------------------------------------------
    // The play controller's 3D renderer, set when the table view builds it. The operations
    // below drive its spheres (slot = ball number) and do nothing without it or without a
    // sphere in the slot named.
    std::weak_ptr<CRender3D> renderer;
    bool Render3DReady() const override;
    void CreateSphere(const Ball&) override;
    void ShowSphere(int idx, bool show);
    void SetSphereAlpha(int idx, double alpha);
    virtual void UpdateSphereTransform(int idx, const CVector& position);
    void AdjustSphereOrientation(const Ball&) override;
    // Hides the spheres of the balls out of play; positions, smoothing and detail.
    void SpheresRebuilt() override;
    // With the 3D view, every sphere re-aims its texture and the renderer draws its next
    // frames.
    void Reracked() override;

    // -- the sounds --------------------------------------------------------------------------
    // Every client at a table replays the shot, so every client hears it: the strike, each
    // cushion (the strike's sound, softer), each click and each drop, at the volume the
    // simulation gives (the click may ask for up to 1.3; the mixer limits the gain).
    void PlaySound(const Ball&, BallSfx, double volume) override;

    // -- pointer input and ball in hand ------------------------------------------------------
    // The shop panel opens or closes (a press on a ball closes it).
    virtual void ShopShow(bool /*show*/) {}
    // The table-screen controller's bBallMouseDown.
    virtual void SetBallMouseDown(bool /*down*/) {}
    // The aiming's mouse control: the pointer went over or off the cue ball, a click at a
    // stage point, and the reset of its click state.
    virtual void MouseOverCueBall() {}
    virtual void MouseOutCueBall() {}
    virtual void MouseCtrlClick(double /*x*/, double /*y*/, bool /*ball*/) {}
    virtual void MouseCtrlResetClick(bool /*force*/) {}
    // The cue aims at this ball from now on (Cue.SetBallSelect).
    virtual void CueSetBallSelect(int /*idx*/) {}
    // The local player may choose a ball to aim at now (his turn, or his practice turn, at the
    // table he sits at); `table` is that table, -1 when he sits at none.
    virtual bool MayChooseBall(int& table) const {
        table = -1;
        return false;
    }
    // Whether a press on the ball, where `over` is drawn over it, is the ball's rather than
    // that object's: a press on the cue ball that starts the aim wins over the table screen's
    // own widgets lying over it. Asked on any press there, during a shot too: it only reads.
    virtual bool BallTakesPressOver(const Ball& /*ball*/, const kit::InteractiveObject& /*over*/) const {
        return false;
    }
    // The table's last shot has ended (the table registry's GetSimEnd).
    virtual bool GetSimEnd(int /*table*/) const { return true; }
    // The next shot is the break, so ball in hand is kept behind the head string.
    virtual bool IsBreak() const { return false; }
    // The play controller's secondary table text (TableInfoTextSub) shows this.
    virtual void ShowTableInfoTextSub(const TableText&) {}
    // A dropped cue ball was accepted, and its position reported to the server.
    virtual void CueBallPlaced(const Ball&) {}
    // The aiming's phase (Cue.select): 0 idle, 1 aiming, 2 shot set, 3 striking.
    virtual int CueSelect() const { return 0; }
    // The aiming's mouse control: a strike click, a press and a release on the flat table
    // picture, and choosing the cue ball again.
    virtual void MouseCtrlStrikeClick(double /*x*/, double /*y*/) {}
    virtual void MouseCtrlMouseDown(double /*x*/, double /*y*/) {}
    virtual void MouseCtrlMouseUp(double /*x*/, double /*y*/) {}
    virtual void MouseCtrlSelectCueBall() {}
    // The seat name labels' text engine (GameText), or null.
    virtual FontEngine* NameLabels() const { return nullptr; }
    // The 3D view's context exists: set-up, then the view mode that context allows.
    virtual void OnContext3DCreated(bool /*hardware*/) {}

private:
    // The three effects, taken from the asset store once the balls exist, so the first
    // strike does not wait for a decode; a missing one stays silent.
    void LoadSounds();
    std::array<std::shared_ptr<kit::Sound>, 3> sounds_;
    bool soundsLoaded_ = false;

    // The ball's sphere is drawn: the 3D view is on for its play controller and ready.
    bool sphereShown(const Ball& ball) const;

    Console* console_ = nullptr;
    kit::Sprite* ballLayer_ = nullptr;
    // Each picture with the picture name it was last given, so that only a new name loads.
    struct Picture {
        std::unique_ptr<BallSprite> sprite;
        std::string name;
    };
    std::unordered_map<const Ball*, Picture> sprites_;
};
