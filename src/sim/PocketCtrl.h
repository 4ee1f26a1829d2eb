#pragma once
// PocketCtrl: the six pockets of the table, numbered clockwise from the top-left one. Built
// once by the play controller's set-up, right after the boundary; the balls copy the pockets
// at their first pocket test and the call-shot markers read the screen centres.
#include "Pocket.h"

#include <cstdint>
#include <vector>

class Console;

class PocketCtrl {
public:
    Console* MyApp = nullptr;
    std::vector<Pocket> m_pocket;
    std::int32_t total_pockets = 0;

    explicit PocketCtrl(Console* owner);

    double S2Vx(double v) const;
    double S2Vy(double v) const;
    double V2Sx(double v) const;
    double V2Sy(double v) const;
};
