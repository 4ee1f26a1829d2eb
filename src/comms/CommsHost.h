#pragma once
// CommsHost: the two answers about the connection that the lobby's gateway window and news
// panel still read through the program-wide entry (standard()); the protocol objects are
// handed their CommsContext instead. Both answers read the context the application installs
// at start-up; with none, local mode is off and nobody is an administrator.
struct CommsContext;

class CommsHost {
public:
    static CommsHost& standard();
    // Null puts the neutral answers back.
    static void setStandard(const CommsContext* context);

    // The program runs against this machine's web server.
    bool LocalMode() const;
    // The local player is on the administrators' list (the gateway then offers locked lobbies).
    bool MyselfIsAdmin() const;

private:
    const CommsContext* ctx_ = nullptr;
};
