#pragma once
// Context3DRenderMode: the render modes a context may be requested with, and the parser the
// game runs over driver texts. Exact match: "auto" → AUTO, "software" → SOFTWARE, anything
// else → none.
#include <optional>
#include <string_view>

namespace kit {

class Context3DRenderMode {
public:
    enum Value { AUTO, SOFTWARE };
    static std::optional<Value> fromString(std::string_view text) {
        if (text == "auto") return AUTO;
        if (text == "software") return SOFTWARE;
        return std::nullopt;
    }
    static const char* toString(Value v) { return v == SOFTWARE ? "software" : "auto"; }
};

} // namespace kit
