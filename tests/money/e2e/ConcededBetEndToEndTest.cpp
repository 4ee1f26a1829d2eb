// End to end: a bet between two headless clients (baize-drive --guest, local mode) through
// baize-devserver, and a match that one of them leaves: by the table's cross at 0-1 in a race
// to 2, by the cross after the winner's break of the second rack at 0-1 in a race to 3, by
// dropping his connection at 0-1 in a race to 3, and before the match starts. After each money
// event (the stakes taken, the match lost by the one who left, a purchase in the store) each
// client's widgets are read (the player list, the lobby's profile panel, the store's "You now
// have" line) and compared with the cash the server logged; the player who stays wins the bet
// and the one who leaves loses it, on the server and on both screens, and a player who leaves
// before the start loses nothing.
//
// Seed 5's table 5 starts with seat 1 breaking; its break pots nothing and seat 0's answer
// drops the 8-ball, so seat 1 leads 1-0 after the first rack (the 8-ball rack of the game end
// to end). Guests start at the store's level with $500.00, so every figure shows its cents.
// Everything waits on events: the drives on widgets and messages, the test on log lines.
#include "e2e/TcpRelay.h"
#include "support/DriveRunFixture.h"
#include "support/LogMatch.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using childprocess::linesWith;
using childprocess::readAll;

constexpr int kCash = 50000;   // cents: a new guest's
constexpr int kBet = 25;       // cents: presses of the bet dialog's right arrow
constexpr int kCuePrice = 3000;

// A figure as the widgets write it ("$500.25", "$1,984", "$470.25 vCash") in cents.
std::optional<int> centsOf(const std::string& text) {
    const auto m = logmatch::search(text, "\\$(-?[0-9,]+)(\\.([0-9]{1,2}))?");
    if (m.empty()) return std::nullopt;
    std::string whole;
    for (char ch : m[1])
        if (ch != ',') whole += ch;
    std::string cents = m[3];
    while (cents.size() < 2) cents += '0';
    return std::stoi(whole) * 100 + (whole.starts_with('-') ? -1 : 1) * std::stoi(cents);
}

// The texts a drive read from the widget at `path`, in order.
std::vector<std::string> reads(const std::string& log, const std::string& path) {
    std::vector<std::string> out;
    const std::string mark = "read " + path + ": ";
    for (const std::string& line : linesWith(log, mark)) out.push_back(line.substr(line.find(mark) + mark.size()));
    return out;
}

// The cash the player list shows on a player's row: the first figure after his name.
std::optional<int> rowCash(const std::string& listText, const std::string& name) {
    const std::string sep = " | ";
    std::size_t at = 0;
    while ((at = listText.find(name, at)) != std::string::npos) {
        const bool whole = (at == 0 || listText.compare(at - sep.size(), sep.size(), sep) == 0) &&
                           (at + name.size() == listText.size() || listText.compare(at + name.size(), sep.size(), sep) == 0);
        if (whole) {
            std::size_t field = at + name.size();
            while (field < listText.size()) {
                const std::size_t next = listText.find(sep, field + 1);
                const std::string part = listText.substr(field, next == std::string::npos ? std::string::npos : next - field);
                if (part.find('$') != std::string::npos) return centsOf(part);
                if (next == std::string::npos) break;
                field = next;
            }
            return std::nullopt;
        }
        at += name.size();
    }
    return std::nullopt;
}

class ConcededBetEndToEnd : public DriveRunFixture {
protected:
    void SetUp() override { StartServer("5", {"--starting-level", "5", "--starting-cash", std::to_string(kCash)}); }

