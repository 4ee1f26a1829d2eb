// The administrator chat commands: who may use them, their word counts, their arguments,
// the lines they post and the messages they send.
#include "ProgramCommsFixture.h"
#include "ProgramAreas.h"

#include "app/Areas.h"
#include "app/Program.h"
#include "chat/CAdminCommands.h"
#include "base/Settings.h"
#include "comms/Profile.h"
#include "app/CCommonCtrl.h"

#include <gtest/gtest.h>

#include <optional>

using namespace commstest;

namespace {

// Runs chat lines through CAdminCommands::ProcessServerMessage and checks three results of each:
// whether the line was taken as a command, what was posted to the chat, and what was sent to the
// server. The set-up opens the connection and names the administrators; the tests then change the
// player's id or the setting to move between allowed and refused. The tests that expect a posted
// line give each case a new shared controller, so its chat starts empty.
class CommsAdmin : public ProgramCommsFixture {
protected:
    // The first test never assigns fbUID, so the profile the base fixture leaves behind has to
    // carry one of the two ids listed here.
    void SetUp() override {
        ProgramCommsFixture::SetUp();
        open();
        ASSERT_TRUE(Settings::overrideForTest("ADMIN_IDS", "77, 1001"));
    }
    // A room chat line as the chat box checks it before sending it.
    bool command(const std::string& text) { return CAdminCommands::ProcessServerMessage(programAreas().chat(), text, *shell); }
    // The id is read from the profile at the call, so a test changes the player's rights just by
    // assigning fbUID.
    static bool myselfIsAdmin() { return CAdminCommands::IsAdmin(Program::fbProfileData->fbUID); }
};

// A case written with {} for sent holds no value, which demands that nothing is sent; it does not
// stand for an empty payload.
struct CommandCase {
    const char* text;
    const char* line;  // "text|colour", or "" for none
    std::optional<Bytes> sent;
};

// Same "text|colour" form as the cases' lines. The colour is also that of the success lines, so
// only the text tells a refusal from a command carried out.
const char* kRefused = "You are not authorized to use this command|994400";

} // namespace

TEST_F(CommsAdmin, CommandsFromAnAdministrator) {
    // Command names match in any letter case, and words are split at single spaces, so a doubled
    // space makes an empty first argument. Table numbers are typed from 1 and sent from 0: "5"
    // goes out as 4, "12abc" is read as 12 and sent as 11, and "x" is read as 0 and sent as -1.
    // /bc keeps the space before its message, hence the two spaces in its posted line. /unban
    // takes the whole rest of the line, while /messagelog drops the words after the first.
    const CommandCase cases[] = {
        {"/LOCK", "lobby locked (only Admins can login)|994400", message(proto::mSG_LOCK, CODE)},
        {"/lock now", "usage: /lock (locks lobby so only admins can login)|994455", {}},
        {"/lock ", "usage: /lock (locks lobby so only admins can login)|994455", {}},  // an empty word counts
        {"/unlock", "lobby unlocked (anyone can login)|994400", message(proto::mSG_UNLOCK, CODE)},
        {"/logson", "logs enabled|994400", message(proto::mSG_LOGS_ON, CODE)},
        {"/logsoff", "logs disabled|994400", message(proto::mSG_LOGS_OFF, CODE)},
        {"/rankson", "rankings shown after each game|994400", message(proto::mSG_RANK_ENDGAME_ON, CODE)},
        {"/ranksoff", "rankings not shown after games|994400", message(proto::mSG_RANK_ENDGAME_OFF, CODE)},
        {"/cleartable 5", "Clearing table: 5|994400", message(proto::mSG_CLEAR_TABLE, CODE, i32(4))},
        {"/cleartable", "usage: /cleartable [table number]|994455", {}},
        {"/cleartable 5 6", "usage: /cleartable [table number]|994455", {}},
        {"/cleartable x", "Clearing table: 0|994400", message(proto::mSG_CLEAR_TABLE, CODE, i32(-1))},
        {"/cleartable 12abc", "Clearing table: 12|994400", message(proto::mSG_CLEAR_TABLE, CODE, i32(11))},
        // The peer's 32-bit arithmetic wraps below the smallest table number.
        {"/cleartable -99999999999", "Clearing table: -2147483648|994400",
         message(proto::mSG_CLEAR_TABLE, CODE, i32(0x7fffffff))},
        {"/bc Hello all", "broadcast:  Hello all|994400", message(proto::mSG_BROADCAST, CODE, str(" Hello all"))},
        {"/bc", "usage: /bc [message]|994455", {}},
        {"/Ban SomeName", "ban: SomeName|994400", message(proto::mSG_BAN, CODE, str("SomeName"))},
        {"/unban 42 x", "unban: 42 x|994400", message(proto::mSG_UNBAN, CODE, str("42 x"))},
        {"/kick", "usage: /kick [username]|994455", {}},
        {"/kick Bob", "kick: Bob|994400", message(proto::mSG_KICK, CODE, str("Bob"))},
        {"/messagelog Log.xml extra", "messagelog: Log.xml|994400", message(proto::mSG_MESSAGE_LOG, CODE, str("Log.xml"))},
        {"/performance perf_1-a.xml", "performance: perf_1-a.xml|994400",
         message(proto::mSG_PERFORMANCE, CODE, str("perf_1-a.xml"))},
        // Only a bare file name goes to the server.
        {"/messagelog ../etc/passwd", "usage: /messagelog [filename.xml]|994455", {}},
        {"/messagelog ..", "usage: /messagelog [filename.xml]|994455", {}},
        {"/messagelog .", "usage: /messagelog [filename.xml]|994455", {}},
        {"/messagelog  Log.xml", "usage: /messagelog [filename.xml]|994455", {}},
        {"/performance a/b.xml", "usage: /performance [filename.xml]|994455", {}},
        {"/performance C:log", "usage: /performance [filename.xml]|994455", {}},
        {"/messagelog", "usage: /messagelog [filename.xml]|994455", {}},
    };
    for (const CommandCase& c : cases) {
        // The chat lines are compared as a whole list, so a controller kept from the previous case
        // would fail the next one with its old lines. The host holds only a plain pointer to the
        // controller, so it must be handed the new one each time.
        Program::commonCtrl = std::make_shared<CCommonCtrl>(programAreas());
        programAreas().comms->sharedCtrl = Program::commonCtrl.get();
        // A usage error also returns true: the line was a command, though a malformed one, and
        // must not go on to the room as chat.
        EXPECT_TRUE(command(c.text)) << c.text;
        EXPECT_EQ(chatLines(), std::vector<std::string>{c.line}) << c.text;
        const auto sent = sentPayloads();
        if (c.sent) {
            // Asserted rather than expected, because the next line indexes the first payload.
            ASSERT_EQ(sent.size(), 1u) << c.text;
            EXPECT_EQ(toHex(sent[0]), toHex(*c.sent)) << c.text;
        } else {
            EXPECT_TRUE(sent.empty()) << c.text;
        }
    }
}

