#pragma once
// ChatLayerViews: where the chat views of one shared layer lie. The history field, the input
// line, the history and the colour picker go onto the layer once, when the lobby is first laid
// out; an overlaid history moves with its field and input line onto the top of the table view
// while the local player is at a table, and back onto the layer for the lobby.
//
// The shared controller holds one for its own layer and views. The views are its fields, which
// may be given a new widget at any time, so they are read at each use. The newest layer's
// enters the chat's context (ChatObjects::layerViews), and the chat area moves those views as
// the local player's table changes.
#include <memory>

class CChatEdit;
class CColorPicker;
class CGameCtrl;
class CMessageCtrl;
class CSendEdit;
namespace kit {
class Sprite;
}

class ChatLayerViews {
public:
    // `game`: the table screen's field, whose table view an overlaid history moves onto.
    ChatLayerViews(kit::Sprite& layer, const std::shared_ptr<CChatEdit>& historyField,
                   const std::shared_ptr<CSendEdit>& input, const std::shared_ptr<CMessageCtrl>& history,
                   const std::shared_ptr<CColorPicker>& picker, const std::shared_ptr<CGameCtrl>& game)
        : layer_(layer), historyField_(historyField), input_(input), history_(history), picker_(picker),
          game_(game) {}
    ChatLayerViews(const ChatLayerViews&) = delete;
    ChatLayerViews& operator=(const ChatLayerViews&) = delete;

    // The history field, the input line, the history and the colour picker (on top) onto the
    // layer, once.
    void AddChat();
    // The four off the layer again, those still on it.
    void RemoveChat();
    // true: the views go onto the layer for the lobby; false: onto the top of the table view.
    // Only an overlaid history moves.
    void UpdateChildChatInLobby(bool lobby);

    bool added = false;           // AddChat has put the views on the layer
    bool inLobby = true;          // the last place asked for
    bool onLayer = true;          // an overlaid history lies on the layer
    bool onTableView = false;     // ... or on the table view

private:
    kit::Sprite& layer_;
    const std::shared_ptr<CChatEdit>& historyField_;
    const std::shared_ptr<CSendEdit>& input_;
    const std::shared_ptr<CMessageCtrl>& history_;
    const std::shared_ptr<CColorPicker>& picker_;
    const std::shared_ptr<CGameCtrl>& game_;
};
