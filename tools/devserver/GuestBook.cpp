/*
 * Remembers guests by uid, with their names, keys, figures and live connections, and separately a
 * settings value per uid. Both classes pair a map with a list ordered by last use, whose nodes
 * point at the map's own keys, so the front is the next to expire. Expiry has no timer: it runs
 * inside calls that look up or add a uid. A guest is issued first, then entered and left once per
 * connection; entering an unknown uid does nothing.
 */
#include "GuestBook.h"
#include "DevServerText.h"

#include <algorithm>

void GuestBook::Touch(Entries::iterator it, std::int64_t now) {
    it->second.lastUsed = now;
    order_.splice(order_.end(), order_, it->second.order);
}

// The name may have passed to another uid since, so it is freed only if this one still holds it.
// The list node goes before the entry because it points at the entry's key.
void GuestBook::Forget(Entries::iterator it) {
    if (const auto held = names_.find(it->second.name); held != names_.end() && held->second == it->first)
        names_.erase(held);
    order_.erase(it->second.order);
    entries_.erase(it);
}

void GuestBook::ForgetExpired(std::int64_t now) {
    // A live uid met on the way is in use now: it goes to the back, so the walk stops at the
    // first uid used within the keeping time whatever is live.
    for (std::size_t left = order_.size(); left > 0 && !order_.empty(); --left) {
        const Entries::iterator front = entries_.find(*order_.front());
        if (front->second.live > 0) {
            Touch(front, now);
            continue;
        }
        // Stopping here relies on order_ being sorted by last use, which holds while callers'
        // times do not go back. With keepMs_ at 1000 and a last use at 5000, the uid stays at 5999
        // and goes at 6000.
        if (now - front->second.lastUsed < keepMs_) return;
        Forget(front);
    }
}

bool GuestBook::Issued(const std::string& uid, std::int64_t now) {
    ForgetExpired(now);
    return entries_.contains(uid);
}

void GuestBook::Issue(const std::string& uid, std::int64_t now) {
    ForgetExpired(now);
    if (entries_.contains(uid)) return;
    // At the cap the longest unused goes; live ones are skipped (there are never more of them
    // than connections).
    if (entries_.size() >= cap_) {
        const auto idle =
            std::find_if(order_.begin(), order_.end(), [&](const std::string* uid) { return !Live(*uid); });
        // When every uid is live nothing is dropped and the book grows past its cap.
        if (idle != order_.end()) Forget(entries_.find(**idle));
    }
    const auto it = entries_.emplace(uid, Entry{}).first;
    it->second.order = order_.insert(order_.end(), &it->first);
    it->second.lastUsed = now;
}

std::optional<std::string> GuestBook::NameHolder(const std::string& name) const {
    const auto held = names_.find(name);
    if (held == names_.end()) return std::nullopt;
    return held->second;
}

// Takes the name over even from another uid, whose own entry still records it. That is why a name
// is released only after checking its holder: if A held "fox" and B took it, A's later rename
// leaves B's claim alone.
void GuestBook::HoldName(const std::string& name, const std::string& uid) {
    const auto it = entries_.find(uid);
    std::string& held = it != entries_.end() ? it->second.name : provenNames_[uid];
    if (held != name) {
        // The old name is free again, unless another uid took it meanwhile.
        if (const auto old = names_.find(held); old != names_.end() && old->second == uid) names_.erase(old);
        held = name;
    }
    names_[name] = uid;
}

void GuestBook::Enter(const std::string& uid, std::int64_t now, std::string key, std::function<void()> end,
                      const std::string& presented) {
    const auto it = entries_.find(uid);
    if (it == entries_.end()) return;
    ++it->second.live;
    // Must run before the key is replaced, since it tests against the old keys. Entering with K1
    // and being given K2 leaves both usable, so a holder who never read K2 can return with K1;
    // that return yields K3, and K2 stops working.
    it->second.madeWith = HoldsKey(uid, presented) ? presented : std::string();
    it->second.key = std::move(key);
    it->second.end = std::move(end);
    Touch(it, now);
}

