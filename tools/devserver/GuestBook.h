#pragma once
// GuestBook: the guests a development server issued a uid to, kept for the server's life and
// shared by all its lobbies. For each issued uid it keeps the guest's name (one at a time: a
// new one frees the old) and, once a connection of his has ended, the figures of his record,
// so that a guest whose connection drops and who logs in again under his uid gets back his
// cash, rating, results, level, cue, cloth and avatar. While a connection holds the uid, the
// book keeps the key that connection's login was given and the way to end it: a login that
// presents the uid with that key is the same guest coming back over a new connection, and
// takes the live one over. The answer that carries a new key may be lost on its way, and the
// guest then comes back with the key he presented before; so the key a connection was made
// with stays good against that connection until the connection sends anything after its
// answer, which only a client that read the answer, and so holds the new key, does
// (KeyReceived). Both keys outlive the connection, so that a login of the uid once it has
// ended is made with them as well. A uid nobody holds goes after a day unused, and the book
// holds at most `cap` uids: past that the one unused longest goes. A uid held by a live
// connection never goes. A uid forgotten is one the server never issued: its next login starts
// a new guest.
//
// Memory: a guest (his uid, his name, the figures, his place in the order of use, the name's
// entry, his keys, a live one's end) takes about 590 bytes of heap on a 64-bit build (a full book
// of 10,000 measured 5.6 MiB), and the settings kept beside it for a login it keeps no record
// of about 130 (10,000 measured 1.2 MiB); kBytesPerGuestBound is the figure the README and the
// tests hold them to, so the default cap keeps them under 10 MiB whatever mix of logins comes.
//
// DevServer calls it (DevServerLogin.cpp); time is the calling server's clock, in ms.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <optional>
#include <string>

// The display settings of the players the book does not keep (a proven uid, or a guest who asked
// for a name of his own and so holds no issued uid), by uid, for their next login. Bounded as the
// book is: a uid unused for the keeping time goes, and past `cap` uids the one unused longest.
// An entry (the uid, the settings, its place in the order of use) takes about 130 bytes.
class SettingsByUid {
public:
    SettingsByUid(std::size_t cap, std::int64_t keepMs) : cap_(cap), keepMs_(keepMs) {}
    void Keep(const std::string& uid, std::int32_t settings, std::int64_t now);
    std::optional<std::int32_t> Find(const std::string& uid, std::int64_t now);
    std::size_t size() const { return entries_.size(); }

private:
    using Order = std::list<const std::string*>;
    struct Entry {
        std::int32_t settings = 0;
        std::int64_t lastUsed = 0;
        Order::iterator order;
    };
    void ForgetExpired(std::int64_t now);

    std::size_t cap_;
    std::int64_t keepMs_;
    std::map<std::string, Entry> entries_;
    Order order_;
};

class GuestBook {
public:
    // What a guest keeps between his logins: every figure of the login's answer that is his.
    // Each is named as the server's user record names it, and listed once, in
    // GUESTBOOK_RECORD_FIELDS, which makes both this struct and the server's one copy each way.
#define GUESTBOOK_RECORD_FIELDS(FIELD)                                                                          \
    FIELD(rating) FIELD(highestRating) FIELD(vcash) FIELD(runouts) FIELD(streak) FIELD(highestStreak)            \
    FIELD(wins) FIELD(losses) FIELD(invites_sent) FIELD(level) FIELD(level_progress) FIELD(cueIdx)              \
    FIELD(clothIdx) FIELD(inventory) FIELD(avatarData) FIELD(dailyRunouts) FIELD(highestDailyRunouts)           \
    FIELD(colour) FIELD(displaySettings)
    struct Figures {
#define GUESTBOOK_FIGURE(name) std::int32_t name = 0;
        GUESTBOOK_RECORD_FIELDS(GUESTBOOK_FIGURE)
#undef GUESTBOOK_FIGURE
        bool operator==(const Figures&) const = default;
    };

    static constexpr std::size_t kDefaultCap = 10000;
    static constexpr std::int64_t kDayMs = 24LL * 60 * 60 * 1000;
    static constexpr std::size_t kBytesPerGuestBound = 1024;

