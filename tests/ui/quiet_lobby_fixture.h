#pragma once
// QuietLobby: a whole logged-in client whose server is the test (FlowFixture), with the
// lobby-selection window of the start closed so that nothing lies over the chat line or the
// table; plus the pointer helpers and the window sizes the pictures are taken at.
#include "support/flow_fixture.h"

#include "app/Program.h"
#include "kit/DisplayObject.h"
#include "kit/HeadlessBackend.h"
#include "proto/Message.h"
#include "app/CCommonCtrl.h"

#include <cstdint>
#include <vector>

class QuietLobby : public flowtest::FlowFixture {
protected:
    void SetUp() override {
        FlowFixture::SetUp();
        Program::commonCtrl->DestroyGatewayLayer();
        step();
    }
    static kit::Point centreOf(const kit::DisplayObject& d) {
        const kit::Rectangle r = d.getBounds(d.stage());
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    void click(kit::Point p) {
        pressAt(p);
        release();
    }
    // The window at w × h (the client starts at 950 × 700), laid out again.
    void windowSize(int w, int h) {
        if (w == 950 && h == 700) return;
        backend().resizeWindow(w, h);
        step(3);
    }
    // The messages of one id sent since the last call, positioned after their header.
    std::vector<MyByteArray> sentOf(std::int32_t id) {
        std::vector<MyByteArray> out;
        for (const flowtest::Bytes& p : sent()) {
            MyByteArray m(p);
            if (proto::Header::Read(m).id == id) out.push_back(m);
        }
        return out;
    }
};
