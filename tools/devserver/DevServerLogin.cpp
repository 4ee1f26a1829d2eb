// DevServer, the logins: guests, members and administrators, and who may claim a uid.
//
// A reserved uid (an administrator's, or the member's while the member road is on) is given
// only to a login that proves it: the administrator password, or the member's access token.
// Any other login naming one is a guest's, and is given a fresh uid. A proven login of a uid
// still held by an earlier connection takes it over: the earlier one is logged out and closed
// (only a proven login can have held it).
//
// A guest's name ("Guest" and a number) is held for him by a uid only this server could have
// issued: 104 random bits, given in the login result in place of the uid his client made
// from its clock, which anyone may send. His client keeps the uid and the name for its next
// login, which gets the name back once his earlier connection is gone, and his record with it
// (cash, rating, results, level, cue, cloth, avatar) as that connection left it: a dropped
// connection costs a guest nothing. A uid issued is the room's to see as every uid is, so it
// keeps a name and a record from strangers, not from those who shared the room with him; it
// takes no connection over, in this lobby or another, for the same reason.
//
// What takes a guest's live connection over is the key his login was given: 128 random bits
// at the very end of the accepted login's answer, after the lobby name (where a client that
// does not know it leaves it unread), new at each login, sent to that connection alone and
// never logged. A player whose own side of the connection dropped while the server's stays
// open (a reset by a middle box, a machine that changed networks) comes back with his uid and
// that key as the login's password: the connection that still holds the uid is ended as a drop
// (its table, match and bet settled as for any), and the login gets his record. The answer to
// that login may be cut on its way in turn, leaving him with the key he came with: that key
// still takes over the connection it made, until that connection sends anything after its
// answer (proof that its client read the new key), so every further drop of the way back
// brings him back as the first would have. With no key or a wrong one, a live connection is
// never taken over. The guest book (GuestBook.h) keeps an issued uid a day after its last use,
// and no more uids than its cap; only a guest who entered a lobby takes a place in it: a
// refused login is issued nothing.
//
// Guessing the administrator password costs the guesser, never the administrator: every
// wrong password is refused, and after Options::adminTries of them the connection is closed;
// all connections together may fail Options::adminFailuresPerSecond times a second, and a
// password login past that waits for a later second's budget before its password is
// compared, however many addresses the guesses come from. The logins that wait are compared
// fewest failures first: their address's failures, then their connection's, then in the
// order they came. A guesser who opens a new connection for every guess is on his
// connection's first try every time, but not his address's: his guesses wait behind every
// login from an address that has failed less, so a flood of guesses costs the guessers, and
// the administrator waits at most behind the first tries of addresses that had failed no
// more than his before he came. (From one address the server cannot tell him from a guesser
// there: he shares its place.) A login that waits is not held to the login time-out
// meanwhile (LoginHeld), nor does its slot go to a newcomer while a silent connection's may
// (HeldLoginComparedLast). The right password is always compared in its turn and
// always logs the administrator in. The failures are logged once a second with their counts,
// never the password tried.
#include "DevServer.h"
#include "DevServerConn.h"
#include "DevServerText.h"

#include "proto/RoomMessages.h"
#include "proto/TableMessages.h"

#include <algorithm>
#include <cerrno>
#include <random>
#include <sys/random.h>

using devserver::cleanText;
using devserver::kMaxNameBytes;
using devserver::logField;
using devserver::sameSecret;

void DevServer::RefuseLogin(Conn& c, const std::string& reason) {
    proto::LoginResult r;
    r.reason = reason;
    SendTo(c.id, Encode(proto::mSG_LOGIN_RESULT, r));
    Log(c.id, "login refused: " + reason);
}

std::vector<std::uint8_t> DevServer::RefusalFrame(const std::string& reason) const {
    proto::LoginResult r;
    r.reason = reason;
    auto frame = proto::EncodeFrame(Encode(proto::mSG_LOGIN_RESULT, r), options_.frameAddend);
    return frame ? *frame : std::vector<std::uint8_t>{};
}

