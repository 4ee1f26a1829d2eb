// The chat history, the chat input line and the instant messages on a whole client in the
// lobby, driven through the pointer and the keyboard; the test is the game server.
#include "lobby_fixture.h"

#include "app/Program.h"
#include "base/Settings.h"
#include "chat/CChatEdit.h"
#include "chat/CIMBarObj.h"
#include "chat/CIMCtrl.h"
#include "chat/CIMObj.h"
#include "chat/CMessageCtrl.h"
#include "chat/CSendEdit.h"
#include "comms/MySocket.h"
#include "support/MemoryLink.h"
#include "kit/HeadlessBackend.h"
#include "kit/KeyCodes.h"
#include "kit/Stage.h"
#include "lobby/playerList/CPlayerListObj.h"
#include "app/CCommonCtrl.h"

#include <gtest/gtest.h>

#include "LayoutCheck.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

class Chat : public LobbyFixture {
protected:
    CCommonCtrl& common() const { return *Program::commonCtrl; }
    CChatEdit& history() const { return *common().chatEdit; }
    CMessageCtrl& messages() const { return *common().messageCtrl; }
    CIMCtrl& im() const { return *common().imCtrl; }

    // Clicks into a field, types the text and presses Enter.
    void typeInto(kit::DisplayObject& field, const std::string& text) {
        clickOn(field);
        backend().typeText(text);
        backend().keyDown(13, 13);
        backend().keyUp(13, 13);
        step();
    }
    // The messages of one id the client sent, positioned after their header.
    std::vector<MyByteArray> sentOf(std::int32_t id) {
        std::vector<MyByteArray> out;
        for (MyByteArray& m : sent()) {
            m.setPosition(0);
            if (proto::Header::Read(m).id == id) out.push_back(m);
        }
        return out;
    }
    void roomLine(const std::string& uid, const std::string& text, const std::string& colour = "2255AA",
                  int room = 0) {
        receive(proto::mSG_MSGROOM_RECEIVE, proto::RoomChat{room, uid, text, colour});
        step();
    }
    void imFrom(const std::string& from, const std::string& text, const std::string& to = "",
                const std::string& colour = "AA2200") {
        receive(proto::mSG_MSGIM_RECEIVE, proto::IM{to.empty() ? myUid() : to, from, text, colour});
        step();
    }
    void friends(int n) {
        proto::UserDetailsGroup group;
        for (int i = 1; i <= n; ++i) group.records.push_back(user("f" + std::to_string(i), "Friend" + std::to_string(i)));
        receive(proto::mSG_USER_DETAILS_GRP, group);
        step();
    }
    // The colour of the history's characters of the first occurrence of `what`.
    std::uint32_t colourOf(const kit::TextField& field, const std::string& what) {
        const std::size_t at = field.text().find(what);
        EXPECT_NE(at, std::string::npos) << what;
        return field.getTextFormat(int(at), int(at + what.size())).color.value_or(0xDEAD);
    }
    // The alert chimes the headless audio recorded.
    std::vector<kit::SoundPlay> chimes() {
        std::vector<kit::SoundPlay> out;
        for (const kit::SoundPlay& p : backend().soundPlays())
            if (p.id == "sfx/im_new.ogg") out.push_back(p);
        return out;
    }
    int openWindows() const {
        return int(std::count_if(im().imObj.begin(), im().imObj.end(), [](const auto& w) { return w != nullptr; }));
    }
};

} // namespace

// -- the chat history and the input line ---------------------------------------------------------

TEST_F(Chat, ATypedLineGoesToTheServerAndShowsOnlyWhenItComesBack) {
    startLobby();
    const std::string before = history().text();
    typeInto(*common().sendEdit, "hello <b>all</b> & you");
    auto lines = sentOf(proto::mSG_MSGROOM_SEND);
    ASSERT_EQ(lines.size(), 1u);
    const proto::RoomChatSend m = proto::RoomChatSend::Read(lines[0]);
    EXPECT_EQ(m.room, 0);
    EXPECT_EQ(m.text, "hello <b>all</b> & you");
    EXPECT_EQ(m.colour.size(), 6u);
    EXPECT_EQ(common().sendEdit->text(), "");
    EXPECT_EQ(history().text(), before) << "nothing is written locally";

    roomLine(myUid(), "hello <b>all</b> & you");
    // The player's markup is text: the tags show, and no bold run was made.
    const std::string shown = history().text();
    EXPECT_NE(shown.find("Me says:\n - hello <b>all</b> & you\n"), std::string::npos) << shown;
    const std::size_t at = shown.find("<b>all");
    EXPECT_FALSE(history().getTextFormat(int(at), int(at + 6)).bold.value_or(false));
    EXPECT_EQ(colourOf(history(), " - hello"), 0x2255AAu);
    EXPECT_EQ(colourOf(history(), "Me says:"), 0x666666u);
    // Enter on an empty line sends nothing.
    typeInto(*common().sendEdit, "");
    EXPECT_TRUE(sentOf(proto::mSG_MSGROOM_SEND).empty());
}

