// CPlayerList
//
//  1. construction and lay-out
//  2. the step: counting, scrolling, sorting, placing
//  3. rows: adding, removing, updating
//  4. the picture queue
//  5. the pointer
#include "lobby/playerList/CPlayerList.h"

#include "base/Geometry.h"
#include "base/NumberText.h"
#include "base/Settings.h"
#include "comms/Shell.h"
#include "comms/Users.h"
#include "table/CGameCtrl.h"
#include "table/CTable.h"
#include "table/CTableCtrl.h"
#include "kit/BitmapData.h"
#include "kit/Trace.h"
#include "kit/URLRequest.h"
#include "lobby/playerList/CPlayerListObj.h"
#include "lobby/playerList/CPlayerListTable.h"
#include "comms/CProfile.h"
#include "comms/Profile.h"
#include "lobby/LobbyContext.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>

namespace {

void tracePlayerList(const char* method, const std::string& text) { KIT_TRACE("CPlayerList", method, text); }

// The picture every load-test player shows: one address, so a load test asks one host.
std::string loadTestPicture() { return Settings::instance().getString("WEB_BASE") + "img/noimagem.png"; }

} // namespace

// -- 1. construction and lay-out ------------------------------------------------------------------

CPlayerList::CPlayerList(LobbyContext& context, int max, int ignored, double width, double height)
    : context(context), m_max(max >= 0 ? max : int(250 * context.geometry.gameScaleX)),
      m_width(width >= 0 ? width : int(250 * context.geometry.gameScaleX)), m_height(height), m_ScrollHeight(height) {
    (void)ignored;
    // A fixed set of slots, null where empty. Rows are not moved between slots when others come or
    // go, so a slot number holds for as long as its row does; sorting rearranges slot numbers, not
    // rows.
    obj.resize(static_cast<std::size_t>(m_max));
    tracePlayerList("CPlayerList", "twidth: " + NumberText::realToText(m_width));
    scrollBarWidth = int(40 * context.geometry.gameScaleX);
    objWidth = m_width - scrollBarWidth;
    objHeight = 55 * context.geometry.gameScale;
    // The whole rows that fit, but at least one: a height of 300 with rows of 55 gives 5. The test
    // keeps a row height of zero out of the division.
    m_viewNum = objHeight > 0 ? std::max(1, int(m_height / objHeight)) : 1;

    bar.Build(*this, scrollBarWidth);
    DrawBar();

    m_ScrollImg->addEventListener(kit::MouseEvent::MOUSE_DOWN, this, &CPlayerList::OnMouseDown);
    m_ScrollImg->addEventListener(kit::MouseEvent::MOUSE_UP, this, &CPlayerList::OnMouseUp);
    addEventListener(kit::MouseEvent::ROLL_OVER, this, &CPlayerList::OnMouseOver);
    addEventListener(kit::MouseEvent::ROLL_OUT, this, &CPlayerList::OnMouseOut);
    // One loader serves all rows, one picture at a time. Both of its answers must clear bBusy, or
    // the queue would stand still from then on.
    pictLdr = kit::Loader::create();
    pictLdr->contentLoaderInfo()->addEventListener(kit::Event::COMPLETE, this, &CPlayerList::OnImgLoaded);
    pictLdr->contentLoaderInfo()->addEventListener(kit::IOErrorEvent::IO_ERROR, this, &CPlayerList::OnImgLoadedError);
}

void CPlayerList::DrawBar() { bar.Draw(m_width, m_height, scrollBarWidth, m_ScrollHeight, 3, m_ScrollYPos); }

