#pragma once
// Security: cross-domain permissions of a sandboxed player. A desktop program has no such
// sandbox, so the start-up calls are accepted and change nothing.
#include <string>

namespace kit {

class Security {
public:
    template <class... Domains>
    static void allowDomain(const Domains&... domains) { ((void)domains, ...); }
    template <class... Domains>
    static void allowInsecureDomain(const Domains&... domains) { ((void)domains, ...); }
    static void loadPolicyFile(const std::string& url) { (void)url; }
};

} // namespace kit
