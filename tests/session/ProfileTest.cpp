// The profile records, the guest identity and the addresses of the social login.
#include "base/Settings.h"
#include "comms/CProfile.h"
#include "session/GuestIdentity.h"
#include "comms/Profile.h"
#include "session/SocialUrls.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// The ten strings of a profile, in the record's order.
std::vector<std::string> fields(const Profile& p) {
    // The expected lists in the tests are compared by position, so a change of order here has to
    // be made in them as well.
    return {p.fbName, p.fbPass, p.fbImageURL, p.fbImageSqureURL, p.fbUID, p.fbSex, p.city, p.country, p.about_me, p.refurl};
}

// Each field gets the tag and a word of its own, such as "from-city", so a value that lands in the
// wrong field or comes from the wrong record shows in the comparison.
Profile filled(const std::string& tag) {
    Profile p;
    p.fbName = tag + "name";
    p.fbPass = tag + "pass";
    p.fbImageURL = tag + "image";
    p.fbImageSqureURL = tag + "square";
    p.fbUID = tag + "uid";
    p.fbSex = tag + "sex";
    p.city = tag + "city";
    p.country = tag + "country";
    p.about_me = tag + "about";
    p.refurl = tag + "ref";
    return p;
}

TEST(ProfileRecord, AFreshProfileHoldsTenEmptyTexts) {
    const Profile p;
    EXPECT_EQ(fields(p), std::vector<std::string>(10, ""));
    EXPECT_TRUE(p.fbUID.empty()) << "no connection opens before a login road ran";
}

TEST(ProfileRecord, CopyProfileTakesEightFieldsAndKeepsTheSquarePictureAndReferrer) {
    Profile to = filled("to-");
    to.CopyProfile(filled("from-"));
    EXPECT_EQ(fields(to), (std::vector<std::string>{"from-name", "from-pass", "from-image", "to-square", "from-uid",
                                                    "from-sex", "from-city", "from-country", "from-about", "to-ref"}));
}

TEST(ProfileRecord, TheResetsClearTheirOwnPartOnly) {
    // Builds a new full record for each reset, so the second one does not run on what the first
    // left. Both sexes are "female" because a reset puts "male" there, and a record that already
    // held "male" would hide a missed reset.
    auto full = [] {
        CProfile c;
        c.friendUID = "f1";
        c.friendName = "Fay";
        c.friendPicUrl = c.friendPicSquareUrl = "http://x/f.png";
        c.mouseoverUID = "m1";
        c.mouseoverName = "Max";
        c.mouseoverPicUrl = "http://x/m.png";
        c.mouseoverSex = "female";
        c.sex = "female";
        c.text = "hello";
        return c;
    };
    CProfile a = full();
    a.ResetFriend();
    // The joined text is empty only if each of the five parts is. It includes text, which belongs
    // to the friend's part.
    EXPECT_EQ(a.friendUID + a.friendName + a.friendPicUrl + a.friendPicSquareUrl + a.text, "");
    // A reset sex is "male", not an empty text.
    EXPECT_EQ(a.sex, "male");
    EXPECT_EQ(a.mouseoverUID, "m1");
    EXPECT_EQ(a.mouseoverSex, "female");

    CProfile b = full();
    b.ResetMouseOver();
    EXPECT_EQ(b.mouseoverUID + b.mouseoverName + b.mouseoverPicUrl, "");
    EXPECT_EQ(b.mouseoverSex, "male");
    EXPECT_EQ(b.friendUID, "f1");
    EXPECT_EQ(b.sex, "female") << "the mouse-over reset leaves sex";
    EXPECT_EQ(b.text, "hello");
}

TEST(GuestIdentityTest, TheIdIsTheClocksLowWordAsASignedNumber) {
    struct Case {
        std::int64_t ms;
        const char* id;
        const char* unsignedId;
    };
    // The high 32 bits are dropped, so 0x100000005 gives 5. From 0x80000000 on the signed form is
    // negative: 1765000000123 leaves 4063408763 in the low word, and minus 4294967296 that is
    // -231558533.
    for (const Case& c : {Case{1000, "1000", "1000"}, Case{0x1'0000'0005LL, "5", "5"},
                          Case{0x8000'0000LL, "-2147483648", "2147483648"}, Case{0xFFFF'FFFFLL, "-1", "4294967295"},
                          Case{1765000000123LL, "-231558533", "4063408763"}}) {
        EXPECT_EQ(GuestIdentity::Id(c.ms), c.id) << c.ms;
        EXPECT_EQ(GuestIdentity::UnsignedId(c.ms), c.unsignedId) << c.ms;
    }
}

