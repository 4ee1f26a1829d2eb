#pragma once
// CCallShots: the called-pocket overlay of the table layer (DrawTable::callShotsCtrl). At an
// 8-ball table with call shots on, the shooter names the pocket for every shot but the break:
// one marker per pocket (a question mark, or an arrow on the called pocket); a press on a
// marker calls its pocket. The called pocket travels with the strike; the 8-ball rules judge
// it.
#include "base/CVector.h"
#include "kit/Sprite.h"

#include <cstdint>
#include <memory>
#include <vector>

class CCallShotPocket;

struct AimContext;
class CCallShots : public kit::Sprite {
public:
    // What the program hands the aiming.
    AimContext& ctx;
    explicit CCallShots(AimContext& ctx);
    ~CCallShots() override;

    bool _bCallShots = false;      // call shots in force at this table
    std::int32_t _pocketIdx = -1;  // the called pocket, -1 none
    bool bCheck = false;           // Check ran for the current shot
    bool bShown = true;            // the overlay is showing

    // Builds one marker per pocket of the play controller.
    void Init();
    // On: the markers show; off: they go.
    void Update(bool on);
    void Process();
    void ReSize(double scale);
    void Show();
    void Hide();
    // When the shot is set: calls the pocket the object ball's line points at, or asks the
    // player to click one.
    void Check();
    // Calls that pocket (-1: none, the player is to choose); nothing while no ball is chosen.
    void CallPocket(int idx);
    // On a reset of the aiming: the markers go back to their rest state.
    void Clear();
    // Where a press calls that pocket: its marker's picture on the stage; (0, 0) for a pocket
    // the overlay has no marker for.
    kit::Point MarkerOnStage(int idx) const;
    // The pocket whose marker (its picture or its press disc) lies at that stage point while
    // the markers show, whatever lies over it; -1 when none does. A widget drawn see-through
    // over a marker (the aim fine tuner, placed where the shot was set) hands it its press.
    int MarkerAt(kit::Point stagePoint) const;

    // The marker the line through p1 and p2 calls: of those it passes ahead of p1, the one
    // farthest from p1 (the lower index of equal distances); -1 when none.
    int PocketOnLine(const CVector& p1, const CVector& p2) const;

    const std::vector<std::shared_ptr<CCallShotPocket>>& pockets() const { return _pocket; }
    int totalPockets() const { return _totalPockets; }

private:
    std::vector<std::shared_ptr<CCallShotPocket>> _pocket;
    std::int32_t _totalPockets = 0;
    double _timer = 0;
    CVector _p1, _p2;
};