TEST_F(Chat, TheInputLineTakesAtMost196Characters) {
    startLobby();
    typeInto(*common().sendEdit, std::string(300, 'x'));
    auto lines = sentOf(proto::mSG_MSGROOM_SEND);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(proto::RoomChatSend::Read(lines[0]).text, std::string(196, 'x'));
}

TEST_F(Chat, SystemLinesKeepTheirColoursAfterLaterLines) {
    startLobby();
    messages().Message("Level 4 reached", "0099CC");
    roomLine("someone", "hi");
    roomLine("x", "restart soon", "000000", 999);
    messages().Message("Table set up", "886611", true, true);
    EXPECT_EQ(colourOf(history(), "Level 4 reached"), 0x0099CCu);
    EXPECT_EQ(colourOf(history(), "** Server Broadcast: restart soon **"), 0x555555u);
    EXPECT_EQ(colourOf(history(), "Table set up"), 0x886611u);
    EXPECT_TRUE(history().getTextFormat(int(history().text().find("Table set up")), -1).bold.value_or(false));
}

TEST_F(Chat, LinksOpenThroughTheOneOpenerAndOnlyForTheWeb) {
    startLobby();
    messages().Clear();
    messages().Message("see http://example.org/a", "000000");
    messages().Message("javascript:alert(1)//http://x", "000000");
    step();
    // Click each linked word through the pointer.
    auto clickWord = [&](const std::string& word) {
        const int at = int(history().text().find(word));
        ASSERT_GE(at, 0);
        const int line = history().getLineIndexOfChar(at);
        const kit::TextLineMetrics lm = history().getLineMetrics(line);
        double y = 2;
        for (int l = history().scrollV() - 1; l < line; ++l) y += history().getLineMetrics(l).height;
        (void)lm;
        // Step along the line until the pointer is over the word's first character.
        for (double x = 2; x < history().width(); x += 2)
            if (history().getCharIndexAtPoint(x, y + 4) == at + 2) {
                const kit::Point p = history().localToGlobal(kit::Point{x, y + 4});
                backend().clickAt(p.x, p.y);
                step();
                return;
            }
        ADD_FAILURE() << "no point over " << word;
    };
    clickWord("http://example.org/a");
    clickWord("javascript:");
    const auto& opens = backend().browserOpens();
    ASSERT_EQ(opens.size(), 1u) << "only the web address opens";
    EXPECT_EQ(opens[0].url.substr(0, 20), "http://example.org/a");
}

TEST_F(Chat, FiveHundredLinesScrollAndKeepTheNewestInView) {
    startLobby();
    for (int i = 0; i < 500; ++i) messages().Message("line " + std::to_string(i), "000000");
    step();
    EXPECT_GE(history().numLines(), 500);
    EXPECT_EQ(history().scrollV(), history().maxScrollV());
    const kit::Sprite& thumb = *messages().LobbyChatScrollBar_spr;
    EXPECT_TRUE(thumb.visible());
    EXPECT_LT(thumb.height(), history().height() / 10) << "the thumb's share is the visible share";
    EXPECT_NEAR(thumb.y() + thumb.height(), history().y() + history().height(), 1);

    // Dragging the thumb to the top scrolls to the first line; other players' lines then
    // leave the view where it is, the player's own line brings it to the end.
    const kit::Point top = thumb.localToGlobal(kit::Point{5, thumb.height() / 2});
    backend().move(top.x, top.y);
    backend().press();
    step();
    ASSERT_TRUE(messages().bDrag) << "the press took the thumb";
    const kit::Point hist = history().localToGlobal(kit::Point{5, 0});
    backend().move(top.x, hist.y - 50);
    step(3);
    backend().release();
    step(3);
    EXPECT_EQ(history().scrollV(), 1);
    roomLine("someone", "not for the end");
    EXPECT_EQ(history().scrollV(), 1);
    roomLine(myUid(), "my own");
    EXPECT_EQ(history().scrollV(), history().maxScrollV());
}

