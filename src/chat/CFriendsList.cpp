/*
 * Shows friends as a strip of entries that scrolls sideways, highest rating first, with a
 * draggable thumb below. Entries live in a fixed array of slots; the methods that change them set
 * bUpdate, and the next Process counts the entries, moves the strip and calls Layout if the flag
 * is set or the thumb has moved. The scroll position m_x is a pixel offset that runs from 0
 * downwards, 80 for each entry. While the thumb is held m_x follows it; otherwise the thumb
 * follows m_x, which glides on with the speed m_vx.
 */
#include "chat/CFriendsList.h"

#include "base/LocalPlayer.h"
#include "base/Geometry.h"
#include "chat/ChatContext.h"
#include "comms/PlayerListHost.h"
#include "comms/Shell.h"
#include "comms/Users.h"
#include "table/CTableCtrl.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/Event.h"
#include "kit/HtmlText.h"
#include "kit/Shape.h"
#include "kit/Stage.h"

#include <cmath>

namespace {

// At least 1 × 1, so a list made with no size still gets a bitmap; the top byte makes the colour
// opaque, 0xCCCCCC becoming 0xFFCCCCCC.
std::shared_ptr<kit::BitmapData> solid(int w, int h, std::uint32_t rgb) {
    return std::make_shared<kit::BitmapData>(std::max(1, w), std::max(1, h), false, 0xFF000000u | rgb);
}

// The index is checked before the lookup: -1 (no table), a missing table list or a number past its
// end means "not the host".
bool hostOf(const ChatContext& ctx, int tableIdx, const std::string& uid) {
    const CTableCtrl* tables = ctx.tables.get();
    if (tableIdx < 0 || !tables || tableIdx >= int(tables->m_tables.size())) return false;
    return tables->m_tables[std::size_t(tableIdx)].host_uid == uid;
}

} // namespace

CFriendsList::CFriendsList(ChatContext& context, int max, int viewNum, int width, int height)
    : m_max(max), m_viewNum(viewNum), m_width(width), m_height(height), m_ScrollWidth(width), ctx_(context) {
    m_grip = std::make_shared<kit::Shape>();
    m_border = std::make_shared<kit::Shape>();
    // The number of slots is fixed here, and a null pointer marks a free one; a negative max gives
    // none.
    obj.assign(std::size_t(std::max(0, max)), nullptr);
    addEventListener(kit::MouseEvent::MOUSE_DOWN, this, &CFriendsList::OnMouseDown);
    addEventListener(kit::MouseEvent::MOUSE_UP, this, &CFriendsList::OnMouseUp);
    addEventListener(kit::MouseEvent::MOUSE_OUT, this, &CFriendsList::OnMouseOut);
    addEventListener(kit::MouseEvent::MOUSE_OVER, this, &CFriendsList::OnMouseOver);
    m_ScrollBG = kit::Bitmap::create(solid(width, 14, 0xCCCCCC));
    m_ScrollBG->setY(height - 14);
    addChild(m_ScrollBG);
    m_ScrollImg = std::make_shared<kit::Sprite>();
    m_scroller_bmp = kit::Bitmap::create(solid(m_ScrollWidth, 12, 0x666666));
    m_ScrollImg->addChild(m_scroller_bmp);
    DrawThumb();
    m_ScrollImg->addChild(m_border);
    m_ScrollImg->setX(m_ScrollXPos);
    m_ScrollImg->setY(height - 13);
    addChild(m_ScrollImg);
    m_ScrollImg->addEventListener(kit::MouseEvent::MOUSE_DOWN, this, &CFriendsList::OnMouseDownScrollImg);
    m_ScrollGripImg = std::make_shared<kit::Sprite>();
    // Three bars grouped around x 0, so Process can set the grip's sprite straight to the middle
    // of the thumb.
    for (double x : {-4.0, 0.0, 4.0}) {
        m_grip->graphics().beginFill(0x666666);
        m_grip->graphics().drawRect(x, 0, 2, 8);
    }
    m_grip->graphics().endFill();
    m_grip->setY(height - 11);
    m_ScrollGripImg->addChild(m_grip);
    addChild(m_ScrollGripImg);
    maskingShape = std::make_shared<kit::Shape>();
}

