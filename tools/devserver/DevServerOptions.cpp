#include "DevServerOptions.h"

#include <charconv>
#include <optional>

namespace {

std::optional<std::uint64_t> whole(const std::string& text, std::uint64_t max) {
    std::uint64_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || v > max) return std::nullopt;
    return v;
}

} // namespace

std::string DevServerOptions::usage() { return "usage: baize-devserver [--port P] [--http-port H] [--seed S]"; }

DevServerOptions DevServerOptions::parse(const std::vector<std::string>& args) {
    DevServerOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i], value;
        bool hasValue = false;
        if (const auto eq = name.find('='); name.starts_with("--") && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            hasValue = true;
        }
        if (name == "--help" || name == "-h") {
            o.help = true;
            continue;
        }
        if (name != "--port" && name != "--http-port" && name != "--seed") {
            o.error = "unknown option \"" + name + "\"";
            return o;
        }
        if (!hasValue) {
            if (i + 1 >= args.size()) {
                o.error = name + " needs a value";
                return o;
            }
            value = args[++i];
        }
        const auto v = whole(value, name == "--seed" ? 0xFFFFFFFFull : 65535);
        if (!v) {
            o.error = name + (name == "--seed" ? " needs a whole number below 2^32" : " needs a port from 0 to 65535") +
                      ", not \"" + value + "\"";
            return o;
        }
        if (name == "--port") o.port = static_cast<int>(*v);
        else if (name == "--http-port") o.httpPort = static_cast<int>(*v);
        else o.seed = static_cast<std::uint32_t>(*v);
    }
    return o;
}
