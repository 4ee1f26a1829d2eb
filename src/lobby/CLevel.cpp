#include "lobby/CLevel.h"

#include "base/ClearPlace.h"
#include "base/Geometry.h"
#include "base/Levels.h"
#include "lobby/LobbyContext.h"
#include "table/CGameCtrl.h"
#include "ui/CButton.h"
#include "lobby/CGamesRemaining.h"
#include "base/NumberText.h"
#include "comms/Shell.h"
#include "comms/Users.h"
#include "kit/Assets.h"
#include "kit/BitmapData.h"
#include "kit/BitmapFilter.h"
#include "kit/Trace.h"
#include "ui/LobbyText.h"

#include <algorithm>

CLevel::CLevel(LobbyContext& context) : context(context) {
    addEventListener(kit::Event::ADDED_TO_STAGE, this, &CLevel::OnAddedToStage);
    addEventListener(kit::Event::ENTER_FRAME, this, &CLevel::OnEnterFrame);
}

const kit::DisplayObject* CLevel::standButton() const {
    const CGameCtrl* game = context.game.get();
    return game ? game->standButton.get() : nullptr;
}

const CGameCtrl* CLevel::table() const {
    const CGameCtrl* game = context.game.get();
    return game && parent() == game ? game : nullptr;
}

void CLevel::OnEnterFrame(kit::Event&) {
    // The table places Stand after a match or a seat change, and the store's pages as they
    // open and close, and cannot tell the lobby above it; the text follows them the frame
    // they moved, by Stand's place and the table's count of the pages' changes.
    if (!level_tf || level_tf->text().empty()) return;
    const kit::DisplayObject* stand = standButton();
    const bool standMoved = stand && (stand->x() != standSeen_[0] || stand->y() != standSeen_[1] ||
                                      stand->visible() != (standSeen_[2] != 0));
    const CGameCtrl* game = table();
    if (!standMoved && (game ? game->StorePagesStamp() : 0) == storeSeen_) return;
    Show(level, level_progress);
}

int CLevel::ProgressMax(int level) { return Levels::ProgressMax(level); }

std::string CLevel::ProgressText(double progress, int max) {
    return NumberText::realToText(progress) + " / " + std::to_string(max) + " XP";
}

void CLevel::OnAddedToStage(kit::Event&) {
    removeEventListener(kit::Event::ADDED_TO_STAGE, this, &CLevel::OnAddedToStage);
    Build();
}

void CLevel::FollowScale() {
    // Built when it reaches the stage, at the scale in force then; a bar made otherwise has no
    // scale of its own to follow.
    if (!background || builtFor_[1] == 0) return;
    const Geometry& g = context.geometry;
    if (builtFor_[0] == g._screenWidth && builtFor_[1] == g.gameScale && builtFor_[2] == g.gameScaleY) return;
    const bool shown = level_tf && !level_tf->text().empty();
    removeChildren();
    Build();
    if (shown) Show(level, level_progress);
}

void CLevel::Build() {
    const double s = context.geometry.gameScale, sy = context.geometry.gameScaleY;
    builtFor_[0] = context.geometry._screenWidth;
    builtFor_[1] = s;
    builtFor_[2] = sy;
    const double w = context.geometry._screenWidth * 0.7 / 12, h = 14 * sy;
    background = kit::Sprite::create();
    background->graphics().beginFill(0xFFFFFF, 1);
    for (int i = 0; i < 12; ++i) {
        background->graphics().drawRoundRect(i * w, 0, w, h, 4, 4);
        background->graphics().drawRoundRect(i * w + 1, 1, w - 2, h - 2, 4, 4);
    }
    background->graphics().endFill();
    const int bw = std::max(1, static_cast<int>(background->width()));
    const int bh = std::max(1, static_cast<int>(background->height()));
    level_progress_bmp =
        kit::Bitmap::create(std::make_shared<kit::BitmapData>(bw, bh, false, 0xFF0071FCu), "auto", true);
    level_progress_bmp->setY(1);
    levelMask = kit::Bitmap::create(std::make_shared<kit::BitmapData>(bw, bh, false, 0xFFFFFFFFu));
    addChild(level_progress_bmp);
    addChild(background);
    addChild(levelMask);
    levelMask->setX(-300);
    level_progress_bmp->setMask(levelMask);

    // The text keeps its object through a rebuild: others may hold it.
    if (!level_tf) level_tf = kit::TextField::create();
    level_tf->setDefaultTextFormat(LobbyText::Format("Arial Bold", LobbyText::FontSize(12, s), 0xFFFFFF));
    level_tf->setAutoSize("left");
    level_tf->setMouseEnabled(false);
    level_tf->setX((background->width() - level_tf->width()) / 2);
    level_tf->setY(-3 * sy);
    auto glow = std::make_shared<kit::GlowFilter>();
    glow->color = 0x000000;
    level_tf->setFilters({glow});
    addChild(level_tf);
}