// The light area starts one pixel in and is 10 high on a dark bar of 12, which leaves a dark frame
// one pixel wide.
void CFriendsList::DrawThumb() {
    m_border->graphics().clear();
    m_border->graphics().beginFill(0xBBBBBB);
    m_border->graphics().drawRect(1, 1, m_ScrollWidth - 2, 10);
    m_border->graphics().endFill();
}

// Takes a new size and starts again at the first entry with no speed. The entries stay in their
// slots. m_ScrollWidth has to be set before DrawThumb, which draws from it.
void CFriendsList::Init(int viewNum, int width, int height) {
    m_viewNum = viewNum;
    m_width = width;
    m_height = height;
    UpdateMask();
    m_ScrollWidth = m_width;
    m_ScrollXPos = 0;
    m_x = 0;
    m_vx = 0;
    graphics().clear();
    graphics().beginFill(0x222222, 1);
    graphics().drawRoundRect(0, 0, m_width, m_height, 5, 5);
    graphics().beginFill(0xEEEEEE);
    graphics().drawRoundRect(1, 1, m_width - 2, m_height - 2, 5, 5);
    graphics().endFill();
    m_ScrollBG->setBitmapData(solid(m_width, 14, 0xCCCCCC));
    m_scroller_bmp->setBitmapData(solid(m_ScrollWidth, 12, 0x666666));
    DrawThumb();
    m_ScrollImg->setX(m_ScrollXPos);
    m_ScrollImg->setY(m_height - 13);
}

// Drawn in the list's own coordinates and added as its child, so the clipping moves along with the
// list.
void CFriendsList::UpdateMask() {
    maskingShape->graphics().clear();
    maskingShape->graphics().beginFill(0xFFFFFF, 1);
    maskingShape->graphics().drawRect(0, 0, m_width, m_height);
    maskingShape->graphics().endFill();
    addChild(maskingShape);
    setMask(maskingShape);
}

bool CFriendsList::Add(const std::string& uid, const std::string& name, int rating, const std::string& sex,
                       bool member, int tableIdx) {
    int slot = -1;
    // Takes the lowest free slot, so a gap left by Remove is filled again; slot order therefore
    // says nothing about the order on screen. With no gap left the list stays unchanged.
    for (int i = 0; i < m_max && slot == -1; ++i)
        if (!obj[std::size_t(i)]) slot = i;
    if (slot == -1) return false;
    auto entry = std::make_shared<CFriendsListObj>(ctx_, this, slot, uid, name, rating, sex, member, tableIdx,
                                                   hostOf(ctx_, tableIdx, uid));
    obj[std::size_t(slot)] = entry;
    addChild(entry);
    ctx_.players.friendAdded();
    bUpdate = true;
    return false;
}

// Clears each slot with this uid, not just the first. The entry leaves the display before its
// pointer is reset, and the other entries keep their slots.
bool CFriendsList::Remove(const std::string& uid) {
    for (auto& e : obj)
        if (e && e->m_uid == uid) {
            removeChild(e.get());
            e.reset();
        }
    bUpdate = true;
    return true;
}

bool CFriendsList::RemoveAll() {
    for (auto& e : obj)
        if (e) {
            removeChild(e.get());
            e.reset();
        }
    bUpdate = true;
    return true;
}