    // Seat 1 hosts, sets the race up and sits; seat 0 sits, presses Start and offers the bet,
    // which seat 1 takes before his own Start. `stayer` and `leaver` are what each does after.
    // `beforeLeaver` runs once the stayer sits, before the leaver's drive starts.
    void Play(int raceTo, const std::string& stayer, const std::string& leaver, bool leaverStarts = true,
              const std::function<void()>& beforeLeaver = {}) {
        const std::string race = std::to_string(raceTo);
        const std::string answer = raceTo > 1 ? "1 press joinTableDlg/btnYes\n" : "";
        StartDrive("stayer",
                   "1 join 5\n"
                   "1 setup 0 " + race + " 0\n"
                   "1 hear \"Table Setup Changed - Race To: " + race + "\"\n"
                   "1 sit 1\n" + answer +
                   "1 press proposeBetDlg/yes_btn\n"
                   "1 hear \"UpdateBet Myself, Bet: " + std::to_string(kBet) + "\"\n" + stayer);
        AwaitServer("sat at table 5 seat 1");
        if (beforeLeaver) beforeLeaver();
        std::string raise;
        for (int i = 0; i < kBet; ++i) raise += "1 press betNumBox/arrowR\n";
        StartDrive("leaver",
                   "1 join 5\n"
                   "1 sit 0\n" + answer +
                   "1 hear \"message_id: 162\"\n" +  // his own seat taken: the bet button works from then on
                   (leaverStarts ? "1 start\n" : "") +
                   "1 press betDisp/betButton\n" + raise +
                   "1 press betSetDlg/okBtn\n"
                   "1 hear \"UpdateBet Myself, Bet: " + std::to_string(kBet) + "\"\n" + leaver);
    }

    // Both drives end by themselves once their verbs have run (a dropped one has been ended).
    void AwaitBoth() {
        for (std::size_t i = 0; i < drives.size(); ++i) {
            if (!childprocess::running(drives[i])) continue;
            EXPECT_EQ(childprocess::waitFor(drives[i], kWaitProcessorSeconds), 0) << "drive " << names[i] << "\n"
                                                                            << Tail(drives[i].output);
        }
        serverLog = readAll(work / "server.log");
        for (int s = 0; s < 2; ++s) {
            const auto sat = linesWith(serverLog, "sat at table 5 seat " + std::to_string(s));
            ASSERT_EQ(sat.size(), 1u) << serverLog;
            const auto m = logmatch::search(sat[0], "#([0-9]+) ([^ :]+): sat at");
            ASSERT_FALSE(m.empty()) << sat[0];
            uid[s] = m[2];
            const auto named = logmatch::search(serverLog, "#" + m[1] + " " + m[2] + ": logged in as \"([^\"]+)\"");
            ASSERT_FALSE(named.empty()) << serverLog;
            name[s] = named[1];
        }
        log[1] = readAll(work / "stayer.log");
        log[0] = readAll(work / "leaver.log");
    }

    // The last figure of the server's for each player: its records, the bet's payment and the
    // purchases, in the order it logged them.
    std::map<std::string, int> ServerCash(std::size_t upToLine = std::string::npos) const {
        std::map<std::string, int> cash;
        std::size_t n = 0;
        for (const std::string& line : linesWith(serverLog, "")) {
            if (n++ >= upToLine) break;
            if (auto m = logmatch::search(line, "([^ :#]+)'s record to the room: cash (-?[0-9]+)"); !m.empty())
                cash[m[1]] = std::stoi(m[2]);
            if (auto m = logmatch::search(line, "paid: ([^ ]+) has (-?[0-9]+), ([^ ]+) has (-?[0-9]+)"); !m.empty()) {
                cash[m[1]] = std::stoi(m[2]);
                cash[m[3]] = std::stoi(m[4]);
            }
            if (auto m = logmatch::search(line, "bought for [0-9]+: ([^ ]+) has (-?[0-9]+)"); !m.empty())
                cash[m[1]] = std::stoi(m[2]);
        }
        return cash;
    }

    // The `read`th read of the player list by `seat`'s drive shows the players with the
    // figures given (nullopt: not looked at).
    void ExpectList(int seat, std::size_t read, std::optional<int> stayerCash, std::optional<int> leaverCash) {
        const auto lists = reads(log[seat], "playerList");
        ASSERT_GT(lists.size(), read) << "seat " << seat << " read the list " << lists.size() << " times\n" << Tail(work / (seat ? "stayer.log" : "leaver.log"));
        SCOPED_TRACE("seat " + std::to_string(seat) + "'s list, read " + std::to_string(read + 1) + ": " + lists[read]);
        if (stayerCash) {
            EXPECT_EQ(rowCash(lists[read], name[1]), stayerCash) << "the stayer's row";
        }
        if (leaverCash) {
            EXPECT_EQ(rowCash(lists[read], name[0]), leaverCash) << "the leaver's row";
        }
    }
    // The store's line after a purchase and the figure of the buyer's own profile panel.
    std::optional<int> Bought(int seat) const {
        for (const std::string& line : linesWith(log[seat], "You now have "))
            if (line.find("CMessageCtrl.Message: ") != std::string::npos) return centsOf(line.substr(line.find("You now have ")));
        return std::nullopt;
    }
    // The local player's cash panel at the table ("vCash: $..."), its `read`th read.
    std::optional<int> Remaining(int seat, std::size_t read) const {
        const auto panels = reads(log[seat], "gamesremaining");
        if (panels.size() <= read) return std::nullopt;
        const std::size_t at = panels[read].find("vCash");
        return at == std::string::npos ? std::nullopt : centsOf(panels[read].substr(at));
    }
    std::optional<int> Panel(int seat, std::size_t read = 0) const {
        const auto panels = reads(log[seat], "lobbyProfileDisp");
        if (panels.size() <= read) return std::nullopt;
        // The panel's figures end with the cash.
        const std::size_t dollar = panels[read].rfind('$');
        return dollar == std::string::npos ? std::nullopt : centsOf(panels[read].substr(dollar));
    }

