#pragma once
// MoneyContext: what app hands the money area (the bet tab with its panel and dialogs, the bet
// offer and award, the shop and its choosers, the avatar picker). The client shell (the local
// player's record in its users) and the tables' registry are the program's own holders, read
// each time they are used: they are filled after the context is made and may be empty (before
// log-in, or in a test that has none). What money asks of areas it may not include goes
// through `needs`.
#include <memory>

struct Geometry;
class CTableCtrl;
class MoneyNeeds;
class Shell;

struct MoneyContext {
    const Geometry& geometry;
    const std::shared_ptr<Shell>& shell;
    const std::shared_ptr<CTableCtrl>& tables;
    MoneyNeeds& needs;
};