// A server that talks on and on: the history keeps its newest 500 lines, the older ones
// leaving from the top. A player at the end stays at the end; one who scrolled back keeps
// the line he reads in view while lines leave above it.
TEST_F(Chat, TheHistoryKeepsItsNewest500LinesAndTheReadersPlace) {
    startLobby();
    receive(proto::mSG_USER_LOGIN, user("talker", "Talker"));
    for (int i = 0; i < 700; ++i)
        receive(proto::mSG_MSGROOM_RECEIVE, proto::RoomChat{0, "talker", "line " + std::to_string(i), "2255AA"});
    step();
    // One heading and 700 lines: the newest 500 are lines 200 to 699.
    ASSERT_EQ(messages().lines().size(), CMessageCtrl::MAX_LINES);
    EXPECT_EQ(messages().lines().front().text, " - line 200");
    EXPECT_EQ(messages().lines().back().text, " - line 699");
    const std::string shown = history().text();
    EXPECT_EQ(shown.rfind(" - line 200\n", 0), 0u) << shown.substr(0, 80);
    EXPECT_EQ(shown.find(" - line 199\n"), std::string::npos);
    EXPECT_EQ(history().numLines(), 501) << "500 lines and the empty one after the last break";
    EXPECT_EQ(history().scrollV(), history().maxScrollV());

    // Back half way up the track with the thumb.
    const kit::Sprite& thumb = *messages().LobbyChatScrollBar_spr;
    const kit::Point grip = thumb.localToGlobal(kit::Point{5, thumb.height() / 2});
    backend().move(grip.x, grip.y);
    backend().press();
    step();
    ASSERT_TRUE(messages().bDrag) << "the press took the thumb";
    const kit::Point middle = history().localToGlobal(kit::Point{5, history().height() / 2});
    backend().move(grip.x, middle.y);
    step(3);
    backend().release();
    step(3);
    const int reading = history().scrollV();
    ASSERT_GT(reading, 100);
    ASSERT_LT(reading, history().maxScrollV());
    const std::string read = history().getLineText(reading - 1);

    for (int i = 700; i < 760; ++i)
        receive(proto::mSG_MSGROOM_RECEIVE, proto::RoomChat{0, "talker", "line " + std::to_string(i), "2255AA"});
    step();
    EXPECT_EQ(messages().lines().front().text, " - line 260");
    EXPECT_EQ(history().scrollV(), reading - 60);
    EXPECT_EQ(history().getLineText(history().scrollV() - 1), read);
}

// A word of 100,000 letters from the server is laid out in one pass (pango alone would
// measure the rest of the word again for every line): it wraps letter by letter into full
// lines, every index still counts the history's own letters, and the history's text is the
// word unchanged.
TEST_F(Chat, AHundredThousandLetterWordWrapsIntoFullLines) {
    startLobby();
    std::string word;
    for (int i = 0; i < 100000; ++i) word += char('a' + i % 26);
    receive(proto::mSG_USER_LOGIN, user("talker", "Talker"));
    messages().Clear();
    receive(proto::mSG_MSGROOM_RECEIVE, proto::RoomChat{0, "talker", word, "2255AA"});
    step();
    kit::TextField& h = history();
    // Compared whole, not printed: a diff of two 100,000-letter texts would take the time.
    ASSERT_TRUE(h.text() == "Talker says:\n - " + word + "\n");
    ASSERT_GT(h.numLines(), 100);
    // Line 0 is the heading, the last one the empty line after the break.
    const double room = h.width() - 4;
    std::string joined;
    for (int line = 1; line < h.numLines() - 1; ++line) {
        joined += h.getLineText(line);
        const double width = h.getLineMetrics(line).width;
        EXPECT_LE(width, room) << line;
        if (line < h.numLines() - 2) {
            EXPECT_GT(width, room * 0.9) << "line " << line << " is full";
        }
    }
    EXPECT_TRUE(joined == " - " + word + "\n");
    // A point in the middle of line 3 finds one of its letters.
    h.setScrollV(1);
    const kit::TextLineMetrics m = h.getLineMetrics(3);
    const int at = h.getCharIndexAtPoint(2 + m.width / 2, 2 + 3.5 * m.height);
    EXPECT_GE(at, h.getLineOffset(3));
    EXPECT_LT(at, h.getLineOffset(4));
}