    // The reads each leaving case makes, from the start to the purchases.
    static std::string StakesRead() { return "1 hear \"vCash " + std::to_string(kCash - kBet) + "\" 2\n1 wait 10\n1 read playerList\n"; }
    std::string Award(const std::string& what) const {
        return "1 hear \"bet award " + std::to_string(kBet) + " from\"\n"
               "1 snap \"" + (work / (what + "-award.png")).string() + "\"\n"
               "1 press rakeitinDlg/cross\n"
               "1 wait 20\n"
               "1 snap \"" + (work / (what + "-result.png")).string() + "\"\n"
               "1 wait 10\n1 read playerList\n"
               "1 wait 60\n1 read gamesremaining\n";  // its figure counts up to the new cash
    }
    static std::string Purchase() {
        return "1 press shopDlg/tab_spr\n"
               "1 wait 240\n"
               "1 press _cueChanger/downArrow_spr\n"
               "1 press _cueChanger/button_spr\n"
               "1 hear \"You now have\"\n"
               "1 wait 10\n1 read playerList\n"
               "1 wait 60\n1 read gamesremaining\n";
    }
    std::string StayerToLobby(const std::string& what) const {
        return "1 press cross_spr\n"
               "1 hear \"lobby shown\" 2\n"
               "1 snap \"" + (work / (what + "-stayer-lobby.png")).string() + "\"\n"
               "1 read lobbyProfileDisp\n"
               "1 wait 10\n1 read playerList\n";
    }
    // The leaver back in the lobby: his panel and list, then a purchase at a table he watches.
    std::string LeaverInLobby(const std::string& what) const {
        return "1 hear \"lobby shown\" 2\n"
               "1 snap \"" + (work / (what + "-leaver-lobby.png")).string() + "\"\n"
               "1 read lobbyProfileDisp\n"
               "1 wait 10\n1 read playerList\n"
               "1 join 3\n" + Purchase();
    }

