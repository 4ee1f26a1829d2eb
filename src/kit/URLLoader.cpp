/*
 * Runs one HTTP transfer at a time and turns its result into a single event. load() drops any
 * earlier transfer and starts a new one whose callback is finish(), which stores the status and,
 * on success, the raw body and its cleaned text before dispatching. transfer_ is the state they
 * share: nonzero means a request is in flight.
 */
#include "URLLoader.h"

#include "HttpClient.h"
#include "Trace.h"

#include <algorithm>
#include <cstdint>

namespace kit {

URLLoader::~URLLoader() {
    if (transfer_) HttpClient::instance().cancel(transfer_);
}

void URLLoader::load(const URLRequest& request) {
    auto self = sharedAs<URLLoader>();
    if (!self) {
        KIT_TRACE("URLLoader", "load", "a loader must be made by URLLoader::create to load");
        return;
    }
    close();
    // The transfer holds `self` until its callback has run: that is the keep-alive.
    transfer_ = HttpClient::instance().start(request, [self](const HttpResult& r) { self->finish(r); });
}

void URLLoader::close() {
    if (!transfer_) return;
    HttpClient::instance().cancel(transfer_);
    transfer_ = 0;
}

void URLLoader::finish(const HttpResult& r) {
    // Cleared before dispatching, so a listener may call load() again without cancelling the
    // transfer that has just ended.
    transfer_ = 0;
    status_ = r.status;
    if (!r.ok) {
        IOErrorEvent e(IOErrorEvent::IO_ERROR, "load failed: " + r.error);
        dispatchEvent(e);
        return;
    }
    bytes_ = r.body;
    data_ = sanitizeUtf8(bytes_);
    Event e(Event::COMPLETE);
    dispatchEvent(e);
}

std::string sanitizeUtf8(const std::vector<unsigned char>& b) {
    static const char replacement[] = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(b.size());
    std::size_t i = 0, n = b.size();
    // A leading byte-order mark carries no text.
    if (n >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) i = 3;
    while (i < n) {
        unsigned char c = b[i];
        if (c < 0x80) {
            out.push_back(char(c));
            ++i;
            continue;
        }
        std::size_t len = 0;
        std::uint32_t cp = 0, min = 0;
        // Leads 0xC0, 0xC1 and 0xF5 up match no case and leave len 0. min catches overlong forms:
        // E0 80 80 decodes to 0, below 0x800.
        if (c >= 0xC2 && c <= 0xDF) { len = 2; cp = c & 0x1F; min = 0x80; }
        else if (c >= 0xE0 && c <= 0xEF) { len = 3; cp = c & 0x0F; min = 0x800; }
        else if (c >= 0xF0 && c <= 0xF4) { len = 4; cp = c & 0x07; min = 0x10000; }
        std::size_t k = 1;
        if (len) {
            for (; k < len && i + k < n && (b[i + k] & 0xC0) == 0x80; ++k) cp = (cp << 6) | (b[i + k] & 0x3F);
        }
        bool valid = len && k == len && cp >= min && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        if (valid) {
            out.append(reinterpret_cast<const char*>(&b[i]), len);
            i += len;
        } else {
            // One replacement per broken sequence; the byte that broke it starts afresh.
            out.append(replacement);
            // k counts the lead and the continuation bytes accepted, and is 1 for a bad lead. E2
            // 82 41 stops at k = 2: one U+FFFD, then 'A' is read normally.
            i += std::max<std::size_t>(1, k);
        }
    }
    return out;
}

} // namespace kit
