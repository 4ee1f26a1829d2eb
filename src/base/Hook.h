#pragma once
// Hook: a callback that an area above hands to an area below it. The area below names its
// moment or its question and calls the hook; the owner registers its answer under names of
// its own, so the area below never names code of the floor above. A hook nobody registered
// does nothing and answers a value-initialised result (false, 0, none), as an area that is
// not there (yet) answers "nothing".
#include <functional>
#include <type_traits>
#include <utility>

template <typename Signature>
class Hook;

template <typename R, typename... Args>
class Hook<R(Args...)> {
public:
    Hook() = default;
    template <typename F, typename = std::enable_if_t<std::is_invocable_r_v<R, F&, Args...>>>
    Hook(F answer) : answer_(std::move(answer)) {}

    explicit operator bool() const { return static_cast<bool>(answer_); }

    R operator()(Args... args) const {
        if (!answer_) {
            if constexpr (std::is_void_v<R>)
                return;
            else
                return R{};
        }
        return answer_(std::forward<Args>(args)...);
    }

private:
    std::function<R(Args...)> answer_;
};