    // What every lost match shows: the server paid the bet from the leaver to the stayer, and
    // every figure each screen showed was the server's at that moment.
    void ExpectTheBetLostByTheLeaver(int raceTo, bool leaverScreen = true) {
        const auto paid = linesWith(serverLog, "bet of " + std::to_string(kBet) + " at table 5 paid: ");
        ASSERT_EQ(paid.size(), 1u) << serverLog;
        EXPECT_NE(paid[0].find(uid[1] + " has " + std::to_string(kCash + kBet) + ", " + uid[0] + " has " +
                               std::to_string(kCash - kBet)), std::string::npos) << paid[0];
        const auto won = linesWith(serverLog, "wins a conceded match at table 5: 0-" + std::to_string(raceTo));
        ASSERT_EQ(won.size(), 1u) << serverLog;
        EXPECT_NE(won[0].find(uid[1]), std::string::npos);
        EXPECT_TRUE(linesWith(serverLog, "returned: " + uid[0] + " has " + std::to_string(kCash)).size() == 1u)
            << "each stake back before the bet moves";

        // The stakes taken: both lists (both players at the table) show both less the stake.
        for (int s : {0, 1}) ExpectList(s, 0, kCash - kBet, kCash - kBet);
        // The result lines on both screens: the leaver's client had the game over before it
        // left. The bet is the change of cash, never a stake coming back.
        const std::string race = std::to_string(raceTo);
        for (int s : {0, 1}) {
            SCOPED_TRACE(s ? "the stayer's screen" : "the leaver's screen");
            if (s == 0 && !leaverScreen) continue;
            EXPECT_EQ(linesWith(log[s], "CMessageCtrl.Message: " + name[0] + " has Conceded...").size(), 1u);
            EXPECT_EQ(linesWith(log[s], "CMessageCtrl.Message: " + name[1] + " Wins rack " + race + " (Race To " + race + ")").size(), 1u);
            const auto standings = linesWith(log[s], " -> Rating: ");
            ASSERT_EQ(standings.size(), 2u);
            EXPECT_NE(standings[0].find(name[1] + " -> Rating: 1220 & vCash: $500.25 (+10 pts, +$0.25)"), std::string::npos)
                << standings[0];
            EXPECT_NE(standings[1].find(name[0] + " -> Rating: 1180 & vCash: $499.75 (-10 pts, +-$0.25)"), std::string::npos)
                << standings[1];
        }
        // The stayer's own row after the match and after his purchase, at the table and in the lobby.
        ExpectList(1, 1, kCash + kBet, std::nullopt);
        EXPECT_EQ(Remaining(1, 0), kCash + kBet) << "the stayer's cash panel at the table";
        EXPECT_EQ(Bought(1), kCash + kBet - kCuePrice);
        EXPECT_EQ(Remaining(1, 1), kCash + kBet - kCuePrice);
        EXPECT_EQ(Bought(1), ServerCash()[uid[1]]);
        ExpectList(1, 2, kCash + kBet - kCuePrice, std::nullopt);
        EXPECT_EQ(Panel(1), kCash + kBet - kCuePrice) << "the stayer's own panel in the lobby";
        ExpectList(1, 3, kCash + kBet - kCuePrice, std::nullopt);
    }
    // The leaver's panel and row in the lobby, and after his purchase at a table he watches.
    void ExpectTheLeaversScreen() {
        EXPECT_EQ(Panel(0), kCash - kBet) << "the leaver's own panel in the lobby";
        ExpectList(0, 1, std::nullopt, kCash - kBet);
        EXPECT_EQ(Bought(0), kCash - kBet - kCuePrice);
        EXPECT_EQ(Bought(0), ServerCash()[uid[0]]);
        ExpectList(0, 2, std::nullopt, kCash - kBet - kCuePrice);
        EXPECT_EQ(Remaining(0, 0), kCash - kBet - kCuePrice) << "the leaver's cash panel at the table he watches";
    }

    std::string serverLog, log[2], uid[2], name[2];
};

} // namespace

// The road as a player met it: a race to 2, the trailer at 0-1 presses the cross and answers Yes to
// "Concede and Exit Table?".
TEST_F(ConcededBetEndToEnd, ConcededByTheCrossAtNilOneInARaceToTwo) {
    Play(2,
         "1 start\n" + StakesRead() + "1 strike 182.98 98 0 0 0\n" + Award("race2") + Purchase() + StayerToLobby("race2"),
         StakesRead() + "1 strike -169.59 74.6 0 0 0\n"
                        "1 hear \"Wins rack 1 (Race To 2)\"\n"
                        "1 press cross_spr\n"
                        "1 press exitTableDlg/btnYes\n" + LeaverInLobby("race2"));
    AwaitBoth();
    ExpectTheBetLostByTheLeaver(2);
    ExpectTheLeaversScreen();
}

// A race to 3: the stayer breaks the second rack and the trailer, on turn at 0-1, leaves.
TEST_F(ConcededBetEndToEnd, LeftAfterTheBreakAtNilOneInARaceToThree) {
    Play(3,
         "1 start\n" + StakesRead() + "1 strike 182.98 98 0 0 0\n1 hear \"Wins rack 1 (Race To 3)\"\n"
                                      "1 strike 182.98 98 0 0 0\n" + Award("race3") + Purchase() + StayerToLobby("race3"),
         StakesRead() + "1 strike -169.59 74.6 0 0 0\n"
                        "1 hear \"Wins rack 1 (Race To 3)\"\n"
                        "1 hear \"ShellSendToQueue Balls\" 3\n"  // the second rack's break at rest, reported
                        "1 press cross_spr\n"
                        "1 press exitTableDlg/btnYes\n" + LeaverInLobby("race3"));
    AwaitBoth();
    ExpectTheBetLostByTheLeaver(3);
    ExpectTheLeaversScreen();
}