void CLevel::Init() {
    const Users* users = context.users();
    const User* me = users && users->users[0].idx != -1 ? &users->users[0] : nullptr;
    Show(me ? me->level : 0, me ? me->level_progress : 0);
    CGameCtrl* game = context.game.get();
    if (game && game->gamesremaining) game->gamesremaining->UpdateLevel();
}

void CLevel::Show(int lvl, double progress) {
    level = lvl;
    level_progress = progress;
    level_progress_max = ProgressMax(level);
    if (!level_tf) return;  // not on the stage yet: nothing is drawn
    level_tf->setText(ProgressText(level_progress, static_cast<int>(level_progress_max)));
    KIT_TRACE("CLevel", "Show", "level " + std::to_string(level) + ": " + level_tf->text());
    // A level that needs no experience shows an empty bar.
    const double share = level_progress_max > 0 ? std::clamp(level_progress / level_progress_max, 0.0, 1.0) : 0.0;
    levelMask->setX(-(1 - share) * level_progress_bmp->width());
    // Centred on the bar, unless that reaches the place of the Stand button of seat 1, just
    // right of the table's middle: a long text ("200 / 1118 XP") ends short of it instead.
    const Geometry& g = context.geometry;
    const double standLeft = kStandSeat1X * g._tableWidth - 4 * g.gameScale - x();
    level_tf->setX(std::min((background->width() - level_tf->width()) / 2, standLeft - level_tf->width()));
    level_tf->setY(-1 * context.geometry.gameScaleY);
    // Nor under the Stand button where it lies now (beside the player's name before a start,
    // on the seat's line after it): the text goes to the button's free side.
    const kit::DisplayObject* stand = standButton();
    if (stand) standSeen_ = {stand->x(), stand->y(), stand->visible() ? 1.0 : 0.0};
    if (stand && stand->visible() && parent() && stand->parent() == parent()) {
        const kit::Rectangle s = stand->getBounds(this), t = level_tf->getBounds(this);
        if (s.x < t.right() && t.x < s.right() && s.y < t.bottom() && t.y < s.bottom()) {
            const double gap = 4 * g.gameScale;
            const bool leftOfStand = t.x + t.width / 2 < s.x + s.width / 2;
            level_tf->setX(leftOfStand ? s.x - gap - t.width : s.right() + gap);
        }
    }
    // Nor under an open store's pages, which reach the rail in a window whose table is bounded
    // by its height: along the rail to the nearest place beside them, clear of Stand too.
    const CGameCtrl* game = table();
    storeSeen_ = game ? game->StorePagesStamp() : 0;
    std::vector<kit::Rectangle> obstacles = game ? game->ShopPagesIn(*this) : std::vector<kit::Rectangle>{};
    if (obstacles.empty()) return;
    if (stand && stand->visible() && parent() && stand->parent() == parent()) obstacles.push_back(stand->getBounds(this));
    const kit::Rectangle t = level_tf->getBounds(this);
    if (!clearplace::meetsAny(t, obstacles)) return;
    if (const auto clearX = clearplace::nearestClearX(t, obstacles, -x(), g._tableWidth - x(), 4 * g.gameScale))
        level_tf->setX(level_tf->x() + *clearX - t.x);
}

