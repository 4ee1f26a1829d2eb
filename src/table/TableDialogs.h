#pragma once
// TableDialogs: the table screen's dialogs, which stand on the shared layer above every screen
// (the lobby's join question included): the notice (the rules' yes/no questions), the join or
// sit question, the exit question and the help picture. It makes, places, re-places and closes
// them itself; the shared controller's operations of the same names hand over to it. One for
// the run: the shared controller makes it with itself as the layer and publishes it in the
// context the table screen and the lobby are handed.
#include "base/Hook.h"
#include "kit/Geom.h"
#include "kit/Sprite.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class CExitTableDlg;
class CHelpDlg;
class CJoinTableDlg;
class CNoticeDlg;
struct TableContext;

class TableDialogs {
public:
    // The layer's owner also shows the how-to-play pop-up, which carries the help's very
    // picture: the help asks it before opening, so the player never gets two copies.
    struct HelpCover {
        // Whether the how-to-play pop-up is open now.
        Hook<bool()> howToPlayOpen;
    };

    TableDialogs(TableContext& ctx, kit::Sprite& layer, HelpCover cover);
    TableDialogs(const TableDialogs&) = delete;
    TableDialogs& operator=(const TableDialogs&) = delete;

    // The shared layer the dialogs lie on (the shared controller as a display object).
    kit::Sprite& layer() const { return layer_; }

    // Replaces any open notice with a new one showing text; type 1 and 2 are the 9-ball
    // push-shot questions (CNoticeDlg). x and y -1: the default place.
    void CreateNoticeDlg(const std::string& text, int type, double x = -1, double y = -1);
    // A notice whose place follows a widget of the table (a seat's sit button): `place` gives
    // it at the layout of the moment, when it opens and at every resize, as a notice opened
    // then would stand (none: the default place).
    using NoticePlace = std::function<std::optional<kit::Point>()>;
    void CreateNoticeDlgBy(const std::string& text, int type, NoticePlace place);
    // Closes the notice dialog; nothing when none is open.
    void DestroyNoticeDlg();
    // Closes an open push-shot or put-in-play question (types 1 and 2): the turn it asked
    // about is over (a shot came to rest, the clock ran out, the rack or match ended). Any
    // other notice stays.
    void DestroyShotQuestion();
    // The join or sit question: replaces an open one. In the lobby it stands over the lobby's
    // table list (when the lobby has one); at a table centred on the table view, 94 above the
    // first seat button's top.
    void CreateJoinTableDlg(int tableIdx, int seatIdx, const std::string& text, int joinType,
                            const kit::DisplayObject* lobbyTableList = nullptr);
    void DestroyJoinTableDlg();
    // The exit question, centred on the table view; replaces an open one.
    void CreateExitTableDlg();
    void DestroyExitTableDlg();
    // The help picture: always with force (replacing an open one), otherwise once per run;
    // never while the how-to-play pop-up shows the same picture.
    void CreateHelpDlg(bool force);
    // Closes the help dialog; nothing when none is open.
    void DestroyHelpDlg();
    // Scales an open help dialog with the window and places it over the table view, wherever
    // the table screen stands: centred 30 px right of the view's middle, 80 scaled pixels down.
    void HelpDlgResize();
    // After the window changed: the exit question is centred again; an open notice or join
    // question is built again at the window's scale, asking the same, and in any case placed
    // again by its rule (the join question over the lobby's table list it was opened over).
    void Resize();

    std::shared_ptr<CNoticeDlg> noticeDlg;        // the open notice, or null
    std::shared_ptr<CJoinTableDlg> joinTableDlg;  // the open join or sit question, or null
    std::shared_ptr<CExitTableDlg> exitTableDlg;  // the open exit question, or null
    std::shared_ptr<CHelpDlg> helpDlg;            // the open help dialog, or null
    bool bHelpFirstTime = true;

    // A press on one of these dialogs, left or right, is the dialog's, as on every dialog
    // that can lie over the table (dialogbox::keepPresses).
    static void KeepPresses(kit::InteractiveObject& dialog);

private:
    NoticePlace noticePlace_;  // the open notice's place, when a widget gives it
    // The notice's place: the one it was opened at, or the default one; kept on the table view
    // at a table.
    void placeNoticeDlg();
    // The notice made and placed (the one open taken down first), untraced: its asking traces it.
    void makeNoticeDlg(const std::string& text, int type, double x, double y);
    void placeJoinTableDlg();
    void centreExitTableDlg();
    // Where the table view's (0, 0) lies in the layer's space.
    kit::Point tableViewOrigin() const;
    bool atTable() const;

    TableContext& ctx_;
    kit::Sprite& layer_;
    const HelpCover cover_;
    // The lobby's table list the join question was opened over; it outlives no list.
    std::weak_ptr<const kit::Object> lobbyList_;
    std::shared_ptr<const kit::DisplayObject> lobbyList() const;
};