// Prepares the list for a new size and puts scrolling and sorting back to their start, while the
// rows already listed stay. A width or height of -1 keeps the present one. The number of rows in
// view comes from the height further down, not from the argument rows.
void CPlayerList::Init(int rows, double width, double height) {
    m_mode = rows;
    m_viewNum = rows;
    tracePlayerList("Init", "twidth: " + NumberText::realToText(width));
    if (width != -1) m_width = width;
    if (height != -1) m_height = height;
    bar.ClipTo(*this, m_width, m_height);
    tracePlayerList("UpdateMask", "m_width: " + NumberText::realToText(m_width) + ", m_height: " + NumberText::realToText(m_height));
    m_ScrollHeight = m_height;
    m_ScrollYPos = 0;
    m_y = 0;
    // Back to full scale before the bar is drawn; Process works out the scale again from the row
    // count.
    m_ScrollImg->setScaleY(1);
    // The bar at the present scale: a lay-out for a new window size brings another one.
    if (int barWidth = int(40 * context.geometry.gameScaleX); barWidth != scrollBarWidth) {
        scrollBarWidth = barWidth;
        bar.DrawGrip(scrollBarWidth);
    }
    DrawBar();
    m_ScrollImg->setY(0);
    ListScrollBar::DrawBackground(graphics(), m_width, m_height);
    objWidth = m_width - scrollBarWidth;
    objHeight = 55 * context.geometry.gameScale;
    // With -1 everywhere no row has a place yet; bUpdate makes the next Process sort and fill this
    // in.
    sorted_indexes.assign(static_cast<std::size_t>(m_max), -1);
    SortType = 0;
    // Each flag starts opposite to its key's first direction, because SetSortType flips it before
    // use.
    bSortByRatingDesc = false;
    bSortByNameDesc = true;
    bSortByTableDesc = true;
    bUpdate = true;
    m_viewNum = objHeight > 0 ? std::max(1, int(m_height / objHeight)) : 1;
    // Comes last, since the rows need the width left beside the bar and the new row height.
    for (const auto& row : obj)
        if (row) row->ResizeEx(objWidth, objHeight);
}

// -- 2. the step ----------------------------------------------------------------------------------

bool CPlayerList::Shown(const CPlayerListObj& row, int table) const {
    // A table of -1 lists everybody. Otherwise only the players of that table are listed, unless
    // the game has bUpSized set.
    return table == -1 || row.m_tableIdx == table || (context.game.get() && context.game.get()->bUpSized);
}

// One step of the list, meant to run repeatedly. It moves the picture queue on, counts the rows
// that may show and brings thumb and offset into line, then sorts and places rows only if
// something changed. m_y is the content's offset in pixels, zero at the top and negative when
// scrolled down.
void CPlayerList::Process() {
    const int table = context.local.tableIdx;
    m_total = 0;
    // Stands before the early return below, so pictures go on loading while the list itself is
    // still.
    ProcessImageQueue();
    for (const auto& row : obj)
        if (row && Shown(*row, table)) ++m_total;

    // Normally the offset places the thumb; during a drag the thumb sets the offset, by the same
    // ratio. With 20 rows of 50 and a height of 400, an offset of -250 puts the thumb at 5 / 20 *
    // 400 = 100, and a thumb dragged to 100 gives -250 back.
    if (!m_bMouseDownBar) {
        // No rows: the thumb stays at the top rather than at a division by nothing.
        m_ScrollImg->setY(m_total > 0 ? (-m_y / objHeight) / m_total * m_height : 0.0);
    } else if (m_height > 0) {
        m_y = (m_ScrollImg->y() / m_height) * -objHeight * m_total;
    }
    m_ScrollGripImg->setY(m_ScrollImg->y() + m_ScrollImg->height() * 0.5);
    // The grip follows the thumb's middle, so scrolling shows up as a new y. A change that may
    // leave the grip where it was, such as a new sort key, has to set bUpdate to get past this
    // line.
    if (m_ScrollGripImg->y() == m_ScrollGripImg_oldy && !bUpdate) return;
    bUpdate = false;
    m_ScrollGripImg_oldy = m_ScrollGripImg->y();

    Sort();
    // The thumb shrinks to the share of rows in view, with one added to the total: 5 in view out
    // of 9 gives 5 / 10, half the height.
    m_ScrollImg->setScaleY(m_total > m_viewNum ? double(m_viewNum) / (m_total + 1) : 1.0);
    // The number of rows scrolled wholly past the top: an offset of -130 with rows of 50 gives 2.
    int first = int(std::floor(-m_y / objHeight));
    if (first < 0) {
        first = 0;
        m_y = 0;
    }
    if (first >= m_total - m_viewNum) {
        if (m_total > m_viewNum) {
            // Pins the view to the last page. With 20 rows and 7 in view, first becomes 13 and the
            // offset -13 row heights, so no gap opens below the last row.
            m_y = double(m_viewNum - m_total) * objHeight;
            first = m_total - m_viewNum;
        } else {
            m_y = 0;
        }
    }
    // The rows to show and their places first; then only what changes is touched, so a step
    // that moves nothing leaves the list as it was drawn.
    std::vector<char> show(obj.size(), 0);
    // n counts the rows that may show, in sorted order, and is compared with first; shown counts
    // those already given a place.
    int n = 0, shown = 0;
    for (int slot : sorted_indexes) {
        // Row gives null both for the -1 entries and for empty slots, which slot order lists too.
        CPlayerListObj* row = Row(slot);
        if (!row || !Shown(*row, table)) continue;
        if (n >= first) {
            show[static_cast<std::size_t>(slot)] = 1;
            if (bVertical) {
                // The second bracket is the part of a row scrolled past the top. With rows of 50,
                // first = 2 and an offset of -130 it is -30, so the first row lands at -28 and the
                // next at 22.
                row->setY((shown * objHeight + 2) + (first * objHeight + m_y));
            } else {
                row->setX(shown * objHeight + 2);
            }
            ++shown;
        }
        ++n;
        // Stops at two rows more than fit whole, since a row can be cut at both ends: a height of
        // 300 with rows of 55 holds 5 whole rows but can touch 7.
        if (shown > m_viewNum + 1) break;
    }
    // Goes over all slots, so that rows which scrolled away or no longer belong to the table shown
    // are taken off too.
    for (std::size_t i = 0; i < obj.size(); ++i)
        if (obj[i]) ShowRow(obj[i], show[i] != 0);
}