// The thumb at the bottom of its track, or filling it, shows the newest line whole, for any
// height of the box against its lines, and from the first line while all fit: the
// lines the whole height holds can be one more than fit inside its gutters, and the thumb's
// step reading that count left the newest line's foot under the box's edge.
TEST_F(Chat, TheThumbAtTheEndShowsTheNewestLineWhole) {
    startLobby();
    messages().Message("a first line", "000000");
    const double line = history().getLineMetrics(0).height;
    ASSERT_GT(line, 4);
    struct Case {
        int lines;
        double spare;  // pixels of the box beyond 4 lines
    };
    for (const Case c : {Case{4, 1.0}, Case{4, 3.0}, Case{3, 1.0}, Case{12, 1.0}, Case{12, 4.5}, Case{12, line - 1}}) {
        SCOPED_TRACE(testing::Message() << c.lines << " lines in a box of 4 lines and " << c.spare << " pixels");
        messages().Clear();
        history().setHeight(4 * line + c.spare);
        for (int i = 0; i < c.lines; ++i) messages().Message("line " + std::to_string(i), "000000");
        step(6);  // the history's 20 ms steps read the thumb
        // The newest line, above the empty one its line break opens, ends inside the gutter...
        const int newest = history().numLines() - 2;
        double bottom = 2;
        for (int l = history().scrollV() - 1; l <= newest; ++l) bottom += history().getLineMetrics(l).height;
        EXPECT_LE(bottom, history().height() - 2 + 1e-9) << "the newest line cut off";
        // ...and lines that all fit show from the first.
        if (c.lines < 4) {
            EXPECT_EQ(history().scrollV(), 1);
        }
    }
}

// The layout check reads a history as a player does: the empty line after its last break
// shows nothing, so only a written line under the box's edge is text cut.
TEST_F(Chat, TheLayoutCheckCountsTheHistorysWrittenLinesOnly) {
    startLobby();
    const auto historyCut = [this] {
        for (const layoutcheck::Finding& f : layoutcheck::check(layoutcheck::walk(stage(), {})))
            if (f.kind == layoutcheck::Finding::Kind::TextCut && f.a.rfind("commonCtrl/chatEdit", 0) == 0) return true;
        return false;
    };
    messages().Clear();
    for (int i = 0; i < 3; ++i) messages().Message("line " + std::to_string(i), "000000");
    const double line = history().getLineMetrics(0).height;
    ASSERT_EQ(history().numLines(), 4) << "three lines and the empty one after the last break";
    history().setHeight(3 * line + 4 + line / 2);  // the empty line half under the edge
    step(6);
    ASSERT_EQ(history().scrollV(), 1);
    EXPECT_FALSE(historyCut());
    history().setHeight(2.5 * line + 4);  // the newest line half under it
    history().setScrollV(1);
    EXPECT_TRUE(historyCut());
}

// Lines that fill the box, the empty line after the last break cut by its edge, are the
// history's end: the next line, whoever writes it, scrolls the view so that it shows whole.
// (The end was judged with that empty line counted, so the history stayed at its first line
// while the lines went on under the edge.)
TEST_F(Chat, AHistoryFilledToItsEdgeFollowsTheNextLines) {
    startLobby();
    receive(proto::mSG_USER_LOGIN, user("talker", "Talker"));
    messages().Clear();
    for (int i = 0; i < 3; ++i) messages().Message("line " + std::to_string(i), "000000");
    const double line = history().getLineMetrics(0).height;
    for (const double spare : {line / 2, 1.0, line - 1}) {
        SCOPED_TRACE(testing::Message() << "the empty line " << spare << " px inside the box");
        messages().Clear();
        for (int i = 0; i < 3; ++i) messages().Message("line " + std::to_string(i), "000000");
        history().setHeight(3 * line + 4 + spare);
        step(6);  // the history's 20 ms steps read the thumb
        ASSERT_EQ(history().scrollV(), 1) << "three lines fit";
        for (int i = 0; i < 3; ++i) roomLine("talker", "more " + std::to_string(i));
        step(6);
        const int newest = history().numLines() - 2;
        double bottom = 2;
        for (int l = history().scrollV() - 1; l <= newest; ++l) bottom += history().getLineMetrics(l).height;
        EXPECT_LE(bottom, history().height() - 2 + 1e-9) << "the newest line is under the edge at line " << history().scrollV();
    }
}