// Stands still while the local player sits at a table. The count comes first, because the
// conversions between thumb and strip below both use m_total.
void CFriendsList::Process() {
    if (ctx_.local.AtTable()) return;
    m_total = 0;
    for (const auto& e : obj)
        if (e) {
            ++m_total;
            e->Process();
        }
    if (m_bMouseDownBar) {
        m_vx = 0;
        // The thumb's share of the width becomes the strip's offset: at x 100 of 400 with 10
        // entries, 0.25 × -800 = -200.
        m_x = m_ScrollImg->x() / m_width * -80 * m_total;
    } else {
        // The reverse conversion: -200 / -80 / 10 × 400 = 100. An empty list is handled apart, as
        // it would divide by zero.
        m_ScrollImg->setX(m_total == 0 ? 0 : m_x / -80 / m_total * m_width);
        m_x += m_vx;
        // The speed loses 7% a step, so a push of 10 carries the strip about 10 / 0.07 = 143 px in
        // all.
        m_vx *= 0.93;
    }
    m_ScrollGripImg->setX(m_ScrollImg->x() + m_ScrollImg->width() * 0.5);
    if (m_ScrollGripImg->x() == m_ScrollGripImg_oldx && !bUpdate) return;
    Layout();
}

// Limits the scroll position, then picks the entries by rating and places those in view. It relies
// on m_total from the same Process call.
void CFriendsList::Layout() {
    bUpdate = false;
    m_ScrollGripImg_oldx = m_ScrollGripImg->x();
    // The thumb shows the visible share: 4 of 10 entries give 0.4 of its width, and a list that
    // fits gives the full width.
    m_ScrollImg->setScaleX(m_total > m_viewNum ? double(m_viewNum) / m_total : 1.0);
    // The number of entries scrolled off to the left: an offset of -200 gives floor(2.5) = 2.
    int first = int(std::floor(m_x / -80));
    if (first < 0) {
        first = 0;
        m_vx = 0;
        m_x = 0;
    }
    // Stops at the last full view: 10 entries with 4 in view end at first 6 and m_x -480. A list
    // that fits is held at 0.
    if (first >= m_total - m_viewNum) {
        m_vx = 0;
        if (m_total > m_viewNum) {
            first = m_total - m_viewNum;
            m_x = double(m_viewNum - m_total) * 80;
        } else {
            first = 0;
            m_x = 0;
        }
    }
    for (const auto& e : obj)
        if (e) e->setVisible(false);
    std::vector<bool> marked(obj.size(), false);
    int shown = 0, placed = 0;
    double offset = 2;
    // Each round picks the highest rating not yet marked; on a tie the lower slot wins. Entries
    // rated 0 or less are not picked, so they stay hidden although m_total counts them.
    for (int round = 0; round < m_max; ++round) {
        int best = -1;
        for (std::size_t i = 0; i < obj.size(); ++i)
            if (obj[i] && !marked[i] && obj[i]->m_rating > 0 && (best == -1 || obj[i]->m_rating > obj[std::size_t(best)]->m_rating))
                best = int(i);
        if (best == -1) continue;
        marked[std::size_t(best)] = true;
        CFriendsListObj& e = *obj[std::size_t(best)];
        if (shown >= first) {
            e.setVisible(true);
            // With first 2, m_x -200 and offset 2 the entry lands at -38, partly off the left
            // edge, and the next at 44.
            e.setX(first * 80 + m_x + offset);
            e.UpdateMask();
            ++placed;
            offset += 82;
        }
        ++shown;
        // Stops two entries beyond the view's number, enough to fill the partly visible places at
        // both edges.
        if (placed > m_viewNum + 1) break;
    }
}

// The pointer is borrowed from the slot and ends with it, so it must not be kept across a Remove
// or RemoveAll.
CFriendsListObj* CFriendsList::First(const std::string& uid) const {
    for (const auto& e : obj)
        if (e && e->m_uid == uid) return e.get();
    return nullptr;
}

// The format is applied after the text, since it acts on the characters already there. m_rating
// must be stored too, as Layout sorts by it and not by the text.
void CFriendsList::WriteRating(CFriendsListObj& e, int rating) {
    e.format.color = CFriendsListObj::RatingColour(rating);
    e.format.size = 12;
    e.format.font = "Arial Black";
    e.ratingText->setHtmlText("|R| " + std::to_string(rating));
    e.ratingText->setTextFormat(e.format);
    e.m_rating = rating;
}

