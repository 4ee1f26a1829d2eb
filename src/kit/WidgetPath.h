#pragma once
// WidgetPath: finds a display object the way a script names it, by the names the objects
// carry rather than by pixels, so scripts keep working when a layout moves.
//
// A path is names joined by "/": "noticeDlg/btnYes" is an object named "btnYes" whose nearest
// named ancestor is named "noticeDlg", and so on up the path. Unnamed objects between are not
// part of the path; the first name may have further named ancestors above it.
#include "kit/DisplayObject.h"

#include <string>
#include <string_view>
#include <vector>

namespace kit {
class Stage;
}

namespace widgetpath {

// The names of a path, or empty when the path is malformed (empty, or an empty name in it).
std::vector<std::string> split(std::string_view path);

// The objects under `root` (itself included) that the path names, in display order.
std::vector<kit::DisplayObject*> findAll(kit::DisplayObject& root, const std::vector<std::string>& names);

// The centre of what shows of an object in the window, and whether a pointer there reaches
// it: shown, and nothing covers it or takes its input away.
bool pointAt(kit::DisplayObject& target, double& x, double& y);

// The topmost object the path names that a pointer reaches at its centre, with that centre.
kit::DisplayObject* reachable(kit::Stage& stage, const std::vector<std::string>& names, double& x, double& y);

} // namespace widgetpath