// Only the rows shown are in the display list: a room of hundreds then costs a redraw only
// when what shows changes, not with every arrival or departure out of sight.
void CPlayerList::ShowRow(const std::shared_ptr<CPlayerListObj>& row, bool on) {
    row->setVisible(on);
    if (on && row->parent() != this) {
        addChild(row);
    } else if (!on && row->parent() == this) {
        // A row removed from under the pointer may not be told that the pointer left, and would
        // come back still lit.
        row->highlight->setVisible(false);
        removeChild(row);
    }
}

// Selection by key and then slot: equal keys keep slot order in both directions, and no
// value of a key is treated as "none" (no sentinel can hide a row).
void CPlayerList::Sort() {
    sorted_indexes.assign(static_cast<std::size_t>(m_max), -1);
    std::vector<int> occupied;
    for (int i = 0; i < m_max; ++i)
        if (obj[static_cast<std::size_t>(i)]) occupied.push_back(i);
    // Slot order is simply 0, 1, 2 and so on, empty slots included; readers skip those through
    // Row.
    if (SortType == 0) {
        std::iota(sorted_indexes.begin(), sorted_indexes.end(), 0);
        return;
    }
    // Both directions use a strict comparison, which std::stable_sort requires. Turning the order
    // round with >= would put equal keys before each other and break that.
    auto before = [this](int a, int b) {
        const CPlayerListObj& x = *obj[static_cast<std::size_t>(a)];
        const CPlayerListObj& y = *obj[static_cast<std::size_t>(b)];
        switch (SortType) {
        case 1: return bSortByRatingDesc ? x.m_rating > y.m_rating : x.m_rating < y.m_rating;
        case 2: return bSortByNameDesc ? x.m_name > y.m_name : x.m_name < y.m_name;
        case 3: return bSortByTableDesc ? x.m_tableIdx > y.m_tableIdx : x.m_tableIdx < y.m_tableIdx;
        default: return false;
        }
    };
    std::vector<int> order = occupied;
    std::stable_sort(order.begin(), order.end(), before);
    // The sorted slots go into the positions of the occupied ones. With slots 0, 2 and 5 taken and
    // the order 5, 0, 2, positions 0, 2 and 5 receive 5, 0 and 2, and the others stay -1.
    for (std::size_t k = 0; k < occupied.size(); ++k)
        sorted_indexes[static_cast<std::size_t>(occupied[k])] = order[k];
}

// Choosing a key flips its own flag and resets the others, so a repeated choice turns the
// direction and coming back from another key starts afresh. Rating starts with the highest first,
// name and table with the lowest. An unknown type changes neither key nor directions.
void CPlayerList::SetSortType(int type) {
    bUpdate = true;
    switch (type) {
    case 0:
        SortType = 0;
        bSortByRatingDesc = false;
        bSortByNameDesc = bSortByTableDesc = true;
        break;
    case 1:
        SortType = 1;
        bSortByRatingDesc = !bSortByRatingDesc;
        bSortByNameDesc = bSortByTableDesc = true;
        break;
    case 2:
        SortType = 2;
        bSortByRatingDesc = false;
        bSortByNameDesc = !bSortByNameDesc;
        bSortByTableDesc = true;
        break;
    case 3:
        SortType = 3;
        bSortByRatingDesc = false;
        bSortByNameDesc = true;
        bSortByTableDesc = !bSortByTableDesc;
        break;
    default: break;
    }
}

