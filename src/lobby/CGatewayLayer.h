#pragma once
// CGatewayLayer: the lobby-selection window, opened by the shared controller
// (CCommonCtrl::gatewaylayer) when the lobby connection is slow to come. Main::Process steps
// it every frame while it is open, whether or not a login has been accepted.
#include "kit/Sprite.h"

class CGatewayLayer : public kit::Sprite {
public:
    CGatewayLayer();
    // One frame: steps the window's lobby list when it has one.
    void Process();

    int processCount() const { return processCount_; }

private:
    int processCount_ = 0;
};
