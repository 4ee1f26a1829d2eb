/*
 * Current() asks the installed source on each call and gives null while none is set.
 */
#include "comms/Outbox.h"

namespace {

std::function<Outbox*()>& source() {
    static std::function<Outbox*()> installed;
    return installed;
}

} // namespace

Outbox* Outbox::Current() { return source() ? source()() : nullptr; }

void Outbox::SetSource(std::function<Outbox*()> s) { source() = std::move(s); }
