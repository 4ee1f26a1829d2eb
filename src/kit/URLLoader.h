#pragma once
// URLLoader: fetches a text resource over http or https (the gateway page, server lists).
//
// load() starts a request and cancels the one in flight, whose events then never come.
// Each request ends in exactly one event, in the network phase of a later frame and within
// the whole-request limit (see HttpClient): "complete" with data() set, or "ioError"
// (IOErrorEvent) on a transport failure, a non-2xx final status, an oversized body or an
// address that is not http or https. "securityError" never fires.
//
// While a request is in flight the loader is kept alive by its transfer, so a loader nobody
// holds still delivers its event.
#include "EventDispatcher.h"
#include "URLRequest.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kit {

struct HttpResult;

class URLLoader : public EventDispatcher {
public:
    URLLoader() = default;
    ~URLLoader() override;
    static std::shared_ptr<URLLoader> create() { return std::make_shared<URLLoader>(); }

    void load(const URLRequest& request);
    // Cancels the request in flight; no event follows.
    void close();
    bool loading() const { return transfer_ != 0; }

    // The last successful body as UTF-8 text: invalid sequences become U+FFFD, so whatever a
    // server sends is safe to lay out.
    const std::string& data() const { return data_; }
    // The same body as received.
    const std::vector<unsigned char>& bytes() const { return bytes_; }
    // The final HTTP status of the last finished request (0 when none arrived).
    int status() const { return status_; }

private:
    void finish(const HttpResult& r);

    std::uint64_t transfer_ = 0;
    std::string data_;
    std::vector<unsigned char> bytes_;
    int status_ = 0;
};

// UTF-8 text from untrusted bytes: valid sequences are kept, anything else becomes U+FFFD.
std::string sanitizeUtf8(const std::vector<unsigned char>& bytes);

} // namespace kit
