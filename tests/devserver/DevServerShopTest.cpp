// The development server as the store's authority: what it sells and at what price and
// level, purchases debited and owned for the session, refusals told to the buyer alone, and
// the avatar codes it accepts.
#include "DevServerFixture.h"
#include "DevShop.h"

namespace {

class DevServerShop : public DevServerFixture {
protected:
    void SetUp() override {
        DevServer::Options o = options();
        o.startingLevel = 5;
        o.startingCash = 10000;
        server = std::make_unique<DevServer>(o, sendFn(), logFn());
        Login(1, "Alice", "1001");
        Login(2, "Bob", "1002");
        Clear();
    }
    void Change(int conn, bool cue, std::int32_t item, std::int32_t price) {
        Send(conn, Msg(cue ? proto::mSG_GAME_CHANGE_CUE_SEND : proto::mSG_GAME_CHANGE_CLOTH_SEND,
                       proto::ChangeItemSend{item, price}));
    }
    std::vector<proto::ChangeItem> Answers(int conn, bool cue) {
        return ReceivedAs<proto::ChangeItem>(
            conn, cue ? proto::mSG_GAME_CHANGE_CUE_RECEIVE : proto::mSG_GAME_CHANGE_CLOTH_RECEIVE);
    }
    // Alice's record as a newcomer to the room is told it.
    proto::UserRecord AliceSeenByANewcomer() {
        Login(3, "Cat", "1003");
        const auto groups = ReceivedAs<proto::UserDetailsGroup>(3, proto::mSG_USER_DETAILS_GRP);
        EXPECT_EQ(groups.size(), 1u);
        for (const auto& r : groups.at(0).records)
            if (r.uid == "1001") return r;
        ADD_FAILURE() << "Alice is not in the room";
        return {};
    }
};

using Kind = DevShop::Verdict::Kind;

} // namespace

// The rules by themselves: every way a request can go.
TEST(DevShopRules, JudgeEachRequest) {
    struct Case {
        const char* what;
        bool cue;
        std::int32_t item, price;
        DevShop::Buyer buyer;
        Kind kind;
        std::int32_t charged;
    };
    const std::int32_t owned = 0x10001;
    const Case cases[] = {
        {"a cue at its price", true, 1, 3000, {5, 3000, owned, false}, Kind::Buy, 3000},
        {"one cent short", true, 1, 3000, {5, 2999, owned, false}, Kind::Refuse, 3000},
        {"a price of the client's own", true, 14, 1, {5, 100000, owned, false}, Kind::Ignore, 0},
        {"a dearer price than the list's", true, 1, 3001, {5, 100000, owned, false}, Kind::Ignore, 0},
        {"nothing offered for a cue not owned", true, 2, 0, {5, 100000, owned, false}, Kind::Ignore, 0},
        {"an owned cue put in use", true, 3, 0, {5, 0, owned | 8, false}, Kind::Select, 0},
        {"an owned cue offered a price", true, 3, 4000, {5, 0, owned | 8, false}, Kind::Select, 0},
        {"below the store's level", true, 1, 3000, {4, 100000, owned, false}, Kind::Ignore, 0},
        {"cue 16 is not sold", true, 16, 5000, {5, 100000, owned, false}, Kind::Ignore, 0},
        {"a negative cue", true, -1, 5000, {5, 100000, owned, false}, Kind::Ignore, 0},
        {"a cloth at its price", false, 9, 5000, {5, 5000, owned, false}, Kind::Buy, 5000},
        {"cloth 10 is not sold", false, 10, 5000, {5, 100000, owned, false}, Kind::Ignore, 0},
        {"cloth 15 is not sold", false, 15, 5000, {5, 100000, owned, false}, Kind::Ignore, 0},
        {"the first cloth is everyone's", false, 0, 0, {5, 0, owned, false}, Kind::Select, 0},
        {"no cloth once the game is on", false, 2, 5000, {5, 100000, owned, true}, Kind::Ignore, 0},
        {"a cue during the game", true, 2, 4000, {5, 100000, owned, true}, Kind::Buy, 4000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DevShop::Verdict v = DevShop::Judge(c.cue, c.item, c.price, c.buyer);
        EXPECT_EQ(v.kind, c.kind);
        EXPECT_EQ(v.price, c.charged);
        EXPECT_EQ(v.kind == Kind::Ignore, !v.reason.empty());
    }
}

// A purchase: the room hears the cue bought with its price and the new inventory, the cash
// is debited on the server, and the cue stays owned: asking for it again costs nothing.
TEST_F(DevServerShop, APurchaseIsDebitedAndStaysOwned) {
    Change(1, true, 2, 4000);
    for (int conn : {1, 2}) {
        const auto answers = Answers(conn, true);
        ASSERT_EQ(answers.size(), 1u) << conn;
        EXPECT_EQ(answers[0].uid, "1001");
        EXPECT_EQ(answers[0].index, 2);
        EXPECT_EQ(answers[0].price, 4000);
        EXPECT_EQ(answers[0].inventory, 0x10001 | 4);
    }
    Clear();
    Change(1, true, 0, 0);  // back to the house cue
    Change(1, true, 2, 0);  // and the bought one again, free
    const auto answers = Answers(1, true);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1].index, 2);
    EXPECT_EQ(answers[1].price, 0);
    const proto::UserRecord alice = AliceSeenByANewcomer();
    EXPECT_EQ(alice.vcash, 6000);
    EXPECT_EQ(alice.inventory, 0x10001 | 4);
    EXPECT_EQ(alice.cueIdx, 2);
}

