/*
 * Turns one HTTP request head into one complete response string, drawing its own PNGs on the way.
 * Respond splits the request line and picks an answer: pictures, news and the sign-in redirect are
 * handled here, and the rest goes to GatewayPage. A picture request passes the name and size
 * checks, then a small static store of recent pictures, and only on a miss is it drawn, wrapped as
 * zlib data and cut into PNG chunks. MakesPicture runs the same checks without drawing, so a
 * caller can tell beforehand whether Respond would have to draw. Nothing locks the store, so calls
 * that touch it must not overlap.
 */
#include "DevHttp.h"

#include "DevServer.h"
#include "NewsPage.h"

#include <array>
#include <deque>

namespace {

// Content-Length gives the body's size even when withBody is false, so a HEAD answer carries the
// same headers as the GET.
std::string response(int status, const char* reason, const char* type, std::string_view body, bool withBody) {
    std::string r = "HTTP/1.0 " + std::to_string(status) + " " + reason + "\r\n";
    r += std::string("Content-Type: ") + type + "\r\n";
    r += "Cache-Control: no-cache\r\n";
    r += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    r += "Connection: close\r\n\r\n";
    if (withBody) r += body;
    return r;
}

// -- PNG: stored deflate blocks, so no compressor is needed ----------------------------------------

// Eight bytes a step (slicing by 8): a large picture's chunk is a megabyte and more.
std::uint32_t crc32(const std::uint8_t* p, std::size_t n, std::uint32_t crc = 0) {
    // Built on the first call and kept. tables[0] is the usual bytewise table for the reflected
    // polynomial; tables[k][i] is the effect of byte i with k zero bytes after it.
    static const auto tables = [] {
        std::array<std::array<std::uint32_t, 256>, 8> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[0][i] = c;
        }
        for (std::size_t k = 1; k < 8; ++k)
            for (std::uint32_t i = 0; i < 256; ++i) t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
        return t;
    }();
    // Inverted here and again on return, so an earlier result passed as crc carries the sum on
    // over the next bytes.
    crc = ~crc;
    for (; n >= 8; n -= 8, p += 8) {
        // Put together byte by byte, so neither the host's byte order nor the alignment of p
        // matters.
        const std::uint32_t lo = crc ^ (std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
                                        std::uint32_t{p[3]} << 24);
        // The first byte has seven more after it in this step, hence tables[7]; the last has none,
        // hence tables[0].
        crc = tables[7][lo & 0xFF] ^ tables[6][(lo >> 8) & 0xFF] ^ tables[5][(lo >> 16) & 0xFF] ^ tables[4][lo >> 24] ^
              tables[3][p[4]] ^ tables[2][p[5]] ^ tables[1][p[6]] ^ tables[0][p[7]];
    }
    for (; n > 0; --n, ++p) crc = tables[0][(crc ^ *p) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// Most significant byte first, as PNG and the Adler-32 trailer both want.
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(v >> s));
}

// type must point to at least four characters. The length field counts the data alone, while the
// CRC covers type and data.
void chunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
    put32(out, static_cast<std::uint32_t>(data.size()));
    // An offset rather than a pointer, since the inserts below may move the buffer.
    const std::size_t body = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put32(out, crc32(out.data() + body, out.size() - body));
}

// Wraps raw as a zlib stream without shrinking it: a two-byte header, blocks of at most 65535
// bytes with five bytes of header each, then the Adler-32 of raw.
std::vector<std::uint8_t> zlibStored(const std::vector<std::uint8_t>& raw) {
    std::vector<std::uint8_t> z{0x78, 0x01};
    z.reserve(raw.size() + (raw.size() / 65535 + 1) * 5 + 6);
    std::size_t pos = 0;
    // The body runs at least once, so empty input still gets the final block a deflate stream must
    // end with.
    do {
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - pos);
        // The low bit marks the last block and the zero type bits above it mean stored. 70000
        // bytes give a block of 65535 with 0, then one of 4465 with 1.
        z.push_back(pos + n == raw.size() ? 1 : 0);
        z.push_back(static_cast<std::uint8_t>(n & 0xFF));
        z.push_back(static_cast<std::uint8_t>(n >> 8));
        // The length again with its bits flipped, which the format requires: 65535 is written FF
        // FF 00 00.
        z.push_back(static_cast<std::uint8_t>(~n & 0xFF));
        z.push_back(static_cast<std::uint8_t>((~n >> 8) & 0xFF));
        z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(pos), raw.begin() + static_cast<std::ptrdiff_t>(pos + n));
        pos += n;
    } while (pos < raw.size());
    // Adler-32, reduced once every 5552 bytes: as many as the sums take without overflow.
    std::uint32_t a = 1, b = 0;
    for (std::size_t at = 0; at < raw.size();) {
        const std::size_t end = std::min(raw.size(), at + 5552);
        for (; at < end; ++at) {
            a += raw[at];
            b += a;
        }
        a %= 65521;
        b %= 65521;
    }
    put32(z, (b << 16) | a);
    return z;
}