TEST(GuestIdentityTest, FillGivesTheGuestValuesAndLeavesTheSquarePicture) {
    // The settings are shared by the whole process, so they are reset before the override and
    // again at the end, to keep the password out of other tests.
    Settings::resetForTest();
    ASSERT_TRUE(Settings::overrideForTest("GUEST_PASSWORD", "135790"));
    Profile p = filled("old-");
    // The clock value 0x80000001 gives the signed id -2147483647. The city, country, about and
    // referrer texts stay as they were, like the square picture.
    GuestIdentity::Fill(p, 0x8000'0001LL);
    EXPECT_EQ(fields(p), (std::vector<std::string>{"Guest", "135790", "", "old-square", "-2147483647", "male", "old-city",
                                                   "old-country", "old-about", "old-ref"}));
    Settings::resetForTest();
}

// The state is index, host and port joined by "$". A host holding "&" would start another query
// parameter, so it is left out whole, but both separators remain: index 5 and port 80 give
// "5$$80", still three parts.
TEST(SocialAddresses, TheStateCarriesIndexHostAndPortUnencoded) {
    EXPECT_EQ(SocialUrls::State(17, "lobby3.baizeline.com", 1750), "17$lobby3.baizeline.com$1750");
    EXPECT_EQ(SocialUrls::State(17, "127.0.0.1", 1750), "17$127.0.0.1$1750");
    // Anything that is not a host name never reaches the address.
    EXPECT_EQ(SocialUrls::State(5, "evil.com&client_id=1", 80), "5$$80");
    EXPECT_EQ(SocialUrls::State(5, "", 0), "5$$0");
}

TEST(SocialAddresses, OutsideValuesArePercentEncodedInPathsAndQueries) {
    struct Case {
        const char* in;
        const char* segment;
        const char* query;
    };
    // A path segment also encodes "/" and "$", which a query value keeps; space, "&", "=" and "#"
    // are encoded in both. Text outside ASCII is encoded byte by byte, so the two UTF-8 bytes C3
    // A9 give "%C3%A9".
    for (const Case& c : {Case{"100001", "100001", "100001"}, Case{"../me", "..%2Fme", "../me"},
                          Case{"a b&c=d#e", "a%20b%26c%3Dd%23e", "a%20b%26c%3Dd%23e"},
                          Case{"1$h$2", "1%24h%242", "1$h$2"}, Case{"\xC3\xA9", "%C3%A9", "%C3%A9"}}) {
        EXPECT_EQ(SocialUrls::EncodePathSegment(c.in), c.segment) << c.in;
        EXPECT_EQ(SocialUrls::EncodeQueryValue(c.in), c.query) << c.in;
    }
}

TEST(SocialAddresses, TheDialogAndThePictureAddressFollowTheSettings) {
    Settings::resetForTest();
    ASSERT_TRUE(Settings::overrideForTest("FB_APP_ID", "4242"));
    ASSERT_TRUE(Settings::overrideForTest("FB_DIALOG_BASE", "https://dialog.test"));
    ASSERT_TRUE(Settings::overrideForTest("FB_GRAPH_BASE", "https://graph.test"));
    ASSERT_TRUE(Settings::overrideForTest("FB_REDIRECT_URL", "https://web.test/fblogin2.php"));
    // The state goes into the address as given, with its "$" signs, and so does the redirect
    // address with its slashes.
    EXPECT_EQ(SocialUrls::OAuthDialog("17$h.test$1750"),
              "https://dialog.test/dialog/oauth?client_id=4242&redirect_uri=https://web.test/fblogin2.php"
              "&state=17$h.test$1750");
    EXPECT_EQ(SocialUrls::GraphPicture("100001"), "https://graph.test/100001/picture?type=large");
    // The uid is encoded as one path segment, so its slashes and question mark cannot move
    // "/picture" or begin the query early.
    EXPECT_EQ(SocialUrls::GraphPicture("1/../../x?y"), "https://graph.test/1%2F..%2F..%2Fx%3Fy/picture?type=large");
    Settings::resetForTest();
}

} // namespace