// Too little cash: only the buyer hears, as the negated index with the list price; nothing
// is debited, owned or put in use.
TEST_F(DevServerShop, TooLittleCashIsRefusedToTheBuyerAlone) {
    Change(1, true, 13, 25000);
    const auto answers = Answers(1, true);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].index, -13);
    EXPECT_EQ(answers[0].price, 25000);
    EXPECT_TRUE(Answers(2, true).empty());
    const proto::UserRecord alice = AliceSeenByANewcomer();
    EXPECT_EQ(alice.vcash, 10000);
    EXPECT_EQ(alice.inventory, 0x10001);
    EXPECT_EQ(alice.cueIdx, 0);
}

// What an honest client never sends is logged and answered with nothing.
TEST_F(DevServerShop, RequestsForWhatIsNotSoldAreIgnored) {
    Change(1, false, 12, 5000);
    Change(1, false, -3, 5000);
    Change(1, true, 1, 1);
    Change(1, true, 99, 0);
    EXPECT_TRUE(Answers(1, false).empty());
    EXPECT_TRUE(Answers(1, true).empty());
    EXPECT_TRUE(Logged("cloth change ignored: item 12 is not sold"));
    EXPECT_TRUE(Logged("cue change ignored: offered 1 for a price of 3000"));
    EXPECT_EQ(AliceSeenByANewcomer().vcash, 10000);
}

// A newcomer below the store's level buys nothing, whatever his cash.
TEST_F(DevServerShop, BelowTheStoresLevelNothingIsSold) {
    DevServer::Options o = options();
    o.startingCash = 100000;
    server = std::make_unique<DevServer>(o, sendFn(), logFn());
    Login(1, "Alice", "1001");
    Clear();
    Change(1, true, 1, 3000);
    EXPECT_TRUE(Answers(1, true).empty());
    EXPECT_TRUE(Logged("below the store's level"));
}

// Avatar codes: those naming an avatar of their list are stored and told to the room; the
// rest are ignored.
TEST_F(DevServerShop, AvatarCodesNameAnAvatar) {
    for (const auto& [code, accepted] : std::vector<std::pair<std::int32_t, bool>>{
             {0, true}, {37, true}, {35, true}, {36, false}, {39, false}, {-1, false}, {-2, false}, {1 << 30, false}}) {
        SCOPED_TRACE(code);
        Clear();
        Send(1, Msg(proto::mSG_AVATAR_DATA_SEND, proto::OneNumber{code}));
        const auto told = ReceivedAs<proto::UserNumber>(2, proto::mSG_AVATAR_DATA_RECEIVE);
        ASSERT_EQ(told.size(), accepted ? 1u : 0u);
        if (accepted) {
            EXPECT_EQ(told[0].value, code);
        }
    }
}
