/*
 * Keeps a scrolling list of lobbies that it fills from a page fetched over the web. Init starts
 * the request; the answer is parsed in AddPage, and Add puts each usable row in the first free
 * slot. Process ties the scroll offset m_y to the thumb and shows just the rows around the visible
 * window. Code that changes rows or sizes must set bUpdate, or Process may see an unmoved thumb
 * and skip the layout. Failures, including a page without a usable lobby, end in onFailure.
 */
#include "lobby/gateway/CGateway.h"

#include "base/Geometry.h"
#include "base/Settings.h"
#include "comms/CConnectCtrl.h"
#include "comms/ChatLines.h"
#include "comms/CommsContext.h"
#include "kit/Scheduler.h"
#include "kit/Trace.h"
#include "kit/URLLoader.h"
#include "lobby/LobbyContext.h"
#include "lobby/gateway/CGatewayObj.h"
#include "kit/BitmapData.h"
#include "kit/Graphics.h"
#include "ui/ListScrollBar.h"

#include <algorithm>
#include <cmath>

namespace {
void traceGateway(const char* method, const std::string& text) { KIT_TRACE("CGateway", method, text); }
} // namespace

CGateway::CGateway(LobbyContext& context, int max, int viewNum, int width, int height)
    : context(context), m_max(max), m_viewNum(viewNum), m_width(width), m_height(height) {
    // The slots are fixed for the list's life; a negative maximum gives none.
    obj.assign(static_cast<std::size_t>(std::max(0, m_max)), nullptr);
    // Must precede bar.Build, which takes the bar width measured here.
    Measure();
    m_ScrollHeight = m_height;
    bar.Build(*this, m_barWidth);
    m_surface = kit::Sprite::create();
    addChild(m_surface);
    DrawParts();
    m_ScrollImg->addEventListener(kit::MouseEvent::MOUSE_DOWN, this, &CGateway::OnMouseDownScrollImg);
    m_ScrollImg->addEventListener(kit::MouseEvent::MOUSE_UP, this, &CGateway::OnMouseUpScrollImg);
}

CGateway::~CGateway() { DeInit(); }

// Lays out what is there first and fetches afterwards, as the rows arrive later through the
// loader's events. Unlike Relayout, it neither measures the scale again nor rebuilds existing
// rows.
void CGateway::Init(int viewNum, int width, int height) {
    m_viewNum = viewNum;
    m_width = width;
    m_height = height;
    m_ScrollHeight = m_height;
    DrawParts();
    bUpdate = true;
    Process();
    GetGatewayData();
}

void CGateway::Measure() {
    const Geometry& g = context.geometry;
    m_objectHeight = 50 * g.gameScale;
    m_barWidth = static_cast<int>(20 * g.gameScaleX);
    m_gripWidth = m_barWidth / 3;
    m_gripHeight = static_cast<int>(3 * g.gameScaleY);
}

std::shared_ptr<CGatewayObj> CGateway::MakeRow(int i, const std::string& name, const std::string& desc,
                                               const std::string& address, int players, bool closed) const {
    return std::make_shared<CGatewayObj>(context, i, (m_width - m_barWidth) - 4 * context.geometry.gameScaleX,
                                         m_objectHeight, name, desc, address, players, closed);
}

// Rows take their size in the constructor, so each is rebuilt from its own data in the same slot
// instead of being resized.
void CGateway::Relayout(int width, int height) {
    const double oldRow = m_objectHeight;
    Measure();
    // m_y is in pixels, so it grows with the row height to keep the same row on top: -250 with
    // rows of 50 becomes -375 with rows of 75, still five rows down.
    if (oldRow > 0) m_y *= m_objectHeight / oldRow;
    m_width = width;
    m_height = height;
    m_ScrollHeight = m_height;
    for (auto& row : obj) {
        if (!row) continue;
        auto again =
            MakeRow(row->m_idx, row->lobby_name, row->lobby_desc, row->lobby_address, row->lobby_players, row->closed);
        // The index is read before the old row is removed, so the new one keeps its place in the
        // drawing order.
        const int at = m_surface->contains(row) ? m_surface->getChildIndex(row) : m_surface->numChildren();
        if (m_surface->contains(row)) m_surface->removeChild(row);
        m_surface->addChildAt(again, at);
        row = again;
    }
    DrawParts();
    bUpdate = true;
    Process();
}

