#pragma once
// Tests run at several window sizes: a fixture made from a client fixture that starts the
// client at the parameter's size (closing a newcomer's help on joining, so the table takes the
// pointer), the sizes' names for the test names, and the table view's box on the stage.
#include "support/stage_boxes.h"

#include "table/CScreenDisplay.h"
#include "app/Program.h"
#include "table/CGameCtrl.h"
#include "kit/Stage.h"
#include "app/CCommonCtrl.h"

#include <gtest/gtest.h>

#include <string>

namespace windowsizes {

struct Size {
    int w, h;
};

inline std::string sizeName(Size s) { return std::to_string(s.w) + "x" + std::to_string(s.h); }

// The test names' suffix: "950x700".
struct SizeName {
    std::string operator()(const ::testing::TestParamInfo<Size>& i) const { return sizeName(i.param); }
};

// The size a round trip goes through from `s`: the large one from the small one and back.
inline Size other(Size s) { return s.w == 950 ? Size{1920, 1080} : Size{950, 700}; }

// The table view on the stage: the table screen's place at the laid-out size.
inline stageboxes::Box tableViewBox() {
    const CScreenDisplay& sd = *Program::commonCtrl->screenDisplay;
    const kit::Point at = Program::gameCtrl->localToGlobal({0, 0});
    return {at.x, at.y, at.x + sd._tableViewWidth, at.y + sd._tableViewHeight};
}

inline stageboxes::Box windowBox(const kit::Stage& stage) {
    return {0, 0, double(stage.stageWidth()), double(stage.stageHeight())};
}

template <class Fixture>
class AtSize : public Fixture, public ::testing::WithParamInterface<Size> {
protected:
    void SetUp() override {
        this->stageWidth = GetParam().w;
        this->stageHeight = GetParam().h;
        this->closeHelpOnJoin = true;
        Fixture::SetUp();
    }
};

} // namespace windowsizes
