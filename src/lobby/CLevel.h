#pragma once
// CLevel: the experience bar of the table screen (CGameCtrl::myLevel): twelve framed cells
// filled from the left in blue as the local player's experience grows towards the next
// level, under the text "gathered / needed XP". Built when first added to the stage, and again
// by FollowScale when the window's size or scale changed since; Init reads the local record again.
#include "ui/CLevelRequired.h"
#include "kit/Bitmap.h"
#include "kit/Event.h"
#include "kit/Sprite.h"
#include "kit/TextField.h"

#include <array>
#include <cstdint>
#include <vector>
#include <memory>
#include <string>

struct Geometry;
struct LobbyContext;

class CGameCtrl;

class CLevel : public kit::Sprite {
public:
    explicit CLevel(LobbyContext& context);

    LobbyContext& context;

    void OnAddedToStage(kit::Event& e);
    // Built again, showing what it showed, when the window's width or the widgets' scale is
    // not the one it was built for (a window made smaller or larger after it opened).
    void FollowScale();
    // The local player's level and experience; a record without them reads 0.
    void Init();
    // Shows that level and experience (what Init does with the local record's).
    void Show(int level, double progress);

    // trunc(level^1.5 × 100): the experience that completes a level.
    static int ProgressMax(int level);
    // "gathered / needed XP".
    static std::string ProgressText(double progress, int max);

    // Where the Stand button of seat 1 lies, as a share of the table's width.
    static constexpr double kStandSeat1X = 0.54;

    int level = 0;
    double level_progress = 0;
    double level_progress_max = 0;
    std::shared_ptr<kit::Sprite> background;
    std::shared_ptr<kit::Bitmap> level_progress_bmp, levelMask;
    std::shared_ptr<kit::TextField> level_tf;

private:
    void Build();
    void OnEnterFrame(kit::Event& e);
    const kit::DisplayObject* standButton() const;
    std::array<double, 3> standSeen_{};  // Stand's x, y and visibility when the text was placed
    // The table screen the bar lies on; none off a table.
    const CGameCtrl* table() const;
    std::uint64_t storeSeen_ = 0;  // the table's count of the store pages' changes when the text was placed
    double builtFor_[3] = {0, 0, 0};  // the window's width and the two widgets' scales
};

