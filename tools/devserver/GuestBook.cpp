#include "GuestBook.h"

#include <algorithm>

void GuestBook::Touch(Entries::iterator it, std::int64_t now) {
    it->second.lastUsed = now;
    order_.splice(order_.end(), order_, it->second.order);
}

void GuestBook::Forget(Entries::iterator it) {
    for (const std::string& name : it->second.names) {
        auto held = names_.find(name);
        if (held != names_.end() && held->second == it->first) names_.erase(held);
    }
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

void GuestBook::HoldName(const std::string& name, const std::string& uid) {
    names_[name] = uid;
    const auto it = entries_.find(uid);
    if (it == entries_.end()) return;
    std::vector<std::string>& names = it->second.names;
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}

void GuestBook::Enter(const std::string& uid, std::int64_t now) {
    const auto it = entries_.find(uid);
    if (it == entries_.end()) return;
    ++it->second.live;
    Touch(it, now);
}

void GuestBook::Leave(const std::string& uid, const Figures& figures, std::int64_t now) {
    const auto it = entries_.find(uid);
    if (it == entries_.end()) return;
    it->second.live = std::max(0, it->second.live - 1);
    it->second.figures = figures;
    Touch(it, now);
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