TEST_F(Chat, AThumbThatFillsItsTrackLeavesTheFirstLine) {
    startLobby();
    messages().Clear();
    messages().Message("one line", "000000");
    messages().Process(true);  // the dragged-thumb mapping with no free track
    EXPECT_EQ(history().scrollV(), 1);
    EXPECT_DOUBLE_EQ(messages().LobbyChatScrollBar_spr->height(), history().height());
}

TEST_F(Chat, BadChatInputHasItsDocumentedOutcome) {
    startLobby();
    const std::string big(10 * 1024, 'w');
    roomLine("someone", big);
    roomLine("someone", std::string("caf\xC3\xA9 \xFF\xFE bytes"));
    roomLine("someone", "tinted", "not a colour");
    roomLine("someone", "short", "12");
    const std::string shown = history().text();
    EXPECT_NE(shown.find(big), std::string::npos) << "a long line is shown whole";
    EXPECT_NE(shown.find("caf\xC3\xA9 \xEF\xBF\xBD\xEF\xBF\xBD bytes"), std::string::npos) << "bad bytes become U+FFFD";
    EXPECT_EQ(colourOf(history(), " - tinted"), 0x000000u);
    EXPECT_EQ(colourOf(history(), " - short"), 0x000000u);
}

// The chat box keeps the administrator commands from the room: the chat's own history answers
// them, and only an administrator's well-formed command leaves, as its own message.
TEST_F(Chat, CommandsTypedInTheChatBoxAreAnsweredThereAndNeverSentAsChat) {
    startLobby();
    struct Case {
        const char* what;
        bool admin;
        std::string text;
        std::string line;        // the history's last line, "" for none
        std::int32_t sent;       // the command's own message, 0 for none
        bool asChat;
    };
    const Case cases[] = {
        {"an administrator's command", true, "/LOCK", "lobby locked (only Admins can login)", proto::mSG_LOCK, false},
        {"a command with a word too many", true, "/lock now", "usage: /lock (locks lobby so only admins can login)", 0,
         false},
        {"anyone else's command", false, "/lock", "You are not authorized to use this command", 0, false},
        {"a slash naming no command", true, "/lok x", "", 0, true},
        {"no slash", false, "lock", "", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Settings::overrideForTest("ADMIN_IDS", c.admin ? myUid() : "4242"));
        const std::size_t before = messages().lines().size();
        typeInto(*common().sendEdit, c.text);
        const auto& lines = messages().lines();
        if (c.line.empty()) {
            EXPECT_EQ(lines.size(), before);
        } else {
            ASSERT_EQ(lines.size(), before + 1);
            EXPECT_EQ(lines.back().text, c.line);
        }
        std::vector<std::int32_t> ids;
        std::vector<std::string> chat;
        for (MyByteArray& m : sent()) {
            m.setPosition(0);
            const std::int32_t id = proto::Header::Read(m).id;
            ids.push_back(id);
            if (id == proto::mSG_MSGROOM_SEND) chat.push_back(proto::RoomChatSend::Read(m).text);
        }
        if (c.asChat) {
            EXPECT_EQ(ids, std::vector<std::int32_t>{proto::mSG_MSGROOM_SEND});
            EXPECT_EQ(chat, std::vector<std::string>{c.text});
        } else if (c.sent) {
            EXPECT_EQ(ids, std::vector<std::int32_t>{c.sent});
        } else {
            EXPECT_TRUE(ids.empty());
        }
        EXPECT_EQ(common().sendEdit->text(), "");
    }
}

// -- instant messages --------------------------------------------------------------------------------