void CGateway::DrawParts() {
    const auto solid = [](int w, int h, std::uint32_t rgb) {
        // At least one pixel each way, since a very small list would otherwise ask for a zero or
        // negative size, such as m_height - 2.
        return std::make_shared<kit::BitmapData>(std::max(1, w), std::max(1, h), false, 0xFF000000u | rgb);
    };
    ListScrollBar::DrawBackground(graphics(), m_width, m_height);

    bar.track->setBitmapData(solid(m_barWidth, m_height - 2, 0xDDDDDD));
    bar.track->setX(m_width - m_barWidth);
    bar.track->setY(0);

    bar.body->setBitmapData(solid(m_barWidth - 2, m_ScrollHeight, 0x666666));
    kit::Graphics& face = bar.face->graphics();
    face.clear();
    face.beginFill(0xBBBBBB);
    face.drawRect(1, 1, m_barWidth - 4, m_ScrollHeight - 2);
    face.endFill();
    m_ScrollImg->setX(m_width - m_barWidth - 1);
    m_ScrollImg->setY(m_ScrollYPos);

    // Drawn about x 0, so the bars' middle is where the grip stands.
    kit::Graphics& g = bar.grip->graphics();
    g.clear();
    g.beginFill(0x666666);
    g.drawRect(-m_gripWidth, -m_gripWidth, 2 * m_gripWidth, 2);
    g.drawRect(-m_gripWidth, 0, 2 * m_gripWidth, m_gripHeight);
    g.drawRect(-m_gripWidth, m_gripWidth, 2 * m_gripWidth, m_gripHeight);
    g.endFill();
    const double G = bar.grip->width();
    // With scale 1, a list 300 wide and a bar of 20, the grip is 12 wide and x is 300 - 12 + 4 - 2
    // = 290, the middle of the bar.
    bar.grip->setX(m_width - G + (m_barWidth - G) * 0.5 - 2 * context.geometry.gameScaleX);
    bar.grip->setY(0);

    bar.ClipTo(*this, m_width, m_height);
}

void CGateway::GetGatewayData() {
    const std::string url = CConnectCtrl::GatewayUrl(CConnectCtrl::LocalMode(&context.comms),
                                                     Settings::instance().getString("WEB_BASE"),
                                                     kit::Scheduler::instance().wallClockMs());
    // An earlier request is detached and closed first, so its answer cannot add rows beside those
    // of the new one.
    DetachLoader();
    if (loader) loader->close();
    loader = kit::URLLoader::create();
    loader->addEventListener(kit::Event::COMPLETE, this, &CGateway::OnLoadComplete);
    loader->addEventListener(kit::IOErrorEvent::IO_ERROR, this, &CGateway::OnLoadError);
    loader->load(kit::URLRequest(url));
}

void CGateway::DetachLoader() {
    if (!loader) return;
    loader->removeEventListener(kit::Event::COMPLETE, this, &CGateway::OnLoadComplete);
    loader->removeEventListener(kit::IOErrorEvent::IO_ERROR, this, &CGateway::OnLoadError);
}

void CGateway::OnLoadComplete(kit::Event&) {
    DetachLoader();
    // The text is copied out before the loader is dropped, so no finished request is still held
    // when AddPage calls onFailure.
    const std::string page = loader ? loader->data() : std::string();
    loader.reset();
    AddPage(page);
}

void CGateway::OnLoadError(kit::IOErrorEvent& e) {
    DetachLoader();
    loader.reset();
    traceGateway("OnLoadError", "the lobby list did not arrive: " + e.text);
    context.comms.lines.Post("Could not load the lobby list.", "995500");
    // Called last, when the loader is gone and the message posted, so the callback finds this
    // request fully ended.
    if (onFailure) onFailure();
}

void CGateway::AddPage(const std::string& page) {
    int added = 0;
    for (const GatewayLobby& row : CConnectCtrl::ParseGatewayPage(page)) {
        // A row that could never be connected to would only be a dead row to click.
        if (row.port < CConnectCtrl::MIN_PORT || row.port > CConnectCtrl::MAX_PORT) {
            traceGateway("OnLoadComplete", "row skipped: the port of " + row.address + " is outside 1-65534");
            continue;
        }
        Add(row.name, row.description, row.address, row.players, row.locked);
        ++added;
    }
    if (added == 0) {
        traceGateway("OnLoadComplete", "the page names no lobby to connect to");
        if (onFailure) onFailure();
        return;
    }
    traceGateway("OnLoadComplete", std::to_string(added) + (added == 1 ? " lobby" : " lobbies") + " listed");
}

