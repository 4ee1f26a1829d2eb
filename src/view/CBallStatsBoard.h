#pragma once
// CBallStatsBoard: what the four potted-ball boards share: a row of ball pictures cut from
// the ball atlas, each ball's fade value, and the press that counts as a click on the cloth.
//
// A board shows one picture per object ball in number order. A ball on the table is drawn at
// full opacity; once it has left the table each refresh lowers its fade value by 0.05, so it
// is gone after 20 refreshes. The boards keep no game state beyond these fade values: they
// read the play controller's balls and the rules controller at every refresh.
//
// The pictures are built once, when the board first reaches the stage; the table layer
// (DrawTable) creates the four boards, shows the one of the table's game type and drives its
// refreshes.
#include "base/BallFlags.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/Event.h"
#include "kit/Sprite.h"

#include <memory>
#include <string>
#include <vector>

class Ball;
struct ViewContext;
class DrawTable;

class CBallStatsBoard : public kit::Sprite, public BallFlags {
public:
    static inline const std::string ATLAS = "img/poolballs_tex.png";
    static constexpr int CELL = 64;      // the atlas's cell side; cell k holds ball k+1
    static constexpr double FADE_STEP = 0.05;

    CBallStatsBoard(ViewContext& ctx, DrawTable* owner);
    // What the program hands the table view.
    ViewContext& ctx;
    ~CBallStatsBoard() override;

    // Whether every picture shows its ball as the balls are now: the refreshes after a rest
    // state may end before a ball that left the table since has faded out (the rack's last
    // ball, on the winner's own rest state), or before one that came back shows again.
    virtual bool ShowsTheBallsNow() const = 0;
    // One refresh: each picture's fade value from the balls as they are now.
    virtual void UpdateStats() = 0;

    // Hands a press on the board to the aiming input as a click on the table, unless the
    // shot has already been set.
    void OnMouseDown(kit::MouseEvent& e);

    std::shared_ptr<kit::Bitmap> tex;  // the atlas; the source of the cuts, never shown
    std::vector<std::shared_ptr<kit::Bitmap>> pottedBalls_bmp;
    double pottedBalls_x = 0, pottedBalls_y = 0;
    DrawTable* MyApp = nullptr;  // the owning table layer; not otherwise used

protected:
    // The atlas, or a transparent stand-in of the atlas's size (with a trace line) when the
    // store has none.
    static std::shared_ptr<kit::BitmapData> loadPicture(const std::string& id, int w, int h);
    // A new 64 x 64 picture holding atlas cell `cell` (ball cell+1).
    std::shared_ptr<kit::Bitmap> cutBall(int cell) const;
    // One refresh of a fade value: 1 while the ball is on the table, else 0.05 less while
    // above 0. An entry never written reads as 0 and is only made when its ball is found.
    static void stepFade(std::vector<double>& list, std::size_t index, bool onTable);
    static double fadeAt(const std::vector<double>& list, std::size_t index);
    // Whether a fade value is where refreshes take it for a ball on or off the table: 1 on
    // the table, nothing left to fade off it.
    static bool faded(double fade, bool onTable) { return onTable ? fade == 1 : fade <= 0; }
    // The play controller's ball of that index, or null when there is no table.
    const Ball* ballAt(int index) const;
    static bool onTable(const Ball& b);
    // Switches the rules controller to the board's game type when it plays another.
    void ensureGameType(int type);
};