namespace {

// "Guest" and a number without leading zeros, of any length: the names the room gives guests.
bool isGuestNumber(const std::string& name) {
    return name.size() > 5 && name.starts_with("Guest") && name[5] >= '1' && name[5] <= '9' &&
           std::all_of(name.begin() + 6, name.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

// Bytes nobody can foresee, from the kernel's generator; the library's device only if the
// kernel's call is missing.
void fillRandom(unsigned char* out, std::size_t n) {
    std::size_t got = 0;
    while (got < n) {
        const ssize_t r = getrandom(out + got, n - got, 0);
        if (r > 0) got += static_cast<std::size_t>(r);
        else if (r < 0 && errno != EINTR) break;
    }
    if (got == n) return;
    std::random_device device;
    for (; got < n; ++got) out[got] = static_cast<unsigned char>(device());
}

// `n` random bytes in hex.
std::string randomHex(std::size_t n) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::vector<unsigned char> bytes(n);
    fillRandom(bytes.data(), n);
    std::string text;
    for (unsigned char b : bytes) {
        text += kHex[b >> 4];
        text += kHex[b & 15];
    }
    return text;
}

} // namespace

// A guest uid of the server's own: 104 random bits, so a uid that holds a name can only have
// come from this server's answer to that guest. It fits the 32 bytes a uid is cut to.
std::string DevServer::IssueGuestUid() {
    std::string uid;
    do uid = "guest" + randomHex(13);
    while (guests_->Issued(uid, Now()));
    guests_->Issue(uid, Now());
    return uid;
}

std::string DevServer::NewGuestKey() { return randomHex(16); }

// The name is held from now on by `uid`, which must be one only its owner can name: a uid this
// server issued, or a proven one. Any other (a guest's clock-made uid, which anyone may send)
// is replaced by a uid issued now, which the client keeps for its next login.
void DevServer::HoldGuestName(const std::string& name, std::string& uid, bool proven) {
    if (!proven && !guests_->Issued(uid, Now())) uid = IssueGuestUid();
    guests_->HoldName(name, uid);
}

// "Guest" and a number no guest of this run was given and nobody in the room goes by, now held
// by `uid` (see HoldGuestName).
std::string DevServer::NewGuestName(std::string& uid, bool proven) {
    std::string name;
    do name = "Guest" + std::to_string(guests_->nextName++);
    while (guests_->NameHolder(name) || NameInRoom(name));
    HoldGuestName(name, uid, proven);
    return name;
}

bool DevServer::NameInRoom(const std::string& name) const {
    return std::any_of(conns_.begin(), conns_.end(), [&](const auto& p) { return p.second->user && p.second->user->name == name; });
}

// A client that logs in again asks for the name it was given, under the uid it was given. A
// guest's name is given once in a run: to a later login it goes again only under the uid that
// holds it and while nobody in the room goes by it, for the others' chat still holds its
// owner's lines under it. A guest name this run never gave (its guest comes from a server
// started anew) is his, whatever its length; the count of new names does not jump to it.
std::string DevServer::GuestName(const std::string& asked, std::string& uid, bool proven) {
    if (!isGuestNumber(asked)) return asked == "Guest" || asked.empty() ? NewGuestName(uid, proven) : asked;
    const std::optional<std::string> held = guests_->NameHolder(asked);
    if (!NameInRoom(asked) && (!held || *held == uid)) {
        HoldGuestName(asked, uid, proven);
        return asked;
    }
    return NewGuestName(uid, proven);
}

GuestBook::Figures DevServer::FiguresOf(const User& u) {
    GuestBook::Figures f;
#define GUESTBOOK_FROM_USER(name) f.name = u.name;
    GUESTBOOK_RECORD_FIELDS(GUESTBOOK_FROM_USER)
#undef GUESTBOOK_FROM_USER
    return f;
}

void DevServer::TakeFigures(User& u, const GuestBook::Figures& f) {
#define GUESTBOOK_TO_USER(name) u.name = f.name;
    GUESTBOOK_RECORD_FIELDS(GUESTBOOK_TO_USER)
#undef GUESTBOOK_TO_USER
}

bool DevServer::NamesAdmin(const std::string& uid) const {
    return std::any_of(options_.adminIds.begin(), options_.adminIds.end(),
                       [&](std::int32_t id) { return uid == std::to_string(id); });
}

void DevServer::OnLogin(Conn& c, MyByteArray& m) {
    const proto::LoginDetails login = proto::LoginDetails::Read(m);
    if (c.user) {
        Log(c.id, "second login on one connection ignored");
        return;
    }
    if (c.heldLogin) {
        Log(c.id, "login ignored: this connection's administrator login still waits for its turn");
        return;
    }
    TakeLogin(c, login);
}

void DevServer::TakeLogin(Conn& c, const proto::LoginDetails& login) {
    const std::string& version = login.version;
    std::string name = cleanText(login.name, kMaxNameBytes);
    // There are no accounts here: the password only proves an administrator, or a member by
    // his access token. Never logged.
    const std::string& password = login.password;
    std::string uid = cleanText(login.uid, kMaxNameBytes);
    const std::string& sex = login.sex;
    const std::int32_t loginType = login.loginType;
    if (loginType == 3) {
        if (options_.memberToken.empty())
            return RefuseLogin(c, "Only guest logins are served by the development server");
        if (c.pendingMember != -1) {
            Log(c.id, "second member login on one connection ignored");
            return;
        }
        // Not in the room yet: the login waits for the sign-in, and only its index goes back.
        proto::LoginResult r;
        r.idx = nextUserIdx_++;
        r.name = name;
        r.uid = uid;
        r.loginType = 3;
        c.pendingMember = r.idx;
        SendTo(c.id, Encode(proto::mSG_LOGIN_RESULT, r));
        Log(c.id, "member login waits for its sign-in (user index " + std::to_string(r.idx) + ")");
        return;
    }
    // A member's login names the identity the sign-in gave him and proves it; nobody else
    // can claim it.
    const bool memberProven = loginType == 1 && MemberLoginProven(c, uid, password);
    if (loginType == 1 && !memberProven) return RefuseLogin(c, "Unknown member");
    if (loginType != 0 && loginType != 1) return RefuseLogin(c, "Unknown login type");
    if (std::find(banned_.begin(), banned_.end(), uid) != banned_.end()) return RefuseLogin(c, "You are banned");
    // A guest uid unused for the keeping time is one this server never issued, name and all.
    guests_->ForgetExpired(Now());

    // An administrator's uid with a password is a claim to be him: compared when the budget
    // allows, and then only.
    bool admin = false;
    if (NamesAdmin(uid) && !password.empty() && !options_.adminPassword.empty()) {
        // Behind those already waiting too: they are taken in their order (AdminLoginsTick),
        // which a login that came as a second began must not jump.
        const bool spent = AdminBudgetSpent();
        if (spent || (!takingHeld_ && std::any_of(heldLogins_.begin(), heldLogins_.end(), [&](int id) { return LoginHeld(id); }))) {
            c.heldLogin = login;
            heldLogins_.push_back(c.id);
            Log(c.id, "administrator login for uid " + logField(uid) +
                          (spent ? " waits: the second's failure budget is spent" : " waits behind those already waiting"));
            return;
        }
        if (!sameSecret(password, options_.adminPassword)) return AdminLoginFailed(c, uid);
        admin = true;
    }
    // A reserved uid nobody proved is a guest's claim: he plays under a fresh one.
    const bool reserved = NamesAdmin(uid) || (!options_.memberToken.empty() && uid == options_.memberUid);
    const bool proven = admin || memberProven;
    auto holder = [&](const std::string& id) {
        return std::find_if(conns_.begin(), conns_.end(),
                            [&](const auto& p) { return p.second->user && p.second->user->uid == id; });
    };
    // A guest whose live connection holds his uid comes back over a new one (a drop only his
    // side saw): the key his last login was given proves him.
    const bool comesBack = !proven && !reserved && !uid.empty() && guests_->LiveKey(uid, password);
    // The lobby's checks come first, so a refused login takes nothing over and is issued
    // nothing. The administrator gets in however full or locked the lobby is; a connection
    // taken over here leaves its place to the login that takes it.
    const bool replacesHere = (proven || comesBack) && holder(uid) != conns_.end();
    if (!admin && userCount() - (replacesHere ? 1 : 0) >= options_.maxUsers) return RefuseLogin(c, "The lobby is full");
    if (locked_ && !admin) return RefuseLogin(c, "The lobby is locked");
    if (proven && holder(uid) != conns_.end()) {
        // The same administrator or member again, from a new connection: the old one goes.
        const int earlier = holder(uid)->first;
        Log(earlier, "logged in again from #" + std::to_string(c.id) + "; this connection is closed");
        Disconnected(earlier);
        if (close_) close_(earlier);
    }
    if (comesBack) {
        Log(c.id, "guest " + uid + " comes back with his key; his earlier connection ends as a drop");
        guests_->EndLive(uid);
    }
    // A guest uid held by a live connection, here or in another lobby, is not taken over
    // without its key.
    const bool inUse = holder(uid) != conns_.end() || (!proven && guests_->Live(uid));
    if (uid.empty() || (reserved && !proven) || inUse) {
        const std::string fresh = IssueGuestUid();
        Log(c.id, "uid \"" + logField(uid) + "\" is " +
                      (uid.empty() ? "empty" : reserved && !proven ? "reserved and not proved" : "in use") + "; given " +
                      fresh);
        uid = fresh;
    }

    User u;
    u.idx = nextUserIdx_++;
    // Every guest's client asks for the name "Guest": in a room of several the players could
    // not tell each other apart, nor whose turn or foul it is. The room names each one.
    const std::string asked = name, uidAsked = uid;
    name = GuestName(asked, uid, proven);
    if (name != asked && asked != "Guest" && !asked.empty())
        Log(c.id, "name \"" + logField(asked) + "\" was another guest's in this run; given " + name);
    if (uid != uidAsked) Log(c.id, "uid \"" + logField(uidAsked) + "\" holds no guest name; given " + uid);
    u.name = name;
    u.uid = uid;
    u.sex = sex == "female" ? "female" : "male";
    u.loginType = loginType & 15;
    u.vcash = options_.startingCash;
    u.level = options_.startingLevel;
    if (const auto kept = guests_->unbooked.Find(uid, Now())) u.displaySettings = *kept;
    // A guest whose earlier connection ended gets his record back.
    if (const std::optional<GuestBook::Figures> kept = proven ? std::nullopt : guests_->Record(uid)) {
        TakeFigures(u, *kept);
        Log(c.id, "guest " + uid + " gets his record back: cash " + std::to_string(u.vcash) + ", rating " +
                      std::to_string(u.rating));
    }
    // A guest of the book gets his key; the way to end his connection goes with it, and the key
    // he came with, should this answer not reach him.
    std::string key;
    if (!proven && guests_->Issued(uid, Now())) {
        key = NewGuestKey();
        const int conn = c.id;
        guests_->Enter(
            uid, Now(), key,
            [this, conn] {
                Disconnected(conn);
                if (close_) close_(conn);
            },
            password);
        c.keyUnread = true;
    }
    c.user = u;
    c.admin = admin;

    // Not a new member (the share panel stays shut), the member number is the user's index,
    // and there is no daily bonus.
    const proto::LoginResult r{u.idx,           key,
                               u.name,          u.uid,
                               u.colour,        u.rating,
                               u.vcash,         u.runouts,
                               u.streak,        u.wins,
                               u.losses,        u.highestStreak,
                               u.invites_sent,  u.level,
                               u.level_progress, u.cueIdx,
                               u.clothIdx,      u.inventory,
                               u.highestRating, u.dailyRunouts,
                               u.highestDailyRunouts, u.loginType,
                               u.avatarData,    -1,
                               u.idx,           0,
                               u.displaySettings, options_.lobbyName};
    SendTo(c.id, Encode(proto::mSG_LOGIN_RESULT, r));
    Log(c.id, "logged in as \"" + logField(u.name) + "\" (client " + logField(version) + ")" +
                  (c.admin ? " as an administrator" : ""));

    // The newcomer learns the room; the room learns the newcomer.
    proto::UserDetailsGroup group;
    for (const auto& [id, other] : conns_)
        if (other->user && id != c.id) group.records.push_back(*other->user);
    SendTo(c.id, Encode(proto::mSG_USER_DETAILS_GRP, group));
    SendTo(c.id, Encode(proto::mSG_DAILYRUNOUTS_DATA_RECEIEVE, DailyRunoutsBoard(false)));

    SendToRoom(Encode(proto::mSG_USER_LOGIN, static_cast<const proto::UserRecord&>(u)), c.id);

    // Each table's record is its details but for the rack and the set-up mark, with whether a
    // game is on.
    proto::TableDetailsGroup tables;
    for (int t = 0; t < TABLE_COUNT; ++t) {
        const proto::TableDetails d = TableDetailsOf(t, false);
        tables.records.push_back({d.table, d.practice, d.callShots, d.raceTo, d.racksP1, d.racksP2, d.gameType,
                                  d.turn1P, d.start1, d.start2, d.seat1, d.seat2, d.host, d.name1, d.name2,
                                  table(t).inPlay ? 1 : 0, d.bet});
    }
    SendTo(c.id, Encode(proto::mSG_TABLE_DETAILS_GROUP_RECEIVE, tables));
}

// -- the administrator password's guesses -------------------------------------------------------

bool DevServer::AdminBudgetSpent() {
    RollAdminSecond();
    return options_.adminFailuresPerSecond > 0 && adminSecond_.failures >= options_.adminFailuresPerSecond;
}

void DevServer::RollAdminSecond() {
    const std::int64_t second = Now() / 1000;
    if (second == adminSecond_.second) return;
    if (adminSecond_.failures > 0 || !heldLogins_.empty())
        log_("administrator logins: " + std::to_string(adminSecond_.failures) + " failed in the last second from " +
             std::to_string(adminSecond_.addresses.size()) + " address(es), " + std::to_string(heldLogins_.size()) +
             " waiting");
    adminSecond_ = {};
    adminSecond_.second = second;
}

void DevServer::AdminLoginFailed(Conn& c, const std::string& uid) {
    ++adminSecond_.failures;
    adminSecond_.addresses.insert(c.address);
    ++c.adminFailures;
    ++addressFailures_[c.address];
    RefuseLogin(c, "Wrong administrator password");
    Log(c.id, "administrator login failed for uid " + logField(uid) + " from " + logField(c.address) + " (" +
                  std::to_string(c.adminFailures) + " on this connection)");
    if (options_.adminTries <= 0 || c.adminFailures < options_.adminTries) return;
    const int conn = c.id;
    Log(conn, "closed after " + std::to_string(c.adminFailures) + " failed administrator logins");
    Disconnected(conn);
    if (close_) close_(conn);
}

void DevServer::AdminLoginsTick() {
    // Those whose connection went wait for nothing (a login taken may close one).
    auto forgetGone = [&] {
        std::erase_if(heldLogins_, [&](int conn) {
            auto it = conns_.find(conn);
            return it == conns_.end() || !it->second->heldLogin;
        });
    };
    forgetGone();
    RollAdminSecond();
    for (; !heldLogins_.empty() && !AdminBudgetSpent(); forgetGone()) {
        // The fewest failures first; among equals the one that came first (min_element takes
        // the first of equals).
        const auto next = std::min_element(heldLogins_.begin(), heldLogins_.end(),
                                           [&](int a, int b) { return HeldBefore(a, b); });
        Conn& c = *conns_.at(*next);
        heldLogins_.erase(next);
        const proto::LoginDetails login = *c.heldLogin;
        c.heldLogin.reset();
        takingHeld_ = true;
        TakeLogin(c, login);
        takingHeld_ = false;
    }
}

std::pair<int, int> DevServer::HeldRank(int conn) const {
    const Conn& c = *conns_.at(conn);
    const auto address = addressFailures_.find(c.address);
    return {address == addressFailures_.end() ? 0 : address->second, c.adminFailures};
}

bool DevServer::HeldBefore(int a, int b) const { return HeldRank(a) < HeldRank(b); }

std::optional<int> DevServer::HeldLoginComparedLast() const {
    std::optional<int> last;
    // The last of equals is the one that came last.
    for (int conn : heldLogins_)
        if (LoginHeld(conn) && (!last || !HeldBefore(conn, *last))) last = conn;
    return last;
}

std::size_t DevServer::heldLoginCount() const {
    return static_cast<std::size_t>(std::count_if(heldLogins_.begin(), heldLogins_.end(), [&](int conn) { return LoginHeld(conn); }));
}

bool DevServer::LoginHeld(int conn) const {
    auto it = conns_.find(conn);
    return it != conns_.end() && it->second->heldLogin.has_value();
}

// -- members ---------------------------------------------------------------------------------------

bool DevServer::MemberRedirect(const std::string& state, std::string& why) {
    if (options_.memberToken.empty()) {
        why = "the member road is off";
        return false;
    }
    const std::size_t dollar = state.find('$');
    const std::string idxText = state.substr(0, dollar);
    if (idxText.empty() || idxText.size() > 9 ||
        idxText.find_first_not_of("0123456789") != std::string::npos) {
        why = "the state names no user index";
        return false;
    }
    const int idx = std::stoi(idxText);
    for (auto& [id, conn] : conns_) {
        if (conn->pendingMember != idx) continue;
        conn->pendingMember = -1;
        members_.insert(options_.memberUid);
        SendTo(id, Encode(proto::mSG_ACCESSTOKEN_RECEIVE, proto::AccessToken{options_.memberUid, options_.memberToken}));
        Log(id, "member signed in; access token sent for " + options_.memberUid);
        return true;
    }
    why = "no member login waits for user index " + idxText;
    return false;
}

bool DevServer::MemberLoginProven(const Conn& c, const std::string& uid, const std::string& password) {
    // Only the token the sign-in handed to its own connection proves the member: the
    // client's rejoin after the sign-in carries it, and so does every later login.
    if (options_.memberToken.empty() || !members_.contains(uid)) return false;
    if (sameSecret(password, options_.memberToken)) return true;
    Log(c.id, "member login for " + logField(uid) + " without its access token");
    return false;
}