// Gives the order of the last Sort, without regard to the table shown. Under keys 1 to 3 a row
// added since then is missing until Process sorts again.
std::vector<int> CPlayerList::DisplayOrder() const {
    std::vector<int> order;
    for (int slot : sorted_indexes)
        if (Row(slot)) order.push_back(slot);
    return order;
}

// -- 3. rows ----------------------------------------------------------------------------------------

CPlayerListObj* CPlayerList::Row(int slot) const {
    // The bounds check the lookups rely on: a slot of -1, one past the end and an empty one all
    // give null, so callers need to test only the pointer.
    return slot >= 0 && slot < m_max ? obj[static_cast<std::size_t>(slot)].get() : nullptr;
}

bool CPlayerList::Add(const std::string& uid, int idx, const std::string& name, int rating, int vcash, int level,
                      const std::string& sex, int tableIdx, bool bLoadTest) {
    // The first empty slot is taken, so a slot freed by a departure goes to the next arrival.
    const auto free = std::find(obj.begin(), obj.end(), nullptr);
    if (free == obj.end()) {
        tracePlayerList("Add", "every one of " + std::to_string(m_max) + " rows is taken; " + uid + " not listed");
        return false;
    }
    auto row = std::make_shared<CPlayerListObj>(this, idx, uid, name, rating, vcash, sex, tableIdx, Hosts(uid, tableIdx), level,
                                                objWidth, objHeight, bLoadTest);
    // Stays hidden and outside the display list until Process finds it a place in view.
    row->setVisible(false);
    *free = row;
    bUpdate = true;
    return true;
}

// Empties the slots of the matching rows and leaves the gaps, so the other rows keep their slot
// numbers. A row leaves the display list and is destroyed before the list lets go of it.
void CPlayerList::RemoveRows(const std::function<bool(const CPlayerListObj&)>& which) {
    for (auto& row : obj) {
        if (!row || !which(*row)) continue;
        if (row->parent() == this) removeChild(row);
        row->Destroy();
        row.reset();
    }
}

// The result is true whether or not a row matched.
bool CPlayerList::Remove(const std::string& uid) {
    RemoveRows([&](const CPlayerListObj& r) { return r.m_uid == uid; });
    bUpdate = true;
    return true;
}

bool CPlayerList::RemoveAll() {
    RemoveRows([](const CPlayerListObj&) { return true; });
    bUpdate = true;
    return true;
}

// Compares with the row's own m_idx, which is not its slot number.
bool CPlayerList::RemoveByIdx(int idx) {
    RemoveRows([&](const CPlayerListObj& r) { return r.m_idx == idx; });
    return true;
}

// Returns the slot, not the row's m_idx, or -1 when the user is not listed.
int CPlayerList::GetIdxFromUID(const std::string& uid) const {
    for (int i = 0; i < m_max; ++i)
        if (obj[static_cast<std::size_t>(i)] && obj[static_cast<std::size_t>(i)]->m_uid == uid) return i;
    return -1;
}

std::optional<std::string> CPlayerList::GetPictureUrl(const std::string& uid) const {
    const CPlayerListObj* row = Row(GetIdxFromUID(uid));
    return row ? row->m_imgURL : std::nullopt;
}

// Copies only what is drawn on the row's picture sprite, not its children. A slot without a row
// gives an empty sprite.
std::shared_ptr<kit::Sprite> CPlayerList::GetSprite(int slot) const {
    auto copy = kit::Sprite::create();
    if (const CPlayerListObj* row = Row(slot)) copy->graphics().copyFrom(row->m_spr->graphics());
    return copy;
}

void CPlayerList::UpdateAvatar(const std::string& uid) {
    if (CPlayerListObj* row = Row(GetIdxFromUID(uid))) row->UpdateAvatar();
    bUpdate = true;
}

