/*
 * Keeps the table's size in table units, the cloth's size in screen pixels and the ratios between
 * them as one set that changes together. ApplyTableScale rewrites that set for a new scale; reset
 * also restores the display and control switches.
 */
#include "SimGlobals.h"

double SimGlobals::VPTableWidth = 2400;
double SimGlobals::VPTableHeight = 1200;
double SimGlobals::_scaleFactor = 1;
double SimGlobals::TABLE_CLOTH_WIDTH = 700;
double SimGlobals::TABLE_CLOTH_HEIGHT = 350;
double SimGlobals::VPToScreenTableWidth = 700.0 / 2400.0;
double SimGlobals::VPToScreenTableHeight = 350.0 / 1200.0;
double SimGlobals::ScreenToVPTableWidth = 2400.0 / 700.0;
double SimGlobals::ScreenToVPTableHeight = 1200.0 / 350.0;
bool SimGlobals::b3D = false;
bool SimGlobals::g_graphicsTextures = false;
int SimGlobals::g_bContrlType = SimGlobals::CONTROL_TYPE_MOBILE;

// s must not be 0, since the inverse ratios divide by it. At s = 2 the cloth is 1400 by 700, a
// table unit spans 1400 / 2400 = 0.583 pixels and a pixel 2400 / 1400 = 1.714 units.
void SimGlobals::ApplyTableScale(double s) {
    _scaleFactor = s;
    VPTableWidth = 2400;
    VPTableHeight = 1200;
    VPToScreenTableWidth = (s * 700) / 2400;
    VPToScreenTableHeight = (s * 350) / 1200;
    TABLE_CLOTH_WIDTH = s * 700;
    TABLE_CLOTH_HEIGHT = s * 350;
    ScreenToVPTableWidth = 2400 / (s * 700);
    ScreenToVPTableHeight = 1200 / (s * 350);
}

void SimGlobals::reset() {
    VPTableWidth = 2400;
    VPTableHeight = 1200;
    _scaleFactor = 1;
    TABLE_CLOTH_WIDTH = 700;
    TABLE_CLOTH_HEIGHT = 350;
    VPToScreenTableWidth = 700.0 / 2400.0;
    VPToScreenTableHeight = 350.0 / 1200.0;
    ScreenToVPTableWidth = 2400.0 / 700.0;
    ScreenToVPTableHeight = 1200.0 / 350.0;
    b3D = false;
    g_graphicsTextures = false;
    g_bContrlType = CONTROL_TYPE_MOBILE;
}