bool safeName(std::string_view s) {
    if (s.empty() || s.size() > 64) return false;
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
            return false;
    return true;
}

// The last few pictures made: the same name and size is the same bytes every time, the
// client's loaders ask for the same pictures again and again, and making a large one takes
// the server's turn for milliseconds.
struct Made {
    std::string name;
    int w, h;
    std::vector<std::uint8_t> png;
};
// Newest first. A hit doesn't move its entry, so pictures leave in the order they were made, not
// by last use.
std::deque<Made>& madeLately() {
    static std::deque<Made> made;
    return made;
}

const Made* madeAlready(const std::string& name, int w, int h) {
    for (const Made& m : madeLately())
        if (m.name == name && m.w == w && m.h == h) return &m;
    return nullptr;
}

// The reference points into the store and lasts until later misses push its entry out, so use it
// before asking for more pictures.
const std::vector<std::uint8_t>& madePicture(const std::string& name, int w, int h) {
    if (const Made* m = madeAlready(name, w, h)) return m->png;
    std::deque<Made>& made = madeLately();
    // A deque keeps references to its other elements valid when pushing or popping at the ends,
    // which a vector would not.
    made.push_front({name, w, h, DevHttp::Picture(name, w, h)});
    if (made.size() > 4) made.pop_back();
    return made.front().png;
}

// A missing or empty value gives 64; anything but a whole number from 1 to 8192 gives -1, which
// callers must test for.
int dimension(std::string_view query, std::string_view name) {
    const std::string v = DevHttp::QueryValue(query, name);
    if (v.empty()) return 64;
    // Five digits at most also keeps stoi from overflowing and throwing.
    if (v.size() > 5 || v.find_first_not_of("0123456789") != std::string::npos) return -1;
    const int n = std::stoi(v);
    return n >= 1 && n <= 8192 ? n : -1;
}

// A request head's method, path and query; all empty when its request line is not one.
struct RequestLine {
    std::string_view method, path, query;
};
// The views point into head, which must outlive them. A target with a space in it fails: in "GET
// /a b HTTP/1.0" the text after the second space is "b HTTP/1.0".
RequestLine requestLine(std::string_view head) {
    const std::string_view line = head.substr(0, head.find("\r\n"));
    const std::size_t sp1 = line.find(' ');
    const std::size_t sp2 = sp1 == std::string_view::npos ? sp1 : line.find(' ', sp1 + 1);
    if (sp2 == std::string_view::npos || !line.substr(sp2 + 1).starts_with("HTTP/")) return {};
    const std::string_view target = line.substr(sp1 + 1, sp2 - sp1 - 1);
    const std::size_t q = target.find('?');
    return {line.substr(0, sp1), target.substr(0, q), q == std::string_view::npos ? std::string_view() : target.substr(q + 1)};
}

} // namespace

// Keep these checks in step with Respond's: a request refused there costs no drawing, so it is
// false here. HEAD counts too, as its Content-Length needs the finished picture.
bool DevHttp::MakesPicture(std::string_view head) {
    const RequestLine r = requestLine(head);
    if (!r.path.starts_with("/pictures/") || (r.method != "GET" && r.method != "HEAD")) return false;
    const std::string_view name = r.path.substr(10);
    if (!name.ends_with(".png") || !safeName(name.substr(0, name.size() - 4))) return false;
    const int w = dimension(r.query, "w"), h = dimension(r.query, "h");
    if (w < 0 || h < 0 || static_cast<long>(w) * h > 524288) return false;
    // The name is looked up with its ".png", just as Respond stores it.
    return !madeAlready(std::string(name), w, h);
}

