// The gateway page, read the way the client reads it.
#include "GatewayPage.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks the gateway page by splitting its text at the row and cell tags and comparing cells by
// position, then checks the answers to whole requests. Splitting at n markers gives n + 1 pieces,
// and piece 0 is the text before the first marker, so cells[1] is a row's first cell and rows[2]
// the first lobby after the header. The marker must not be empty, or the search would never
// advance.
std::vector<std::string> cut(const std::string& text, const std::string& at) {
    std::vector<std::string> out;
    std::size_t from = 0;
    while (true) {
        const std::size_t i = text.find(at, from);
        out.push_back(text.substr(from, i == std::string::npos ? std::string::npos : i - from));
        if (i == std::string::npos) return out;
        from = i + at.size();
    }
}

// Without a closing tag, find gives npos and the whole part is returned.
std::string cell(const std::string& part) { return part.substr(0, part.find("</td>")); }

GatewayPage::Lobby lobby() {
    GatewayPage::Lobby l;
    // The angle brackets make escaping visible in the name cell.
    l.name = "Dev <1>";
    l.description = "here";
    l.host = "127.0.0.1";
    l.port = 4567;
    l.players = 3;
    return l;
}

} // namespace

TEST(GatewayPage, TheLobbyRowCarriesAddressPlayersAndLock) {
    for (bool locked : {false, true}) {
        GatewayPage::Lobby l = lobby();
        l.locked = locked;
        const auto rows = cut(GatewayPage::Page(l), "<tr>");
        ASSERT_EQ(rows.size(), 3u) << "text before the rows, the header, one lobby";
        const auto cells = cut(rows[2], "<td>");
        // Fatal, because cells[7] is read below.
        ASSERT_GE(cells.size(), 8u);
        EXPECT_EQ(cell(cells[2]), "Dev &lt;1&gt;");
        EXPECT_EQ(cell(cells[4]), "127.0.0.1:4567");
        EXPECT_EQ(cell(cells[6]), "3");
        EXPECT_EQ(cell(cells[7]), locked ? "true" : "false");
    }
}

// Several lobbies: one row each, on a line of its own, in the order given.
TEST(GatewayPage, EveryLobbyHasItsRowAndLine) {
    std::vector<GatewayPage::Lobby> lobbies(3, lobby());
    // Different ports show that the rows keep the order of the vector.
    for (int i = 0; i < 3; ++i) lobbies[i].port = 4000 + i;
    lobbies[1].locked = true;
    const std::string page = GatewayPage::Page(lobbies);
    const auto rows = cut(page, "<tr>");
    // Four row tags, the header's and three lobbies', make five pieces.
    ASSERT_EQ(rows.size(), 5u);
    for (int i = 0; i < 3; ++i) {
        const auto cells = cut(rows[2 + i], "<td>");
        ASSERT_GE(cells.size(), 8u);
        EXPECT_EQ(cell(cells[1]), std::to_string(i + 1));
        EXPECT_EQ(cell(cells[4]), "127.0.0.1:" + std::to_string(4000 + i));
        EXPECT_EQ(cell(cells[7]), i == 1 ? "true" : "false");
        // A piece runs up to the next row tag, so a line break found in it lies before the next
        // row begins.
        EXPECT_NE(rows[2 + i].find('\n'), std::string::npos) << "each row ends its line";
    }
}

TEST(GatewayPage, RequestsAndTheirAnswers) {
    struct Case {
        const char* head;
        const char* status;
        bool page;
    };
    // A query string does not affect the path match, HEAD gets the status without the page, and a
    // longer path that merely begins with the served one is not found.
    const Case cases[] = {
        {"GET /vardrel_bz?time=12345 HTTP/1.1\r\nHost: x\r\nCache-Control: no-cache\r\n\r\n", "200", true},
        {"GET /vardrel_bz/index.php?time=1 HTTP/1.1\r\n\r\n", "200", true},
        {"HEAD /vardrel_bz HTTP/1.0\r\n\r\n", "200", false},
        {"GET /other HTTP/1.1\r\n\r\n", "404", false},
        {"GET /vardrel_bz/../etc HTTP/1.1\r\n\r\n", "404", false},
        {"POST /vardrel_bz HTTP/1.1\r\n\r\n", "405", false},
        {"garbage\r\n\r\n", "400", false},
        {"", "400", false},
    };
    for (const Case& c : cases) {
        const std::string r = GatewayPage::Respond(c.head, lobby());
        // "HTTP/1.1 " takes nine characters, so the three-digit status starts at index 9.
        EXPECT_EQ(r.substr(9, 3), c.status) << c.head;
        // The lobby's address serves as the sign that the page is in the answer.
        EXPECT_EQ(r.find("127.0.0.1:4567") != std::string::npos, c.page) << c.head;
    }
}
