#pragma once
// RecordingHost: the controllers outside comms as a test scripts them: bets, races and
// table records per table, the rules' state, a sit button, open IM windows; and a record of
// every dialog, overlay and window call the protocol makes.
#include "app/AppCommsHost.h"

#include <map>
#include <string>
#include <vector>

class RecordingHost : public AppCommsHost {
public:
    struct Notice {
        std::string text;
        int type;
        double x, y;
    };
    struct JoinDialog {
        int table, seat;
        std::string text;
        int joinType;
    };
    struct SitButtonPlace {
        double x, y, width;
    };

    // -- scripted --------------------------------------------------------------------------
    std::map<int, int> bets, races, simEndIdx, racks;
    std::map<int, bool> turn1P;
    int rulesType = 0, p1Spots = 0, nextBall = 0, calledPocket = -1, loginType = 0;
    std::map<int, SitButtonPlace> sitButtons;
    std::vector<int> imWindows;

    // -- recorded --------------------------------------------------------------------------
    std::vector<Notice> notices;
    std::vector<JoinDialog> joinDialogs;
    std::vector<std::string> overlayCalls;  // in call order
    std::vector<std::pair<int, std::string>> imLines;

    int GetBet(int table) override { return find(bets, table, 0); }
    int GetRaceTo(int table) override { return find(races, table, 0); }
    int GetSimEndIdx(int table) override { return find(simEndIdx, table, 0); }
    int GetRacks(int table) override { return find(racks, table, 0); }
    bool GetTurn1P(int table) override { return find(turn1P, table, false); }
    int RulesType() override { return rulesType; }
    int RulesP1Spots() override { return p1Spots; }
    int RulesNextBall() override { return nextBall; }
    int CalledPocketIdx() override { return calledPocket; }
    bool SitButton(int seat, double& x, double& y, double& width) override {
        auto it = sitButtons.find(seat);
        if (it == sitButtons.end()) return false;
        x = it->second.x;
        y = it->second.y;
        width = it->second.width;
        return true;
    }
    void CreateNoticeDlg(const std::string& text, int type, double x, double y) override {
        notices.push_back({text, type, x, y});
    }
    void CreateJoinTableDlg(int table, int seat, const std::string& text, int joinType) override {
        joinDialogs.push_back({table, seat, text, joinType});
    }
    void CreateDisconnectCtrl() override { overlayCalls.push_back("CreateDisconnectCtrl"); }
    void DisconnectCtrlConnect(bool connected) override {
        overlayCalls.push_back(connected ? "Connect(true)" : "Connect(false)");
    }
    void DestroyDisconnectCtrl() override { overlayCalls.push_back("DestroyDisconnectCtrl"); }
    void DestroyConnectStatus() override { overlayCalls.push_back("DestroyConnectStatus"); }
    void CreateGatewayLayer(bool force) override {
        overlayCalls.push_back(force ? "CreateGatewayLayer(true)" : "CreateGatewayLayer(false)");
    }
    std::vector<int> OpenIMWindows() override { return imWindows; }
    void IMMessage(int slot, const std::string& text, const std::string& colour) override {
        imLines.push_back({slot, text + "|" + colour});
    }
    int GetMyLoginType() override { return loginType; }

private:
    template <class V> static V find(const std::map<int, V>& m, int key, V fallback) {
        auto it = m.find(key);
        return it == m.end() ? fallback : it->second;
    }
};
