#include "table/TableViewCtrl.h"
#include "view/CBallStatsBoard.h"

#include "aim/Cue.h"
#include "aim/MouseCtrl.h"
#include "app/Main.h"
#include "table/CGameCtrl.h"
#include "table/CRulesCtrl.h"
#include "table/CTableCtrl.h"
#include "kit/Assets.h"
#include "kit/Errors.h"
#include "kit/Stage.h"
#include "kit/Trace.h"
#include "sim/Ball.h"
#include "sim/Console.h"

CBallStatsBoard::CBallStatsBoard(DrawTable* owner) : MyApp(owner) {}

CBallStatsBoard::~CBallStatsBoard() = default;

std::shared_ptr<kit::BitmapData> CBallStatsBoard::loadPicture(const std::string& id, int w, int h) {
    // A missing picture must not stop the table: the board shows an empty cell instead.
    if (kit::Assets::exists(id)) {
        try {
            if (auto data = kit::Assets::getBitmapData(id)) return data;
        } catch (const kit::AssetError&) {
        }
    }
    KIT_TRACE("CBallStatsBoard", "loadPicture", "no picture \"" + id + "\"; an empty one stands in");
    return kit::BitmapData::create(w, h, true, 0x00000000);
}

std::shared_ptr<kit::Bitmap> CBallStatsBoard::cutBall(int cell) const {
    auto data = kit::BitmapData::create(CELL, CELL, true, 0x00000000);
    if (tex && tex->bitmapData())
        data->copyPixels(*tex->bitmapData(), kit::Rectangle{double(CELL * cell), 0, double(CELL), double(CELL)},
                         kit::Point{0, 0}, false);
    return kit::Bitmap::create(data, "auto", true);
}

void CBallStatsBoard::stepFade(std::vector<double>& list, std::size_t index, bool onTable) {
    if (onTable) {
        if (list.size() <= index) list.resize(index + 1, 0.0);
        list[index] = 1;
    } else if (index < list.size() && list[index] > 0) {
        list[index] -= FADE_STEP;
    }
}

double CBallStatsBoard::fadeAt(const std::vector<double>& list, std::size_t index) {
    return index < list.size() ? list[index] : 0.0;
}

const Ball* CBallStatsBoard::ballAt(int index) {
    const Console* console = Main::gameCtrl ? Main::gameCtrl->console.get() : nullptr;
    return console ? console->ball(index) : nullptr;
}

bool CBallStatsBoard::onTable(const Ball& b) { return (b.m_flags & Flg_BALL_ACTIVE) != 0; }

CRulesCtrl* CBallStatsBoard::rulesCtrl() { return Main::tableCtrl ? Main::tableCtrl->rulesCtrl.get() : nullptr; }

void CBallStatsBoard::ensureGameType(int type) {
    if (CRulesCtrl* rc = rulesCtrl(); rc && rc->m_gameType != type) rc->SetGameType(type);
}

void CBallStatsBoard::OnMouseDown(kit::MouseEvent&) {
    TableViewCtrl* view = Main::gameCtrl ? Main::gameCtrl->tableView.get() : nullptr;
    if (!view || !view->console()) return;
    // Once the second click has set the shot, the board is no part of the aim.
    if (view->cue && view->cue->select == 2) return;
    if (!view->mouseCtrl || !stage()) return;
    view->mouseCtrl->Click(stage()->mouseX(), stage()->mouseY());
}