void CPlayerList::UpdateImage(const std::string& uid, const std::optional<std::string>& imgURL,
                              const std::optional<std::string>& picBig) {
    tracePlayerList("UpdateImage", "Update Image - imgURL: " + imgURL.value_or("null"));
    if (!imgURL || !picBig) return;
    CPlayerListObj* row = Row(GetIdxFromUID(uid));
    if (!row) return;
    row->UpdateImageUrl(imgURL, picBig);
    // The row's flag puts it in the picture queue; the list's own flag asks for a new sort and
    // placing.
    row->bUpdate = true;
    bUpdate = true;
}

void CPlayerList::UpdateImageUrl(const std::string& uid, const std::optional<std::string>& imgURL,
                                 const std::optional<std::string>& picBig) {
    // An empty address drops the whole call, while an absent one is passed on to the row. Unlike
    // UpdateImage, this does not queue a load.
    if ((imgURL && imgURL->empty()) || (picBig && picBig->empty())) return;
    if (CPlayerListObj* row = Row(GetIdxFromUID(uid))) row->UpdateImageUrl(imgURL, picBig);
}

void CPlayerList::UpdateImageFromAsset(const std::string& uid, const std::string& path) {
    if (CPlayerListObj* row = Row(GetIdxFromUID(uid))) row->UpdateImageFromAsset(path);
    bUpdate = true;
}

void CPlayerList::UpdateRating(const std::string& uid) {
    if (CPlayerListObj* row = Row(GetIdxFromUID(uid))) {
        // The values are read from the user registry, so it has to hold the new ones before this
        // is called.
        const Users* u = context.users();
        if (u) {
            row->UpdateVCash(u->GetVCashFromUID(uid));
            row->UpdateRatingText(u->GetRatingFromUID(uid));
            tracePlayerList("UpdateRating", "row of " + uid + ": " + row->ratingText->text());
        }
    }
    bUpdate = true;
}

void CPlayerList::UpdateLevel(const std::string& uid) {
    CPlayerListObj* row = Row(GetIdxFromUID(uid));
    const Users* u = context.users();
    const User* user = u ? u->slot(u->GetUserIdxFromUID(uid)) : nullptr;
    if (row && user) row->UpdateLevelText(user->level);
    bUpdate = true;
}

// The host mark comes from the table registry, so the text is right whichever of the host
// update and the join arrives first.
bool CPlayerList::Hosts(const std::string& uid, int tableIdx) const {
    const CTableCtrl* tables = context.tables.get();
    const CTable* t = tables && tableIdx != -1 ? tables->GetTable(tableIdx) : nullptr;
    // Without a registry, a table or a host the answer is no; a tableIdx of -1 means no table.
    return t && t->host_uid && *t->host_uid == uid;
}

void CPlayerList::UpdateTable(const std::string& uid, int tableIdx) {
    if (CPlayerListObj* row = Row(GetIdxFromUID(uid))) row->UpdateTableText(tableIdx, Hosts(uid, tableIdx));
    // Runs after the row has its new table and checks the other rows as well, since their marks
    // may be out of date too.
    MarkHosts();
    ListChanged();
}

void CPlayerList::ShowHostMarks() {
    if (MarkHosts()) ListChanged();
}

// Rewrites only the rows whose mark differs from the registry and reports whether there were any,
// so ShowHostMarks can spare the refresh.
bool CPlayerList::MarkHosts() {
    bool changed = false;
    for (const auto& row : obj) {
        if (!row || row->m_tableIdx == -1) continue;
        const bool host = Hosts(row->m_uid, row->m_tableIdx);
        if (host == row->m_bIsHost) continue;
        row->UpdateTableText(row->m_tableIdx, host);
        changed = true;
    }
    return changed;
}

void CPlayerList::ListChanged() {
    bUpdate = true;
    // The cast gives null when there is no such panel, and then only this list is refreshed.
    if (auto* panel = dynamic_cast<CPlayerListTable*>(context.widgets.playerListTable.get())) panel->UpdatePlayerList();
}

void CPlayerList::SetBasicView(bool b) {
    bBasicView = b;
    for (const auto& row : obj)
        if (row) row->SetBasicView(b);
}

void CPlayerList::CloseProfileDisplay() { context.widgets.DestroyListProfileDisp(); }

