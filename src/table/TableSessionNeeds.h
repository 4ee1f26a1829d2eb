#pragma once
// TableSessionNeeds: what the table screen asks of the session. app registers the answer; the
// table screen reaches it through its TableContext (`session`).
#include "base/Hook.h"

struct TableSessionNeeds {
    // The session runs in the administrator's mode.
    Hook<bool()> inAdminMode;
};
