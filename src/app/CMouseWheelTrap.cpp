#include "app/CMouseWheelTrap.h"

#include "kit/ExternalInterface.h"
#include "kit/Stage.h"

#include <memory>

namespace {
// The stage that setup listens on, so a second setup on it adds nothing.
const kit::Stage* g_setupStage = nullptr;
std::weak_ptr<void> g_setupStageLife;
} // namespace

// The page script: a page-wide flag with its setter, and one wheel handler (modern and older
// event names) that cancels the page's scrolling while the flag says so. Scrolling starts
// allowed.
const std::string CMouseWheelTrap::JAVASCRIPT =
    "(function(){"
    "var allow=true;"
    "window." + JS_METHOD + "=function(a){allow=!!a;};"
    "function onWheel(e){e=e||window.event;if(allow)return true;"
    "if(e.preventDefault)e.preventDefault();e.returnValue=false;return false;}"
    "window.onmousewheel=document.onmousewheel=onWheel;"
    "if(window.addEventListener){window.addEventListener('DOMMouseScroll',onWheel,false);"
    "window.addEventListener('wheel',onWheel,{passive:false});}"
    "window." + JS_METHOD + "(true);"
    "})();";

void CMouseWheelTrap::setup(kit::Stage& stage) {
    if (g_setupStage == &stage && !g_setupStageLife.expired()) return;
    g_setupStage = &stage;
    g_setupStageLife = stage.lifeToken();
    stage.addEventListener<kit::MouseEvent>(kit::MouseEvent::MOUSE_MOVE, [](kit::MouseEvent& e) { OnMouseMove(e); });
    stage.addEventListener(kit::Event::MOUSE_LEAVE, [](kit::Event& e) { OnMouseLeave(e); });
}

void CMouseWheelTrap::OnMouseMove(kit::MouseEvent&) { allowBrowserScroll(false); }

void CMouseWheelTrap::OnMouseLeave(kit::Event&) { allowBrowserScroll(true); }

void CMouseWheelTrap::allowBrowserScroll(bool allow) {
    createMouseWheelTrap();
    if (allow == _browserScrollEnabled) return;
    _browserScrollEnabled = allow;
    if (kit::ExternalInterface::available) kit::ExternalInterface::call(JS_METHOD, allow);
}

void CMouseWheelTrap::createMouseWheelTrap() {
    if (_mouseWheelTrapped) return;
    // Set before asking the page, so a page without the bridge is never asked again.
    _mouseWheelTrapped = true;
    if (kit::ExternalInterface::available) kit::ExternalInterface::call("eval", JAVASCRIPT);
}

void CMouseWheelTrap::ResetStatics() {
    _browserScrollEnabled = true;
    _mouseWheelTrapped = false;
    g_setupStage = nullptr;
    g_setupStageLife.reset();
}
