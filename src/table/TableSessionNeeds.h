#pragma once
// TableSessionNeeds: what the table screen asks of the session. app implements it; the table
// screen reaches it through its TableContext (`session`).
class TableSessionNeeds {
public:
    virtual ~TableSessionNeeds() = default;

    // The session runs in the administrator's mode.
    virtual bool AdminMode() const = 0;
};