void CGateway::Add(const std::string& name, const std::string& desc, const std::string& address, int players,
                   const std::string& locked) {
    // Only the exact text "true" closes a lobby; anything else, even "True" or an empty text,
    // leaves it open.
    const bool closed = locked == "true";
    const auto free = std::find(obj.begin(), obj.end(), nullptr);
    // With every slot taken the row is dropped without a message.
    if (free == obj.end()) return;
    const int i = static_cast<int>(free - obj.begin());
    auto row = MakeRow(i, name, desc, address, players, closed);
    *free = row;
    m_surface->addChild(row);
    bUpdate = true;
}

void CGateway::Process() {
    const int N = static_cast<int>(std::count_if(obj.begin(), obj.end(), [](const auto& o) { return o != nullptr; }));
    m_total = N;
    // Returns before the divisions by N below; bUpdate stays set for the first call that finds a
    // row.
    if (N == 0) return;
    const double H = m_height, h = m_objectHeight;
    const int V = m_viewNum;
    // During a drag the thumb sets the offset, otherwise the offset sets the thumb. With H 400, h
    // 50 and N 20, a thumb at 90 gives m_y = -(90 / 400) * 50 * 20 = -225.
    if (m_bMouseDownBar)
        m_y = -(m_ScrollImg->y() / H) * h * N;
    else
        m_ScrollImg->setY((-m_y / h) / N * H);
    m_ScrollGripImg->setY(m_ScrollImg->y() + m_ScrollImg->height() * 0.5);
    // bUpdate is needed because a new row can leave the thumb at the same y, for instance at the
    // top.
    if (m_ScrollImg->y() == m_ScrollGripImg_oldy && !bUpdate) return;
    bUpdate = false;
    m_ScrollGripImg_oldy = m_ScrollImg->y();
    m_ScrollImg->setScaleY(N > V ? double(V) / N : 1);
    // The thumb at the bottom of its track gives (V - N) rows up to rounding; a hair's
    // tolerance keeps the last page from starting one row early.
    int first = static_cast<int>(std::floor(-m_y / h + 1e-9));
    if (first < 0) {
        first = 0;
        m_y = 0;
    }
    // Holds the list at its last page: 20 rows with 8 in view stop at first = 12, m_y = -600 for
    // rows of 50. A list that fits does not scroll.
    if (first >= N - V) {
        if (N > V) {
            first = N - V;
            m_y = (V - N) * h;
        } else {
            m_y = 0;
        }
    }
    for (const auto& o : obj)
        if (o) o->setVisible(false);
    int n = 0, k = 0;
    for (const auto& o : obj) {
        if (!o) continue;
        if (n++ < first) continue;
        o->setVisible(true);
        o->setX(0);
        // The bracket is the part of the first row already scrolled off: m_y = -225 gives first =
        // 4 and 200 - 225 = -25, so that row starts at -23.
        o->setY(k * h + 2 + (first * h + m_y));
        // Two rows more than the view, because a partly scrolled list shows a cut row at both
        // ends.
        if (++k >= V + 2) break;
    }
}

void CGateway::ScrollMouseDown() {
    // The thumb is shortened by its scale, so its travel is the track less its present height. The
    // drag rectangle has no width, which keeps x fixed.
    const double room = std::max(0.0, m_height - m_ScrollImg->height());
    m_ScrollImg->startDrag(false, kit::Rectangle{m_ScrollImg->x(), 0, 0, room});
}

void CGateway::OnMouseDownScrollImg(kit::MouseEvent&) {
    m_bMouseDownBar = true;
    ScrollMouseDown();
}

void CGateway::OnMouseUpScrollImg(kit::MouseEvent&) {
    // From here m_y places the thumb again; Process took it from the thumb during the drag, so the
    // list stays where it was left.
    m_bMouseDownBar = false;
    m_ScrollImg->stopDrag();
}

// Also run by the destructor. The listeners are registered with this object's address, so they
// must be gone before it is.
void CGateway::DeInit() {
    if (m_ScrollImg) {
        m_ScrollImg->removeEventListener(kit::MouseEvent::MOUSE_DOWN, this, &CGateway::OnMouseDownScrollImg);
        m_ScrollImg->removeEventListener(kit::MouseEvent::MOUSE_UP, this, &CGateway::OnMouseUpScrollImg);
    }
    // The answer of a request still in flight must not reach a list that is going.
    DetachLoader();
    if (loader) loader->close();
    loader.reset();
}
