#pragma once
// GuestBook: the guests a development server issued a uid to, kept for the server's life and
// shared by all its lobbies. For each issued uid it keeps the guest's names and, once a
// connection of his has ended, the figures of his record, so that a guest whose connection
// drops and who logs in again under his uid gets back his cash, rating, results, level, cue,
// cloth and avatar. A uid nobody holds goes after a day unused, and the book holds at most
// `cap` uids: past that the one unused longest goes. A uid held by a live connection never
// goes. A uid forgotten is one the server never issued: its next login starts a new guest.
//
// Memory: a guest (his uid, a name, the figures, his place in the order of use, the name's
// entry) takes about 500 bytes of heap on a 64-bit build (a full book of 10,000 measured
// 4.8 MiB); kBytesPerGuestBound is the figure the README and the test hold a full book to, so
// the default cap keeps it under 10 MiB however many guests come.
//
// DevServer calls it (DevServerLogin.cpp); time is the calling server's clock, in ms.
#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <optional>
#include <string>
#include <vector>

class GuestBook {
public:
    // What a guest keeps between his logins.
    struct Figures {
        std::int32_t rating = 0, highestRating = 0, vcash = 0, runouts = 0, streak = 0, highestStreak = 0, wins = 0,
                     losses = 0, level = 0, levelProgress = 0, cueIdx = 0, clothIdx = 0, inventory = 0,
                     avatarData = 0, dailyRunouts = 0, highestDailyRunouts = 0, colour = 0, displaySettings = 0;
    };

    static constexpr std::size_t kDefaultCap = 10000;
    static constexpr std::int64_t kDayMs = 24LL * 60 * 60 * 1000;
    static constexpr std::size_t kBytesPerGuestBound = 1024;

    explicit GuestBook(std::size_t cap = kDefaultCap, std::int64_t keepMs = kDayMs) : cap_(cap), keepMs_(keepMs) {}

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
    void HoldName(const std::string& name, const std::string& uid);

    // A connection logs in under an issued uid, and later ends, leaving the figures it had.
    void Enter(const std::string& uid, std::int64_t now);
    void Leave(const std::string& uid, const Figures& figures, std::int64_t now);
    // A connection holds the uid now (in any lobby of the server).
    bool Live(const std::string& uid) const;
    // The figures the uid's last connection left; nothing before one has ended.
    std::optional<Figures> Record(const std::string& uid) const;

    std::size_t size() const { return entries_.size(); }
    std::size_t cap() const { return cap_; }

private:
    // The order of use names each entry by its key, whose place a map node keeps.
    using Order = std::list<const std::string*>;
    struct Entry {
        std::vector<std::string> names;
        std::optional<Figures> figures;
        std::int64_t lastUsed = 0;
        int live = 0;
        Order::iterator order;
    };
    using Entries = std::map<std::string, Entry>;
    // Marks the entry used now: it goes to the back of the order of use.
    void Touch(Entries::iterator it, std::int64_t now);
    void Forget(Entries::iterator it);

    std::size_t cap_;
    std::int64_t keepMs_;
    Entries entries_;
    // The entries by their last use, the longest unused first.
    Order order_;
    // Each guest name given, and the uid that holds it.
    std::map<std::string, std::string> names_;
};
