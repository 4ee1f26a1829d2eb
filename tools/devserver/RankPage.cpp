/*
 * Sorts its own copy of the players, finds both uids by position in that order, then copies out
 * one page.
 */
#include "RankPage.h"

#include <algorithm>

proto::RankData RankPage(std::vector<RankedPlayer> players, const std::string& about, const std::string& asker) {
    std::sort(players.begin(), players.end(), [](const RankedPlayer& a, const RankedPlayer& b) {
        return a.rating != b.rating ? a.rating > b.rating : a.idx < b.idx;
    });
    auto positionOf = [&](const std::string& uid) -> std::ptrdiff_t {
        const auto it = std::find_if(players.begin(), players.end(), [&](const RankedPlayer& p) { return p.uid == uid; });
        return it == players.end() ? -1 : it - players.begin();
    };
    const std::ptrdiff_t mine = positionOf(asker);
    std::ptrdiff_t shown = positionOf(about);
    // If neither uid is found, max lifts -1 to 0, so the unsigned cast below never gets a
    // negative.
    if (shown < 0) shown = std::max<std::ptrdiff_t>(mine, 0);

    proto::RankData page;
    // Integer division drops the remainder: position 23 gives 23 / 10 * 10 = 20.
    const std::size_t first = static_cast<std::size_t>(shown) / kRankPageRows * kRankPageRows;
    page.first = static_cast<std::int32_t>(first);
    page.mine = static_cast<std::int32_t>(mine + 1);
    // The size check ends a short last page, and an empty list gives no rows.
    for (std::size_t i = first; i < players.size() && i < first + kRankPageRows; ++i)
        page.rows.push_back({players[i].name, players[i].rating});
    return page;
}
