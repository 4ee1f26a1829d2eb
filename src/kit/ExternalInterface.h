#pragma once
// ExternalInterface: the bridge to a hosting web page, which a desktop program does not have.
//
// The game still calls it (page functions, page callbacks) after checking `available`, or
// even without checking; every call is accepted with any arguments and has no effect, and
// `call` answers with an empty value.
#include <any>
#include <string>

namespace kit {

class ExternalInterface {
public:
    static constexpr bool available = false;

    template <class... Args>
    static std::any call(const std::string& functionName, Args&&... args) {
        (void)functionName;
        ((void)args, ...);
        return {};
    }

    template <class F>
    static void addCallback(const std::string& functionName, F&& callback) {
        (void)functionName;
        (void)callback;
    }
};

} // namespace kit