// A race to 3: the trailer's connection drops at 0-1 (his client killed where it stands).
TEST_F(ConcededBetEndToEnd, DroppedAtNilOneInARaceToThree) {
    Play(3, "1 start\n" + StakesRead() + "1 strike 182.98 98 0 0 0\n" + Award("drop") + Purchase() + StayerToLobby("drop"),
         StakesRead() + "1 strike -169.59 74.6 0 0 0\n1 hear \"Wins rack 1 (Race To 3)\"\n1 hold\n");
    AwaitDrive(1, "Wins rack 1 (Race To 3)");
    kill(drives[1].pid, SIGKILL);
    childprocess::waitFor(drives[1], kWaitProcessorSeconds);
    drives[1].pid = -1;
    AwaitBoth();
    ExpectTheBetLostByTheLeaver(3, false);
    EXPECT_FALSE(linesWith(serverLog, uid[0] + ": leaves a match in play at table 5: the match goes to seat 1").empty())
        << serverLog;
}

// The same drop while the stayer's client is held (stopped) from his break's rest on: the
// leaver's strike that wins him the rack, its rest state, the rack's game over, then the game
// over his drop brings, his stand, his table exit and his logout all reach the stayer in one
// read. The stayer replays the strike and holds the rest behind it; the leaver's exit and
// logout must wait as his stand does, or the match's result lacks the leaver's line.
TEST_F(ConcededBetEndToEnd, DroppedWhileTheStayersClientIsHeld) {
    Play(3, "1 start\n" + StakesRead() + "1 strike 182.98 98 0 0 0\n" + Award("held") + Purchase() + StayerToLobby("held"),
         StakesRead() + "1 hold\n1 strike -169.59 74.6 0 0 0\n1 hear \"Wins rack 1 (Race To 3)\"\n"
                        "1 hear \"a line never said\"\n");
    AwaitDrive(0, "ShellSendToQueue Balls");  // the stayer's break at rest, reported
    ASSERT_EQ(kill(drives[0].pid, SIGSTOP), 0);
    childprocess::closeInput(drives[1]);
    AwaitDrive(1, "Wins rack 1 (Race To 3)");
    kill(drives[1].pid, SIGKILL);
    childprocess::waitFor(drives[1], kWaitProcessorSeconds);
    drives[1].pid = -1;
    AwaitServer("logged out: ");
    ASSERT_EQ(kill(drives[0].pid, SIGCONT), 0);
    AwaitBoth();
    ExpectTheBetLostByTheLeaver(3, false);
    EXPECT_EQ(linesWith(log[1], "a player leaves the table once the held table messages are applied").size(), 1u)
        << "the exit reached the stayer while the game over was held";
}

// A player who leaves before the match starts (the other has pressed Start, he has not) takes
// no stake and loses nothing: no game over, both keep their cash on the server and on both
// screens, and each then buys a cue for its price alone.
TEST_F(ConcededBetEndToEnd, LeftBeforeTheMatchStarts) {
    Play(2,
         "1 start\n"
         "1 hear \"message_id: 163\"\n"  // the leaver's seat freed
         "1 wait 10\n1 read playerList\n" +
             Purchase() + StayerToLobby("unstarted"),
         "1 hear \"message_id: 168\"\n"  // the stayer's Start
         "1 wait 10\n1 read playerList\n"
         "1 press cross_spr\n" +
             LeaverInLobby("unstarted"),
         false);
    AwaitBoth();
    EXPECT_TRUE(linesWith(serverLog, "holds stakes").empty()) << serverLog;
    EXPECT_TRUE(linesWith(serverLog, "game over").empty());
    const std::size_t firstPurchase = serverLog.find("bought for");
    ASSERT_NE(firstPurchase, std::string::npos) << serverLog;
    EXPECT_EQ(serverLog.substr(0, firstPurchase).find("record to the room"), std::string::npos) << "no cash moved before the purchases";
    ExpectList(0, 0, kCash, kCash);
    ExpectList(1, 0, kCash, std::nullopt);
    EXPECT_EQ(Panel(0), kCash);
    ExpectList(0, 1, std::nullopt, kCash);
    EXPECT_EQ(Bought(1), kCash - kCuePrice);
    EXPECT_EQ(Bought(0), kCash - kCuePrice);
    for (int s : {0, 1}) EXPECT_EQ(Bought(s), ServerCash()[uid[s]]) << s;
    ExpectList(1, 1, kCash - kCuePrice, std::nullopt);
    ExpectList(1, 2, kCash - kCuePrice, std::nullopt);
    ExpectList(0, 2, std::nullopt, kCash - kCuePrice);
    for (int s : {0, 1}) EXPECT_EQ(Remaining(s, 0), kCash - kCuePrice) << s;
    EXPECT_EQ(Panel(1), kCash - kCuePrice);
}