    explicit GuestBook(std::size_t cap = kDefaultCap, std::int64_t keepMs = kDayMs)
        : unbooked(cap, keepMs), cap_(cap), keepMs_(keepMs) {}

    // New guest names are numbered by their own count; a name asked for does not move it.
    std::int64_t nextName = 1;

    // Forgets the uids unused past the keeping time (each call below that takes the time does
    // it first).
    void ForgetExpired(std::int64_t now);
    // The uid was issued by this server and is still kept (a uid unused past the keeping time is
    // forgotten here first).
    bool Issued(const std::string& uid, std::int64_t now);
    // A uid issued now; at the cap the uid unused longest is forgotten to make room.
    void Issue(const std::string& uid, std::int64_t now);

    // The uid that holds a guest's name: an issued one, or a proven one (an administrator's or the
    // member's) that is not in the book.
    std::optional<std::string> NameHolder(const std::string& name) const;
    // The uid holds that name from now on, and no longer the one it held before.
    void HoldName(const std::string& name, const std::string& uid);

    // A connection logs in under an issued uid with `presented` as its password, given `key`
    // (its proof for a later login while it lives) and `end` (ends it as a drop), and later
    // ends, leaving the figures it had. When `presented` is a key the uid's holder may hold
    // (HoldsKey), the new connection is made with it: it stays good against this connection too
    // until KeyReceived.
    void Enter(const std::string& uid, std::int64_t now, std::string key = {}, std::function<void()> end = {},
               const std::string& presented = {});
    void Leave(const std::string& uid, const Figures& figures, std::int64_t now);
    // The same when the lobby of that connection goes away (the server stops), leaving the
    // uid's last use when it was, so a stop does not lengthen its keeping.
    void LeaveKeepingLastUse(const std::string& uid, const Figures& figures);
    // A connection holds the uid now (in any lobby of the server).
    bool Live(const std::string& uid) const;
    // `key` is one the uid's holder may hold (compared in constant time): the one his last
    // connection was given, or the one that connection was made with while he has not shown
    // that he read its answer. False for an empty key, and for a uid not in the book.
    bool HoldsKey(const std::string& uid, const std::string& key) const;
    // HoldsKey, and a connection holds the uid now: `key` takes that connection over.
    bool LiveKey(const std::string& uid, const std::string& key) const;
    // The uid's connection has sent something after the answer with its key: its holder read
    // that key, and the one the connection was made with is good no more.
    void KeyReceived(const std::string& uid);
    // Ends the connection that holds the uid, as a drop (its Leave comes meanwhile). False when
    // there was none to end.
    bool EndLive(const std::string& uid);
    // The figures the uid's last connection left; nothing before one has ended.
    std::optional<Figures> Record(const std::string& uid) const;

    std::size_t size() const { return entries_.size(); }
    std::size_t cap() const { return cap_; }

    // The display settings of the logins the book keeps no record for, as long as it would.
    SettingsByUid unbooked;

private:
    // The order of use names each entry by its key, whose place a map node keeps.
    using Order = std::list<const std::string*>;
    struct Entry {
        std::string name;
        std::optional<Figures> figures;
        std::int64_t lastUsed = 0;
        int live = 0;
        Order::iterator order;
        // The key the last connection was given, and the one it was made with (empty once its
        // holder showed he read the new one, or when it was made without one); the end of the
        // live connection, empty while none lives.
        std::string key, madeWith;
        std::function<void()> end;
    };
    using Entries = std::map<std::string, Entry>;
    // Marks the entry used now: it goes to the back of the order of use.
    void Touch(Entries::iterator it, std::int64_t now);
    void Forget(Entries::iterator it);
    // The uid's connection is gone, leaving those figures: the entry, or entries_.end().
    Entries::iterator Left(const std::string& uid, const Figures& figures);

    std::size_t cap_;
    std::int64_t keepMs_;
    Entries entries_;
    // The entries by their last use, the longest unused first.
    Order order_;
    // Each guest name given, and the uid that holds it.
    std::map<std::string, std::string> names_;
    // The name each proven uid (not in the book) holds: a few, the administrators' and the member's.
    std::map<std::string, std::string> provenNames_;
};
