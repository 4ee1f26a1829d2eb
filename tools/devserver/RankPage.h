#pragma once
// RankPage: the development server's rankings: every player it knows, best rating first (an
// equal rating goes to the one who came earlier), cut into pages of ten as the client's
// rankings panel shows them.
#include "proto/RoomMessages.h"

#include <cstdint>
#include <string>
#include <vector>

struct RankedPlayer {
    std::string uid, name;
    std::int32_t rating = 0;
    std::int32_t idx = 0;  // the order of arrival, for equal ratings
};

inline constexpr std::size_t kRankPageRows = 10;

// The page that holds `about`, or the asker's page when nobody of that uid is known; `mine`
// is the asker's own rank, 0 when he is not among the players. The rows run in rank order
// from first + 1.
proto::RankData RankPage(std::vector<RankedPlayer> players, const std::string& about, const std::string& asker);