TEST_F(Chat, DoubleClickingAPlayerOpensAConversationThatSendsToHim) {
    startLobby();
    friends(1);
    settle();
    doubleClickPlayer("f1");
    const int slot = im().GetIdx("f1");
    ASSERT_EQ(slot, 0);
    CIMObj& window = *im().Window(slot);
    EXPECT_TRUE(window.visible());
    EXPECT_NE(window.chatEdit->text().find("You are chatting with Friend1\n"), std::string::npos);
    EXPECT_EQ(window.titleStr->text(), "Friend1");
    ASSERT_NE(im().Button(slot), nullptr);
    EXPECT_EQ(im().Button(slot)->labelText->text(), "Friend1...");
    EXPECT_EQ(im().Button(slot)->parent(), &im());

    typeInto(*window.sendEdit, "psst");
    auto ims = sentOf(proto::mSG_MSGIM_SEND);
    ASSERT_EQ(ims.size(), 1u);
    const proto::IMSend m = proto::IMSend::Read(ims[0]);
    EXPECT_EQ(m.to, "f1");
    EXPECT_EQ(m.text, "psst");
    EXPECT_EQ(window.sendEdit->text(), "");
    EXPECT_EQ(window.chatEdit->text().find("psst"), std::string::npos) << "shown when the server's copy returns";

    // The server's copy: into the partner's window, scrolled to the end, no alert.
    const int alerts = im().alertsPlayed;
    imFrom(myUid(), "psst", "f1", "336699");
    EXPECT_NE(window.chatEdit->text().find("Me says:\n - psst\n"), std::string::npos) << window.chatEdit->text();
    EXPECT_EQ(im().alertsPlayed, alerts);
}

// A conversation's lines that fill its box, the empty line after the last break cut: a press
// on the thumb, which then fills its track, shows them from the first line, and that is the
// end the next line follows.
TEST_F(Chat, AConversationFilledToItsEdgeFollowsTheNextLineAfterAPressOnItsThumb) {
    startLobby();
    friends(1);
    settle();
    doubleClickPlayer("f1");
    ASSERT_EQ(im().GetIdx("f1"), 0);
    CIMObj& window = *im().Window(0);
    CChatEdit& field = *window.chatEdit;
    for (int i = 0; i < 40 && !(field.EndScrollV() == 1 && field.maxScrollV() == 2); ++i)
        imFrom("f1", "line " + std::to_string(i));
    ASSERT_TRUE(field.EndScrollV() == 1 && field.maxScrollV() == 2) << "the written lines fill the box";

    const kit::Sprite& thumb = *window.LobbyChatScrollBar_spr;
    ASSERT_TRUE(thumb.visible());
    const kit::Point grip = thumb.localToGlobal(kit::Point{thumb.width() / 2, thumb.height() / 2});
    backend().move(grip.x, grip.y);
    backend().press();
    step(3);
    backend().release();
    step(3);
    ASSERT_EQ(field.scrollV(), 1) << "a thumb filling its track shows from the first line";

    imFrom("f1", "the next line");
    const int newest = field.numLines() - 2;
    ASSERT_EQ(field.getLineText(newest), " - the next line\n");
    double bottom = 2;
    for (int l = field.scrollV() - 1; l <= newest; ++l) bottom += field.getLineMetrics(l).height;
    EXPECT_LE(bottom, field.height() - 2 + 1e-9) << "the newest line is under the edge at line " << field.scrollV();
}

