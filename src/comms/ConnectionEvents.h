#pragma once
// ConnectionEvents: what the connection and the room's records tell the program above the
// protocol. The protocol lies below every screen, so it names none: it says what happened (a
// connection made or lost, a login taken or refused, a lobby left or chosen, a change at the
// local player's table) and the object that owns the screens decides what they show. The
// few questions here are the ones only that object can answer.
//
// Every event has a neutral answer (nothing shown, nothing asked), so the protocol runs on
// its own in tests.
#include <string>

class ConnectionEvents {
public:
    virtual ~ConnectionEvents() = default;

    // The answer of a protocol object that was handed none.
    static ConnectionEvents& none();

    // -- questions -----------------------------------------------------------------------------
    // The login road the player took, sent with the login.
    virtual int LoginType() { return 0; }
    // The local player is on the administrators' list (the gateway then offers locked lobbies).
    virtual bool MyselfIsAdmin() { return false; }
    // Whether that user hosts that table.
    virtual bool HostsTable(int /*table*/, const std::string& /*uid*/) { return false; }

    // -- the connection ----------------------------------------------------------------------------
    // A step of the way to a lobby, in words for the player.
    virtual void Connecting(const std::string& /*status*/) {}
    // The transport is connected (the login has just left).
    virtual void Connected() {}
    // The connection asked for could not be made (nothing listened there, or not yet).
    virtual void ConnectFailed() {}
    // The server closed the connection; hadSession: a login had been taken on it.
    virtual void Lost(bool /*hadSession*/) {}
    // The server answered the login: taken, or refused (its reason is in the chat).
    virtual void LoginAnswered(bool /*accepted*/) {}
    // There is no lobby to go to: the player chooses one.
    virtual void NoLobby() {}
    // The server would not have the player (a full or locked lobby): he is shown why, where he
    // can read it at once, until his next attempt.
    virtual void LoginRefused(const std::string& /*reason*/) {}
    // The lobby logged in to is left for another: the local player's table and the lobby's
    // lists go.
    virtual void LeavingLobby() {}
    // Every table record starts again (the server re-sends them after a login).
    virtual void TablesReset() {}
    // The connection to the lobby on that port is under way.
    virtual void LobbyChosen(int /*port*/) {}

    // -- the local player's table, for the room's records ----------------------------------------
    // A player at the local player's table changed cue.
    virtual void PlayersCueChanged() {}
    // The host of the local player's table changed cloth.
    virtual void TableClothChanged(int /*cloth*/) {}
    // The local player's level or its progress changed.
    virtual void LevelChanged() {}
    // A result worth sharing on the social network, where the page can take one.
    virtual void OfferShare(const std::string& /*picture*/, const std::string& /*title*/,
                            const std::string& /*caption*/, const std::string& /*description*/) {}
};
