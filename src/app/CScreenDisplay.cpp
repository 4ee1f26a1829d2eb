/*
 * Reads the stage's size into the screen fields and then has Main rescale, on first reaching the
 * stage and again at each Resize.
 */
#include "app/CScreenDisplay.h"

#include "app/Main.h"
#include "kit/Stage.h"

CScreenDisplay::CScreenDisplay() { addEventListener(kit::Event::ADDED_TO_STAGE, this, &CScreenDisplay::OnAddedToStage); }

void CScreenDisplay::OnAddedToStage(kit::Event&) {
    removeEventListener(kit::Event::ADDED_TO_STAGE, this, &CScreenDisplay::OnAddedToStage);
    _tableViewWidth = 960;
    _tableViewHeight = 523.2;
    UpdateStageSize();
}

void CScreenDisplay::UpdateStageSize() {
    // Off the stage the last size stays, yet Main still rescales.
    if (kit::Stage* s = stage()) {
        _screenWidth = s->stageWidth();
        _screenHeight = s->stageHeight();
    }
    Main::UpdateScale();
}

void CScreenDisplay::Resize() { UpdateStageSize(); }

void CScreenDisplay::Process() {}