// Other connections of the uid may remain, so the end callback is dropped only with the last one.
// The figures are those of whichever connection left latest.
GuestBook::Entries::iterator GuestBook::Left(const std::string& uid, const Figures& figures) {
    const auto it = entries_.find(uid);
    if (it == entries_.end()) return it;
    it->second.live = std::max(0, it->second.live - 1);
    it->second.figures = figures;
    // The keys stay: the holder may not have read the last one (see Enter).
    if (it->second.live == 0) it->second.end = nullptr;
    return it;
}

void GuestBook::Leave(const std::string& uid, const Figures& figures, std::int64_t now) {
    if (const auto it = Left(uid, figures); it != entries_.end()) Touch(it, now);
}

// The uid keeps its place in order_, so its keeping time runs on from the earlier use instead of
// restarting now.
void GuestBook::LeaveKeepingLastUse(const std::string& uid, const Figures& figures) { Left(uid, figures); }

// An empty key matches nothing, and an empty stored key is never compared.
bool GuestBook::HoldsKey(const std::string& uid, const std::string& key) const {
    const auto it = entries_.find(uid);
    if (it == entries_.end() || key.empty()) return false;
    // Both compared whichever matches, so the time taken tells nothing of which.
    const bool given = !it->second.key.empty() && devserver::sameSecret(key, it->second.key);
    const bool madeWith = !it->second.madeWith.empty() && devserver::sameSecret(key, it->second.madeWith);
    return given || madeWith;
}

bool GuestBook::LiveKey(const std::string& uid, const std::string& key) const { return Live(uid) && HoldsKey(uid, key); }

// Once the holder is known to have the new key, the one it came in with is no longer accepted.
void GuestBook::KeyReceived(const std::string& uid) {
    if (const auto it = entries_.find(uid); it != entries_.end()) it->second.madeWith.clear();
}

// True means the callback was run, not that the uid is no longer live. The entry is not used after
// the call, because the callback may change it.
bool GuestBook::EndLive(const std::string& uid) {
    const auto it = entries_.find(uid);
    if (it == entries_.end() || it->second.live == 0 || !it->second.end) return false;
    // Moved out first: the end comes back here through Leave, which clears it.
    const std::function<void()> end = std::move(it->second.end);
    it->second.end = nullptr;
    end();
    return true;
}

bool GuestBook::Live(const std::string& uid) const {
    const auto it = entries_.find(uid);
    return it != entries_.end() && it->second.live > 0;
}

std::optional<GuestBook::Figures> GuestBook::Record(const std::string& uid) const {
    const auto it = entries_.find(uid);
    if (it == entries_.end()) return std::nullopt;
    return it->second.figures;
}

// Nothing here is ever live, so the front can go as soon as it is too old. The list node is
// removed first, as it points at the key about to be erased.
void SettingsByUid::ForgetExpired(std::int64_t now) {
    while (!order_.empty()) {
        const auto front = entries_.find(*order_.front());
        if (now - front->second.lastUsed < keepMs_) return;
        order_.pop_front();
        entries_.erase(front);
    }
}

void SettingsByUid::Keep(const std::string& uid, std::int32_t settings, std::int64_t now) {
    ForgetExpired(now);
    auto it = entries_.find(uid);
    if (it == entries_.end()) {
        // Only a new uid can push out the longest unused one; updating a known uid never evicts.
        if (entries_.size() >= cap_ && !order_.empty()) {
            entries_.erase(*order_.front());
            order_.pop_front();
        }
        it = entries_.emplace(uid, Entry{}).first;
        it->second.order = order_.insert(order_.end(), &it->first);
    } else {
        order_.splice(order_.end(), order_, it->second.order);
    }
    it->second.settings = settings;
    it->second.lastUsed = now;
}

// Reading does not renew the keeping time; only Keep does.
std::optional<std::int32_t> SettingsByUid::Find(const std::string& uid, std::int64_t now) {
    ForgetExpired(now);
    const auto it = entries_.find(uid);
    if (it == entries_.end()) return std::nullopt;
    return it->second.settings;
}
