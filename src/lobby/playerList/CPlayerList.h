#pragma once
// CPlayerList: the online-player list (CCommonCtrl::playerList), one row (CPlayerListObj)
// per player in the room, in a fixed array of slots: a newcomer takes the lowest free slot
// and keeps it until removed.
//
// The shared controller makes it once, before any login, and steps it on its 20 ms timer
// (Process); the lobby and the table screen place it and lay it out (Init, which also puts
// the sort back to slot order and the scroll to the top). The protocol adds, removes and
// updates rows as users arrive, leave and change; the table flow updates ratings, levels and
// tables; the sort tabs choose the sort (SetSortType). In the lobby every row is shown; at a
// table only the rows of the local player's table, unless the table screen has enlarged the
// list.
//
// Pictures by address load one at a time through one loader (the kit gives every load
// exactly one "complete" or "ioError" within its time limit, so the queue never stalls), and a
// picture lands only on the row of the user it was loaded for.
//
// Rows are clipped to the list's area, and only the rows shown are in the display list; the
// thumb of the scroll bar is the only way to scroll.
#include "kit/Event.h"
#include "kit/Loader.h"
#include "kit/Sprite.h"
#include "ui/ListScrollBar.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct LobbyContext;
class CPlayerListObj;

// What a row shows of one user (a read-only view of the rows, for whoever needs the data).
struct CPlayerListRow {
    std::string uid;
    int idx = -1;
    std::string name;
    int rating = 0;
    int vcash = 0;
    int level = 0;
    std::string sex;
    int tableIdx = -1;
};

class CPlayerList : public kit::Sprite {
public:
    // max slots; the third argument is not used; width and height in pixels. With no
    // arguments: the shared controller's own (250 × gameScaleX slots and width, 406 high).
    explicit CPlayerList(LobbyContext& context, int max = -1, int ignored = 10, double width = -1, double height = 406);

    LobbyContext& context;

    void Init(int rows, double width = -1, double height = -1);
    void Process();
    // Adds a row in the lowest free slot; false (nothing added) when every slot is taken.
    bool Add(const std::string& uid, int idx, const std::string& name, int rating, int vcash, int level,
             const std::string& sex = "male", int tableIdx = -1, bool bLoadTest = false);
    bool Remove(const std::string& uid);
    bool RemoveAll();
    bool RemoveByIdx(int idx);
    int GetIdxFromUID(const std::string& uid) const;
    std::optional<std::string> GetPictureUrl(const std::string& uid) const;
    // A new sprite drawn like that slot's picture holder; empty for a bad or empty slot.
    std::shared_ptr<kit::Sprite> GetSprite(int slot) const;
    void UpdateAvatar(const std::string& uid);
    void UpdateImage(const std::string& uid, const std::optional<std::string>& imgURL,
                     const std::optional<std::string>& picBig);
    void UpdateImageUrl(const std::string& uid, const std::optional<std::string>& imgURL,
                        const std::optional<std::string>& picBig);
    void UpdateImageFromAsset(const std::string& uid, const std::string& path);
    void UpdateRating(const std::string& uid);
    void UpdateLevel(const std::string& uid);
    // The player's row at that table (-1: the lobby); every row's host mark then shows afresh.
    void UpdateTable(const std::string& uid, int tableIdx);
    // Each row's host mark as the table registry names the host of the table the row shows,
    // whoever's move or which table's record changed it: a host change always comes with a
    // move or a table's seats, and the rows of players who went on elsewhere keep their table.
    void ShowHostMarks();
    void SetSortType(int type);
    void SetBasicView(bool b);
    void SetUpdate(bool b) { bUpdate = b; }
    void MouseUp();
    void ScrollMouseUp();
    void CloseProfileDisplay();

    void OnMouseDown(kit::MouseEvent& e);
    void OnMouseUp(kit::MouseEvent& e);
    void OnMouseOver(kit::MouseEvent& e);
    void OnMouseOut(kit::MouseEvent& e);
    void OnImgLoaded(kit::Event& e);
    void OnImgLoadedError(kit::Event& e);

    // The row of a slot, or null.
    CPlayerListObj* Row(int slot) const;
    // The rows in slot order, as data.
    const std::vector<CPlayerListRow>& rows() const;
    // The table text of the first row of that uid; "" without a row.
    std::string TableText(const std::string& uid) const;
    // The slots in display order, as the last step placed them.
    std::vector<int> DisplayOrder() const;

    std::vector<std::shared_ptr<CPlayerListObj>> obj;
    int m_max;
    int m_total = 0;
    double m_width, m_height;
    double objWidth = 0, objHeight = 0;
    int m_viewNum = 1;
    int m_mode = 0;  // the row count the last Init was given
    int scrollBarWidth;
    double m_y = 0;
    double m_ScrollHeight;
    double m_ScrollYPos = 0;
    bool m_bMouseDownBar = false;
    bool bOnMouseOver = false;
    int SortType = 0;
    bool bSortByRatingDesc = false, bSortByNameDesc = false, bSortByTableDesc = true;
    std::vector<int> sorted_indexes;
    bool bUpdate = true;
    double m_ScrollGripImg_oldy = 0;
    ListScrollBar bar;
    std::shared_ptr<kit::Sprite>& m_ScrollImg = bar.thumb;           // the thumb
    std::shared_ptr<kit::Sprite>& m_ScrollGripImg = bar.gripHolder;  // follows the thumb's middle
    std::shared_ptr<kit::Loader> pictLdr;
    bool bBusy = false;
    int processImageObjIdx = -1;
    std::string processIamgeObjUID;
    bool bBasicView = false;
    bool bVertical = true;

private:
    // Whether the registry names the player host of that table.
    bool Hosts(const std::string& uid, int tableIdx) const;
    // Sets each row's host mark from the registry; whether any changed.
    bool MarkHosts();
    // The list steps again, and the table players panel shows its rows afresh.
    void ListChanged();
    void DrawBar();
    void ShowRow(const std::shared_ptr<CPlayerListObj>& row, bool on);
    void RemoveRows(const std::function<bool(const CPlayerListObj&)>& which);
    void Sort();
    void ProcessImageQueue();
    bool Shown(const CPlayerListObj& row, int table) const;

    mutable std::vector<CPlayerListRow> rowsView_;
};
