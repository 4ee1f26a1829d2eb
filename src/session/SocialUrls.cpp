/*
 * Builds the social login's addresses from settings and caller values. Values pass through one
 * encoder, which differs between path and query only in the extra characters kept; the two base
 * addresses go in as they are.
 */
#include "session/SocialUrls.h"

#include "base/Settings.h"

#include <cstdio>

namespace SocialUrls {

namespace {

bool unreserved(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

std::string encode(const std::string& value, const char* alsoKept) {
    std::string out;
    for (char ch : value) {
        // Unsigned, so a byte above 127 prints as two hex digits: 0xE9 becomes "%E9", not a
        // sign-extended number.
        const auto c = static_cast<unsigned char>(ch);
        bool keep = unreserved(c);
        for (const char* k = alsoKept; !keep && *k; ++k) keep = ch == *k;
        if (keep) {
            out += ch;
        } else {
            // Percent sign, two digits and the terminating null.
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    return out;
}

bool hostName(const std::string& h) {
    if (h.empty()) return false;
    for (char c : h)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-'))
            return false;
    return true;
}

} // namespace

std::string EncodePathSegment(const std::string& value) { return encode(value, ""); }

std::string EncodeQueryValue(const std::string& value) { return encode(value, "$:/@"); }

std::string State(int userIdx, const std::string& host, int port) {
    // User 5, host "a.b" and port 80 give "5$a.b$80"; a rejected host gives "5$$80", so the port
    // stays the third field.
    return std::to_string(userIdx) + "$" + (hostName(host) ? host : std::string()) + "$" + std::to_string(port);
}

std::string OAuthDialog(const std::string& state) {
    const Settings& s = Settings::instance();
    return s.getString("FB_DIALOG_BASE") + "/dialog/oauth?client_id=" + EncodeQueryValue(s.getString("FB_APP_ID")) +
           "&redirect_uri=" + EncodeQueryValue(s.getString("FB_REDIRECT_URL")) + "&state=" + EncodeQueryValue(state);
}

std::string GraphPicture(const std::string& uid) {
    // A slash in the uid becomes "%2F", which keeps it one path segment.
    return Settings::instance().getString("FB_GRAPH_BASE") + "/" + EncodePathSegment(uid) + "/picture?type=large";
}

} // namespace SocialUrls
