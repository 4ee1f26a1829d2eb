#pragma once
// URLRequest: what URLLoader and Loader fetch. A plain record, filled in by the caller.
//
// Only http and https addresses are ever fetched; anything else ends in "ioError". For GET,
// non-empty `data` is appended to the address as its query; for POST it is the body.
#include <string>
#include <utility>
#include <vector>

namespace kit {

struct URLRequestHeader {
    URLRequestHeader() = default;
    URLRequestHeader(std::string name_, std::string value_) : name(std::move(name_)), value(std::move(value_)) {}
    std::string name;
    std::string value;
};

struct URLRequestMethod {
    static constexpr const char* GET = "GET";
    static constexpr const char* POST = "POST";
};

struct URLRequest {
    URLRequest() = default;
    explicit URLRequest(std::string url_) : url(std::move(url_)) {}

    std::string url;
    std::string method = URLRequestMethod::GET;
    std::vector<URLRequestHeader> requestHeaders;
    std::string data;
    std::string contentType = "application/x-www-form-urlencoded";
};

} // namespace kit