TEST_F(CommsAdmin, OthersAreRefusedAndTheirCommandsNeverReachTheRoom) {
    // Ids are compared as exact text, not as numbers: a leading zero or a trailing space makes
    // "1001" somebody else.
    for (const char* uid : {"1002", "", "01001", "1001 "}) {
        Program::fbProfileData->fbUID = uid;
        EXPECT_FALSE(myselfIsAdmin()) << uid;
    }
    Program::fbProfileData->fbUID = "77";
    EXPECT_TRUE(myselfIsAdmin());

    Program::fbProfileData->fbUID = "1002";
    // The right to use a command is checked before its words are, so even malformed lines such as
    // "/lock now" and "/kick" get the refusal and not their usage text.
    for (const char* text : {"/LOCK", "/lock now", "/messagelog ../x", "/kick"}) {
        Program::commonCtrl = std::make_shared<CCommonCtrl>(programAreas());
        programAreas().comms->sharedCtrl = Program::commonCtrl.get();
        // True here keeps the refused line out of the room as well.
        EXPECT_TRUE(command(text)) << text;
        EXPECT_EQ(chatLines(), std::vector<std::string>{kRefused}) << text;
        EXPECT_TRUE(sentPayloads().empty()) << text;
    }

    // The setting is consulted at each check, not kept from the set-up: 1001 was listed there and
    // loses the right once the list is replaced.
    ASSERT_TRUE(Settings::overrideForTest("ADMIN_IDS", ""));
    Program::fbProfileData->fbUID = "1001";
    EXPECT_FALSE(myselfIsAdmin());
}

// A command needs the slash as its very first character and a known name as its whole first word,
// so "/lockx" does not pass for "/lock". A tab does not split words, which makes "/bc\thi" one
// unknown name. False hands the line back to the chat with nothing posted or sent.
TEST_F(CommsAdmin, TextsThatAreNoCommandAreLeftForTheChat) {
    for (const char* text : {"", "hello", "lock", " /lock", "/nosuch", "/lockx", "/bc\thi"}) {
        EXPECT_FALSE(command(text)) << text;
        EXPECT_TRUE(chatLines().empty()) << text;
        EXPECT_TRUE(sentPayloads().empty()) << text;
    }
}