void CFriendsList::UpdateRating(const std::string& uid) {
    if (CFriendsListObj* e = First(uid)) {
        const Users* users = ctx_.shell ? ctx_.shell->m_users.get() : nullptr;
        // Without a users table the rating is written as 0, and Layout then leaves the entry out
        // of view.
        WriteRating(*e, users ? users->GetRatingFromUID(uid) : 0);
    }
    bUpdate = true;
}

// idx is a slot in obj, not a place on the strip; a number out of range or an empty slot changes
// no entry.
void CFriendsList::UpdateRatingByIdx(int idx, int rating) {
    if (idx >= 0 && idx < m_max && idx < m_total && obj[std::size_t(idx)]) WriteRating(*obj[std::size_t(idx)], rating);
    bUpdate = true;
}

void CFriendsList::UpdateAllRatings() {
    for (const auto& e : obj)
        if (e) uids.push_back(e->m_uid);
    if (ctx_.shell) ctx_.shell->SendServerFriendsRatingsRequest(uids);
    bUpdate = true;
}

void CFriendsList::UpdateTable(const std::string& uid, int tableIdx) {
    if (CFriendsListObj* e = First(uid)) {
        e->m_tableIdx = tableIdx;
        // The field reads its text as HTML, so the table text is escaped to show as written.
        e->tableDetailsText->setHtmlText(
            kit::HtmlText::escape(std::string_view(CFriendsListObj::TableText(tableIdx, hostOf(ctx_, tableIdx, uid)))));
        e->format.font = "Arial Black";
        e->format.color = 0x555555u;
        e->format.size = 11;
        if (e->tableDetailsText->length() > 0) e->tableDetailsText->setTextFormat(e->format);
    }
    bUpdate = true;
}

void CFriendsList::UpdateImage(const std::string& uid, const std::optional<std::string>& url) {
    if (CFriendsListObj* e = First(uid)) {
        e->UpdateImage(url);
        bUpdate = true;
    }
}

void CFriendsList::OnMouseDown(kit::MouseEvent& e) {
    if (!(e.stageY > y() + height() - 14)) m_bMouseDownItems = true;
}

void CFriendsList::OnMouseUp(kit::MouseEvent&) {
    MouseUp();
    ScrollMouseUp();
}

void CFriendsList::OnMouseOut(kit::MouseEvent&) {
    // -1 stands for "no earlier position": the next move then records where the pointer is and
    // adds no speed, which avoids a jump on re-entry.
    m_OldmouseX = m_mouseX = -1;
    bOnMouseOver = false;
}

void CFriendsList::OnMouseOver(kit::MouseEvent&) { bOnMouseOver = true; }

void CFriendsList::OnMouseDownScrollImg(kit::MouseEvent&) {
    m_bMouseDownBar = true;
    ScrollMouseDown();
}

// Turns a drag into speed, not position: a move of 30 px to the right adds 3 to m_vx, and Process
// does the scrolling.
void CFriendsList::OnMouseMove(kit::MouseEvent& e) {
    if (!m_bMouseDownItems) return;
    m_OldmouseX = m_mouseX;
    m_mouseX = e.stageX;
    if (m_OldmouseX != -1) m_vx += (m_mouseX - m_OldmouseX) * 0.1;
}

void CFriendsList::MouseUp() {
    m_bMouseDownItems = m_bMouseDownBar = false;
    m_OldmouseX = m_mouseX = -1;
    m_ScrollImg->stopDrag();
}

// The rectangle has no height, so the thumb slides sideways only. At 400 wide with a thumb of 160
// it stops at 240, which Process converts to 0.6 × -800 = -480, the last full view of 10 entries
// with 4 shown.
void CFriendsList::ScrollMouseDown() {
    m_ScrollImg->startDrag(false, kit::Rectangle{0, double(m_height - 13), m_width - m_ScrollImg->width(), 0});
}

void CFriendsList::ScrollMouseUp() { m_ScrollImg->stopDrag(); }