// Expects w and h of at least 1; the request paths check them first. Equal arguments give equal
// bytes, which the store of recent pictures relies on.
std::vector<std::uint8_t> DevHttp::Picture(const std::string& seed, int w, int h) {
    std::uint32_t hash = 2166136261u;
    for (char c : seed) hash = (hash ^ static_cast<std::uint8_t>(c)) * 16777619u;
    // Each channel falls between 64 and 191, so the disc at 230, 230, 220 is lighter than any
    // background.
    const std::uint8_t r = 64 + (hash & 0x7F), g = 64 + ((hash >> 8) & 0x7F), b = 64 + ((hash >> 16) & 0x7F);
    // Each row is a filter byte, 0 for none, and three bytes a pixel: 64x64 takes 64 * 193 = 12352
    // bytes.
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(h) * (static_cast<std::size_t>(w) * 3 + 1));
    std::uint8_t* at = raw.data();
    // Each column's share of the disc's test, worked out once (the same products, so the same
    // pixels as testing each one whole).
    std::vector<double> dx2(static_cast<std::size_t>(w));
    for (int x = 0; x < w; ++x) {
        // Pixel centres as a fraction of the width, so the disc scales with the picture and
        // becomes an ellipse when w and h differ.
        const double dx = (x + 0.5) / w - 0.5;
        dx2[static_cast<std::size_t>(x)] = dx * dx;
    }
    for (int y = 0; y < h; ++y) {
        *at++ = 0;
        const double dy = (y + 0.5) / h - 0.4, dy2 = dy * dy;
        for (int x = 0; x < w; ++x) {
            // A light disc on the seed's colour: a face-sized mark that shows the picture arrived.
            const bool disc = dx2[static_cast<std::size_t>(x)] + dy2 < 0.06;
            *at++ = disc ? 230 : r;
            *at++ = disc ? 230 : g;
            *at++ = disc ? 220 : b;
        }
    }
    std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Besides the pixels and block headers come 63 bytes: 8 of signature, 12 around each of three
    // chunks, 13 of IHDR and 6 of zlib wrapping.
    png.reserve(raw.size() + (raw.size() / 65535 + 1) * 5 + 64);
    std::vector<std::uint8_t> ihdr;
    put32(ihdr, static_cast<std::uint32_t>(w));
    put32(ihdr, static_cast<std::uint32_t>(h));
    // Eight bits a channel, colour type 2 (RGB), then the standard compression and filter methods
    // and no interlacing.
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
    chunk(png, "IHDR", ihdr);
    chunk(png, "IDAT", zlibStored(raw));
    chunk(png, "IEND", {});
    return png;
}

// The first pair with that name and an "=" wins; names are compared undecoded. "a%2Bb+c" comes
// back as "a+b c".
std::string DevHttp::QueryValue(std::string_view query, std::string_view name) {
    std::size_t pos = 0;
    while (pos <= query.size()) {
        const std::size_t amp = query.find('&', pos);
        const std::string_view pair = query.substr(pos, amp == std::string_view::npos ? std::string_view::npos : amp - pos);
        const std::size_t eq = pair.find('=');
        if (pair.substr(0, eq) == name && eq != std::string_view::npos) {
            std::string out;
            const std::string_view v = pair.substr(eq + 1);
            for (std::size_t i = 0; i < v.size(); ++i) {
                if (v[i] == '%' && i + 2 < v.size()) {
                    const std::string hex(v.substr(i + 1, 2));
                    if (hex.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos) {
                        out += static_cast<char>(std::stoi(hex, nullptr, 16));
                        i += 2;
                        // Skips the plus rule below, so an escaped plus stays a plus. A broken
                        // escape such as "%zz" falls through and is kept as written.
                        continue;
                    }
                }
                out += v[i] == '+' ? ' ' : v[i];
            }
            return out;
        }
        if (amp == std::string_view::npos) break;
        pos = amp + 1;
    }
    return "";
}

std::string DevHttp::Busy() {
    return response(503, "Service Unavailable", "text/plain", "the server is busy making pictures; ask again later\n", true);
}

std::string DevHttp::Respond(std::string_view head, const std::vector<GatewayPage::Lobby>& lobbies,
                             DevServer& server) {
    const auto [method, path, query] = requestLine(head);
    // Not a request line, so the gateway page chooses the answer.
    if (method.empty()) return GatewayPage::Respond(head, lobbies);
    const bool get = method == "GET";
    if (path.starts_with("/pictures/") && (get || method == "HEAD")) {
        std::string_view name = path.substr(10);
        if (!name.ends_with(".png") || !safeName(name.substr(0, name.size() - 4)))
            return response(404, "Not Found", "text/plain", "not found\n", get);
        const int w = dimension(query, "w"), h = dimension(query, "h");
        if (w < 0 || h < 0 || static_cast<long>(w) * h > 524288)
            return response(400, "Bad Request", "text/plain", "bad size\n", true);
        const auto& png = madePicture(std::string(name), w, h);
        return response(200, "OK", "image/png", std::string_view(reinterpret_cast<const char*>(png.data()), png.size()),
                        get);
    }
    if (path == "/news.json" && (get || method == "HEAD"))
        return response(200, "OK", "application/json", NewsPage::Body(), get);
    if (path == "/fblogin2.php" && get) {
        std::string why;
        // The code only has to be present; the state value alone is handed to the server.
        if (QueryValue(query, "code").empty())
            return response(400, "Bad Request", "text/plain", "the sign-in gave no code\n", true);
        if (!server.MemberRedirect(QueryValue(query, "state"), why))
            return response(404, "Not Found", "text/plain", why + "\n", true);
        return response(200, "OK", "text/html; charset=utf-8",
                        "<html><body>Signed in. You may return to the game.</body></html>\n", true);
    }
    return GatewayPage::Respond(head, lobbies);
}
