#pragma once
// CGateway: the list inside the lobby-selection window (CGatewayLayer): one row (CGatewayObj)
// per lobby of the gateway page, in the page's order and numbered from 1, at most m_max of
// them; eleven to a page, scrolled only by dragging the thumb of its scroll bar.
//
// Init asks for the page once. The page comes over plain HTTP and is read by the same parser
// as the automatic lobby choice (CConnectCtrl::ParseGatewayPage), so a row naming anything but
// a plain host, or a port outside 1-65534, never appears. A page that fails puts a line in the
// chat history and shows the window's cross, as does a page with no lobby to connect to; DeInit (the window going) cancels a request still in flight, so no answer
// reaches a list that is gone. The rows are masked to the list's area.
//
// Its scroll bar is made of the shared bar's parts but drawn its own way: a DDDDDD track, a thumb
// of a BBBBBB face framed in 666666 one pixel left of the track, and a grip of three 666666
// bars (a thin one above two thicker ones) centred on the bar at the thumb's middle.
#include "kit/Event.h"
#include "kit/Sprite.h"
#include "ui/ListScrollBar.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CGatewayObj;
struct LobbyContext;
namespace kit {
class URLLoader;
} // namespace kit

class CGateway : public kit::Sprite {
public:
    CGateway(LobbyContext& context, int max, int viewNum, int width, int height);

    LobbyContext& context;
    ~CGateway() override;

    void Init(int viewNum, int width, int height);
    // The list at that size and the window's scale of the moment: its parts, and its rows made
    // again from what the page said, scrolled to the same first row. Asks for nothing.
    void Relayout(int width, int height);
    void GetGatewayData();
    void OnLoadComplete(kit::Event& e);
    void OnLoadError(kit::IOErrorEvent& e);
    // The rows of a page, each through Add.
    void AddPage(const std::string& page);
    void Add(const std::string& name, const std::string& desc, const std::string& address, int players,
             const std::string& locked);
    void Process();
    void ScrollMouseDown();
    void OnMouseDownScrollImg(kit::MouseEvent& e);
    void OnMouseUpScrollImg(kit::MouseEvent& e);
    void DeInit();

    // What the window does when the page cannot be had or names no lobby to connect to.
    std::function<void()> onFailure;

    std::vector<std::shared_ptr<CGatewayObj>> obj;
    int m_max;
    int m_viewNum;
    int m_total = 0;
    int m_width = 0, m_height = 0;
    double m_objectHeight = 0;
    double m_y = 0;
    int m_barWidth = 0;
    int m_gripWidth = 0;   // half the grip bars' width, and their spacing
    int m_gripHeight = 0;  // the lower two grip bars' height
    int m_ScrollHeight = 0;
    int m_ScrollYPos = 0;
    // The shared bar's parts, drawn in this window's own colours and places (DrawParts).
    ListScrollBar bar;
    std::shared_ptr<kit::Sprite>& m_ScrollImg = bar.thumb;
    std::shared_ptr<kit::Sprite>& m_ScrollGripImg = bar.gripHolder;  // follows the thumb's middle
    double m_ScrollGripImg_oldy = 0;
    bool m_bMouseDownBar = false;
    bool bUpdate = true;
    std::shared_ptr<kit::Sprite> m_surface;
    std::shared_ptr<kit::URLLoader> loader;

private:
    void DetachLoader();
    // The row height and the scroll bar's measures at the window's scale of the moment.
    void Measure();
    // The row of lobby i, as wide as the list leaves a row at the scale of the moment.
    std::shared_ptr<CGatewayObj> MakeRow(int i, const std::string& name, const std::string& desc,
                                         const std::string& address, int players, bool closed) const;
    // The panel, track, thumb and grip for the list's present size.
    void DrawParts();
};
