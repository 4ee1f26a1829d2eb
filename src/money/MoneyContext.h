#pragma once
// MoneyContext: what app hands the money area (the bet tab with its panel and dialogs, the bet
// offer and award, the shop and its choosers, the avatar picker). The client shell (the local
// player's record in its users), the table screen (its bet tab) and the tables' registry are
// the program's own holders, read each time they are used: they are filled after the context
// is made and may be empty (before log-in, or in a test that has none). What money asks of
// areas it may not include goes through `needs`; its lines go to the chat history through the
// program's one way there (`lines`).
#include "table/SharedView.h"

#include <memory>
#include <span>
#include <string_view>

struct Geometry;
struct LocalPlayer;
class CGameCtrl;
class CTableCtrl;
class MoneyArea;
struct MoneyNeeds;
class Outbox;
class Shell;
class ChatLines;

struct MoneyContext {
    const Geometry& geometry;
    // The table the local player sits at or watches.
    const LocalPlayer& local;
    const std::shared_ptr<Shell>& shell;
    // Where money's messages to the server go.
    Outbox& outbox;
    const std::shared_ptr<CGameCtrl>& game;
    const std::shared_ptr<CTableCtrl>& tables;
    // A line in the chat panel.
    ChatLines& lines;
    // The names of the avatars a player may choose, in the order the avatar data counts them.
    std::span<const std::string_view> maleAvatars;
    std::span<const std::string_view> femaleAvatars;
    MoneyNeeds& needs;
    // The shared controller as the screens see it; its layer, above the screens, is where
    // money's dialogs lie. None before it is made.
    const std::shared_ptr<SharedView>& sharedView;
    kit::Sprite* layer() const { return sharedView ? &sharedView->sprite : nullptr; }
    // Money's own object for the run, while it lives (it enters itself).
    MoneyArea* area = nullptr;
};