const std::vector<CPlayerListRow>& CPlayerList::rows() const {
    // One buffer is refilled at each call, so a caller who needs the rows beyond the next call
    // must copy them. They come in slot order, whatever the sort key or table.
    rowsView_.clear();
    for (const auto& r : obj)
        if (r) rowsView_.push_back({r->m_uid, r->m_idx, r->m_name, r->m_rating, r->m_vcash, r->m_level, r->m_sex, r->m_tableIdx});
    return rowsView_;
}

std::string CPlayerList::TableText(const std::string& uid) const {
    const CPlayerListObj* row = Row(GetIdxFromUID(uid));
    return row ? row->tableDetailsText->text() : std::string();
}

// -- 4. the picture queue -------------------------------------------------------------------------

void CPlayerList::ProcessImageQueue() {
    // Starts one picture per call at most, from the lowest slot that wants one, and none while a
    // load is under way.
    if (bBusy) return;
    for (int i = 0; i < m_max; ++i) {
        CPlayerListObj* row = Row(i);
        if (!row || !row->bUpdate) continue;
        // Slot and user are both noted, so that OnImgLoaded can tell whether the slot still
        // belongs to the same player.
        processImageObjIdx = i;
        processIamgeObjUID = row->m_uid;
        bBusy = true;
        // Lowered before the load starts, so a request made while it runs raises the flag again
        // and is not lost.
        row->bUpdate = false;
        if (row->_bLoadTest) {
            pictLdr->load(kit::URLRequest(loadTestPicture()));
        } else if (!row->m_imgURL || row->m_imgURL->empty()) {
            // No load starts here, so no answer will come to clear this.
            bBusy = false;
            // Nothing to load: the local player's panel shows his row's picture as it is.
            const Profile* me = context.me.get();
            if (me && row->m_uid == me->fbUID) context.needs.requestProfile(row->m_uid);
        } else {
            pictLdr->load(kit::URLRequest(*row->m_imgURL));
        }
        return;
    }
}

void CPlayerList::OnImgLoaded(kit::Event&) {
    CPlayerListObj* row = Row(processImageObjIdx);
    // The slot may have been given to another player while the picture loaded: the picture
    // belongs to the user it was asked for, so it lands nowhere else.
    if (row && row->m_uid == processIamgeObjUID && pictLdr->content()) {
        row->m_spr->removeChildren();
        row->m_spr->graphics().clear();
        // The scale made for the old picture must not carry over to the new one when ReSizeSpr
        // fits it.
        row->m_spr->setScaleX(1);
        row->m_spr->setScaleY(1);
        row->m_spr->addChild(pictLdr->content());
        row->ReSizeSpr();
        // The profile panel shows a copy of the picture, so the player it shows needs a new one.
        const CProfile* shown = context.widgets.profileData.get();
        if (shown && processIamgeObjUID == shown->friendUID) context.needs.requestProfile(processIamgeObjUID);
    } else {
        tracePlayerList("OnImgLoaded", "picture for " + processIamgeObjUID + " arrived after its row went; dropped");
    }
    bBusy = false;
}

void CPlayerList::OnImgLoadedError(kit::Event&) {
    // The row keeps the picture it had. Its flag was lowered when the load began, so the queue
    // moves on instead of asking for the same address again.
    tracePlayerList("OnImgLoadedError", "******************************** ERROR LOADING IMAGE *************** ");
    bBusy = false;
}

// -- 5. the pointer -------------------------------------------------------------------------------

void CPlayerList::OnMouseDown(kit::MouseEvent&) {
    // From here until MouseUp, Process takes the offset from the thumb.
    m_bMouseDownBar = true;
    // The rectangle has no width, so the thumb moves only up and down. A thumb 150 high in a list
    // 400 high can travel from 0 to 250.
    m_ScrollImg->startDrag(false, kit::Rectangle{m_width - scrollBarWidth + 1, 0, 0,
                                                  m_height - m_ScrollImg->height()});
}

void CPlayerList::ScrollMouseUp() { m_ScrollImg->stopDrag(); }

void CPlayerList::MouseUp() {
    // Stopping the drag alone is not enough: with the flag still set, Process would go on reading
    // the offset from the thumb.
    m_bMouseDownBar = false;
    ScrollMouseUp();
}

void CPlayerList::OnMouseUp(kit::MouseEvent&) { MouseUp(); }

void CPlayerList::OnMouseOver(kit::MouseEvent&) { bOnMouseOver = true; }
void CPlayerList::OnMouseOut(kit::MouseEvent&) { bOnMouseOver = false; }