namespace {

// A client of the table stalls from the match's last strike: the leaver's losing shot in a race
// to 2, the stayer's break of the second rack in a race to 3. All the server sends it from that
// strike's relay on is held in a relay until the leaver has conceded, joined table 3 and bought
// a cue there, and then reaches it all at once: the strike, its rest state, the stakes given
// back, the game over, the leaver's stand and exit from table 5, his join at table 3 and his
// purchase. The client replays the strike with the rest held behind it; the leaver's exit from
// table 3 and his logout come after. Each list at table 5 (the stayer's and a watcher's) then
// still shows both players there at the server's figures, and the result lines count the
// match alone, not the leaver's purchase that reached the client before the game over applied.
class HeldClientEndToEnd : public ConcededBetEndToEnd {
protected:
    static constexpr std::int32_t kStrikeRelayed = 176;  // the message id of a relayed strike

    void PlayHeld(int raceTo, bool watcherHeld) {
        const std::string race = std::to_string(raceTo);
        // The match's last strike: a race to 2 ends on the leaver's answer to the break (the
        // second strike), a race to 3 on the stayer's break of the second rack (the third).
        TcpRelay relay(gamePort);
        ASSERT_NE(relay.port(), 0);
        relay.HoldServerSideFrom(kStrikeRelayed, raceTo == 2 ? 2 : 3);
        const int serverPort = gamePort;
        // At the table until both lists have been read: the logout heard, the match's result
        // applied (its standing lines follow that line at once).
        const std::string end = "1 hear \"message_id: 3,\"\n"
                                "1 hear \"Wins rack " + race + " (Race To " + race + ")\"\n"
                                "1 wait 10\n1 read playerList\n"
                                "1 hold\n";
        const std::string stayer = "1 start\n" + StakesRead() + "1 strike 182.98 98 0 0 0\n" +
                                   (raceTo == 3 ? "1 hear \"Wins rack 1 (Race To 3)\"\n1 strike 182.98 98 0 0 0\n" : "") + end;
        const std::string leaver = StakesRead() + "1 strike -169.59 74.6 0 0 0\n"
                                   "1 hear \"Wins rack 1 (Race To " + race + ")\"\n" +
                                   (raceTo == 3 ? "1 hear \"ShellSendToQueue Balls\" 3\n" : "") +
                                   "1 press cross_spr\n"
                                   "1 press exitTableDlg/btnYes\n" + LeaverInLobby("held" + race);
        if (!watcherHeld) gamePort = relay.port();
        Play(raceTo, stayer, leaver, true, [&] {
            gamePort = watcherHeld ? relay.port() : serverPort;
            StartDrive("watcher", "1 join 5\n" + end);
            AwaitServer("joined table 5 seat -1", 2);
            gamePort = serverPort;
        });
        // The leaver's list read after his purchase: the room has his record by then, and his
        // exit from table 3 is still to come.
        AwaitDrive(2, "read playerList: ", 3);
        EXPECT_GT(relay.ReleaseServerSide(), 0u) << "nothing was held";

        // drives: 0 the stayer, 1 the watcher, 2 the leaver.
        AwaitDrive(0, "read playerList: ", 2);
        AwaitDrive(1, "read playerList: ");
        for (std::size_t i : {0u, 1u}) childprocess::closeInput(drives[i]);
        for (std::size_t i = 0; i < drives.size(); ++i)
            EXPECT_EQ(childprocess::waitFor(drives[i], kWaitProcessorSeconds), 0) << "drive " << names[i] << "\n"
                                                                                << Tail(drives[i].output);
        serverLog = readAll(work / "server.log");
        for (int s = 0; s < 2; ++s) {
            const auto m = logmatch::search(serverLog, "#([0-9]+) ([^ :]+): sat at table 5 seat " + std::to_string(s));
            ASSERT_FALSE(m.empty()) << serverLog;
            uid[s] = m[2];
            name[s] = NameOf(m[1], m[2]);
        }
        for (const std::string& line : linesWith(serverLog, ": joined table 5 seat -1")) {
            const auto m = logmatch::search(line, "#([0-9]+) ([^ :]+): joined");
            if (!m.empty() && m[2] != uid[0] && m[2] != uid[1]) watcherName = NameOf(m[1], m[2]);
        }
        ASSERT_FALSE(watcherName.empty()) << serverLog;
        log[1] = readAll(work / "stayer.log");
        log[0] = readAll(work / "leaver.log");
        watcherLog = readAll(work / "watcher.log");

        const auto paid = linesWith(serverLog, "bet of " + std::to_string(kBet) + " at table 5 paid: ");
        ASSERT_EQ(paid.size(), 1u) << serverLog;
        EXPECT_EQ(linesWith(serverLog, "wins a conceded match at table 5: 0-" + race).size(), 1u) << serverLog;
        const std::map<std::string, int> cash = ServerCash();
        EXPECT_EQ(cash.at(uid[1]), kCash + kBet);
        EXPECT_EQ(cash.at(uid[0]), kCash - kBet - kCuePrice) << "the leaver bought his cue";

        const std::string heldLog = watcherHeld ? watcherLog : log[1];
        // What made the case: the leaver's purchase reached the held client before the game over
        // was applied there, and his exit from this table was held behind the replayed strike.
        const std::size_t purchase = heldLog.find("record of " + uid[0] + ": vCash " + std::to_string(kCash - kBet - kCuePrice));
        const std::size_t result = heldLog.find(" -> Rating: ");
        ASSERT_NE(purchase, std::string::npos) << Tail(work / (watcherHeld ? "watcher.log" : "stayer.log"));
        EXPECT_LT(purchase, result) << "the purchase came after the game over was applied";
        EXPECT_NE(heldLog.find("a player leaves the table once the held table messages are applied"), std::string::npos);

        for (const std::string* screen : {&log[1], &watcherLog}) {
            SCOPED_TRACE(screen == &log[1] ? "the stayer's screen" : "the watcher's screen");
            const auto standings = linesWith(*screen, " -> Rating: ");
            EXPECT_EQ(standings.size(), 2u) << "both players' result lines";
            if (standings.size() == 2u) {
                EXPECT_NE(standings[0].find(name[1] + " -> Rating: 1220 & vCash: $500.25 (+10 pts, +$0.25)"), std::string::npos)
                    << standings[0];
                EXPECT_NE(standings[1].find(name[0] + " -> Rating: 1180 & vCash: $499.75 (-10 pts, +-$0.25)"), std::string::npos)
                    << standings[1];
            }
            const auto lists = reads(*screen, "playerList");
            ASSERT_FALSE(lists.empty());
            const std::string& last = lists.back();
            SCOPED_TRACE("the list at table 5 after the leaver's logout: " + last);
            EXPECT_EQ(rowCash(last, name[1]), kCash + kBet) << "the stayer's row";
            EXPECT_EQ(rowCash(last, watcherName), kCash) << "the watcher's row";
            EXPECT_EQ(rowCash(last, name[0]), std::nullopt) << "the leaver's row, after his logout";
        }
    }

    std::string NameOf(const std::string& conn, const std::string& id) const {
        const auto named = logmatch::search(serverLog, "#" + conn + " " + id + ": logged in as \"([^\"]+)\"");
        return named.empty() ? std::string() : named[1];
    }

    std::string watcherName, watcherLog;
};

} // namespace

TEST_F(HeldClientEndToEnd, HeldStayerSeesTheLeaverGoAfterARaceToTwo) { PlayHeld(2, false); }
TEST_F(HeldClientEndToEnd, HeldStayerSeesTheLeaverGoAfterARaceToThree) { PlayHeld(3, false); }
TEST_F(HeldClientEndToEnd, HeldWatcherSeesTheLeaverGoAfterARaceToTwo) { PlayHeld(2, true); }
TEST_F(HeldClientEndToEnd, HeldWatcherSeesTheLeaverGoAfterARaceToThree) { PlayHeld(3, true); }