TEST_F(Chat, AnIncomingMessageOpensAHiddenWindowAndBlinksItsButton) {
    startLobby();
    friends(2);
    imFrom("f2", "are you <i>there</i>?");
    const int slot = im().GetIdx("f2");
    ASSERT_NE(slot, -1);
    CIMObj& window = *im().Window(slot);
    EXPECT_FALSE(window.visible());
    const std::string text = window.chatEdit->text();
    EXPECT_NE(text.find(" at "), std::string::npos);
    EXPECT_NE(text.find("You are chatting with Friend2\nFriend2 says:\n - are you <i>there</i>?\n"), std::string::npos)
        << text;
    EXPECT_EQ(colourOf(*window.chatEdit, "Friend2 says:"), 0x666666u);
    EXPECT_EQ(colourOf(*window.chatEdit, " - are you"), 0xAA2200u);
    CIMBarObj& button = *im().Button(slot);
    EXPECT_TRUE(button.bNewMessageAlert);
    EXPECT_EQ(im().alertsPlayed, 1);
    ASSERT_EQ(chimes().size(), 1u);
    EXPECT_EQ(chimes()[0].volume, 1.0);
    EXPECT_EQ(chimes()[0].startMs, 0.0);
    step(5);
    EXPECT_TRUE(button.newMsgImg->visible());

    // A second line: no new heading, the alert goes on.
    imFrom("f2", "hello?");
    EXPECT_NE(window.chatEdit->text().find(" - are you <i>there</i>?\n - hello?\n"), std::string::npos);
    EXPECT_EQ(im().alertsPlayed, 2);
    EXPECT_EQ(chimes().size(), 2u);

    // Clicking the button shows the window and stops the blinking.
    clickOn(button);
    EXPECT_TRUE(window.visible());
    EXPECT_FALSE(button.bNewMessageAlert);
    step(3);
    EXPECT_FALSE(button.newMsgImg->visible());
    // Its cross hides the window; the button brings it back with its history.
    clickOn(*window.cross);
    EXPECT_FALSE(window.visible());
    clickOn(button);
    EXPECT_TRUE(window.visible());
    EXPECT_NE(window.chatEdit->text().find(" - hello?"), std::string::npos);
}

TEST_F(Chat, InstantMessagesFromStrangersOrForOthers) {
    startLobby();
    friends(1);
    imFrom("ghost", "boo");  // a sender not in the room
    const int slot = im().GetIdx("ghost");
    ASSERT_NE(slot, -1);
    EXPECT_NE(im().Window(slot)->chatEdit->text().find("You are chatting with \n says:\n - boo\n"), std::string::npos);
    EXPECT_EQ(im().Button(slot)->labelText->text(), "...");
    imFrom("f1", "not yours", "someone-else");  // neither party is the local player
    EXPECT_EQ(im().GetIdx("f1"), -1);
    EXPECT_EQ(im().GetIdx("someone-else"), -1);
    EXPECT_EQ(openWindows(), 1);
}

TEST_F(Chat, TheServersCopyOfMyFirstLineGreetsThePartnerByName) {
    startLobby();
    friends(1);
    imFrom(myUid(), "first words", "f1", "336699");  // e.g. a line sent from another client of mine
    const int slot = im().GetIdx("f1");
    ASSERT_NE(slot, -1);
    const std::string text = im().Window(slot)->chatEdit->text();
    EXPECT_NE(text.find("You are chatting with Friend1\nMe says:\n - first words\n"), std::string::npos) << text;
    // The window is hidden, so the line calls for the alert: nothing blinks, as no button is
    // the player's own, but the chime sounds all the same.
    EXPECT_FALSE(im().Button(slot)->bNewMessageAlert);
    ASSERT_EQ(chimes().size(), 1u);
    EXPECT_EQ(chimes()[0].volume, 1.0);
}

TEST_F(Chat, SevenConversationsAtMostWithTheirButtonsPacked) {
    startLobby();
    friends(8);
    for (int i = 1; i <= 7; ++i) imFrom("f" + std::to_string(i), "hi");
    EXPECT_EQ(openWindows(), 7);
    const int alerts = im().alertsPlayed;
    imFrom("f8", "me too");
    EXPECT_EQ(openWindows(), 7);
    EXPECT_EQ(im().GetIdx("f8"), -1);
    EXPECT_EQ(im().alertsPlayed, alerts) << "a dropped message raises no alert";
    const double w = im().Button(0)->width();
    for (int i = 0; i < 7; ++i) EXPECT_DOUBLE_EQ(im().Button(i)->x(), w * i + 1);

    // The cross of the second button ends that conversation; the rest close up (six share the
    // bar's width where seven did not fit), and the next one takes the freed slot and its place
    // in the row.
    CIMBarObj& second = *im().Button(1);
    clickOn(*second.cross);
    EXPECT_EQ(im().Window(1), nullptr);
    EXPECT_EQ(im().Button(1), nullptr);
    const double six = im().Button(0)->width();
    EXPECT_DOUBLE_EQ(im().Button(2)->x(), six + 1);
    imFrom("f8", "now?");
    EXPECT_EQ(im().GetIdx("f8"), 1);
    EXPECT_DOUBLE_EQ(im().Button(1)->x(), w + 1);
    EXPECT_DOUBLE_EQ(im().Button(0)->width(), w);
    // Opening a conversation that exists shows it and makes no second one.
    EXPECT_EQ(im().CreateIM("f3", true), -1);
    EXPECT_TRUE(im().Window(2)->visible());
    EXPECT_EQ(im().GetIMObjIdxTop(), 2);
}

TEST_F(Chat, ALineTypedAfterItsConversationEndedIsDiscarded) {
    startLobby();
    friends(1);
    ASSERT_EQ(im().CreateIM("f1", true), 0);
    std::shared_ptr<CIMObj> window = im().imObj[0];
    im().RemoveIM("f1");
    window->sendEdit->setText("late");
    window->sendEdit->EnterText();
    EXPECT_TRUE(sentOf(proto::mSG_MSGIM_SEND).empty());
    EXPECT_EQ(window->sendEdit->text(), "");
}

TEST_F(Chat, TheTitleShowsAMarkupNameAsText) {
    startLobby();
    receive(proto::mSG_USER_LOGIN, user("evil", "<b>x</b><a href='javascript:1'>y</a>"));
    step();
    ASSERT_EQ(im().CreateIM("evil", true), 0);
    const CIMObj& window = *im().Window(0);
    EXPECT_EQ(window.titleStr->text(), "<b>x</b><a href='javascript:1'>y</a>");
    EXPECT_EQ(window.titleStr->getTextFormat(0, 3).url.value_or(""), CIMObj::ProfileAddress("evil"));
}

// -- pictures ----------------------------------------------------------------------------------------

class ChatPictures : public Chat, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(ChatPictures, LobbyChatAndAnOpenConversation) {
    const auto [width, height] = GetParam();
    startLobby(width, height);
    friends(3);
    settle();
    messages().Message("Welcome to the room", "994400");
    messages().Message("You can start an Instant Message (IM) by Double tapping a User in the Player List", "005E85");
    roomLine("f1", "good game <b>everyone</b> see www.example.org");
    roomLine("f1", "again?");
    roomLine(myUid(), "sure", "336699");
    roomLine("x", "maintenance at midnight", "000000", 999);
    imFrom("f2", "hey, fancy a rack?");
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    picture("chat_lobby_" + size);
    ASSERT_NE(im().CreateIM("f1", true), -1);
    imFrom("f1", "table 3?");
    imFrom(myUid(), "on my way", "f1", "336699");
    picture("chat_im_window_" + size);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ChatPictures, ::testing::Values(std::make_pair(950, 700), std::make_pair(1920, 1080)));

// -- the protocol's own lines ------------------------------------------------------------------------

// A lost connection and a departure reach the chat's own history and windows, with no program
// in between: the history gets the notice, every open window "Logged Out!", and the window of
// the one who left his goodbye.
TEST_F(Chat, TheConnectionsAndTheRoomsNewsReachTheHistoryAndTheOpenWindows) {
    startLobby();
    friends(3);
    imFrom("f1", "hi");
    imFrom("f3", "hey");
    const int first = im().GetIdx("f1"), third = im().GetIdx("f3");
    ASSERT_NE(first, -1);
    ASSERT_NE(third, -1);

    receive(proto::mSG_USER_LOGOUT, proto::UserLogout{3, "Friend3", "f3"});
    step();
    const std::string left = im().Window(third)->chatEdit->text();
    EXPECT_NE(left.find("Friend3 signed out at "), std::string::npos) << left;
    EXPECT_EQ(im().Window(first)->chatEdit->text().find("signed out"), std::string::npos);

    dynamic_cast<MemoryLink&>(Program::clientSocket->link()).peerClose();
    step();
    for (int slot : {first, third}) {
        const std::string text = im().Window(slot)->chatEdit->text();
        EXPECT_EQ(text.substr(text.size() - std::string("Logged Out!\n").size()), "Logged Out!\n") << slot;
        EXPECT_EQ(colourOf(*im().Window(slot)->chatEdit, "Logged Out!"), 0x995500u);
    }
    // (The lobby-selection window that comes back may add its own line after it.)
    const auto& lines = messages().lines();
    const auto notice = std::find_if(lines.begin(), lines.end(), [](const CMessageLine& l) {
        return l.text == "Disconnected from Server (timeout), please rejoin a room";
    });
    ASSERT_NE(notice, lines.end());
    EXPECT_EQ(notice->colour, "995500");
}

