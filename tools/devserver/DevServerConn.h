#pragma once
// The development server's records of a connection and its user, shared by the files the
// server's message handling is split into.
#include "DevServer.h"
#include "proto/FrameCodec.h"
#include "proto/RoomMessages.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Textures, smoothing, detail 3, shadow mode 2: what a new player's tables look like.
inline constexpr std::int32_t kDefaultDisplaySettings = 1 | 2 | (3 << 2) | (2 << 9);

struct DevServer::User : proto::UserRecord {
    User() {
        idx = 0;
        sex = "male";
        rating = highestRating = 1200;
        level = 1;
        // The first cue and the first cloth are always owned.
        inventory = 0x10001;
        avatarData = 1;
    }
    std::int32_t colour = 0, displaySettings = kDefaultDisplaySettings;
    // The rack (Table::rackSerial) this watcher came to while it was in progress, whose
    // positions the table's host may send him once; -1: none is owed.
    std::int64_t newcomerOfRack = -1;
};

struct DevServer::Conn {
    int id = 0;
    std::unique_ptr<proto::FrameReader> reader;
    std::optional<User> user;
    // Logged in with the administrator password and an administrator's uid.
    bool admin = false;
    // The user index of a type-3 login waiting for its token, or -1.
    int pendingMember = -1;
    std::string address;
    // Whole messages not handled yet: those behind a strike past the turn's budget.
    std::deque<std::vector<std::uint8_t>> queued;
    int strikesThisTurn = 0;
    // Wrong administrator passwords on this connection.
    int adminFailures = 0;
    // An administrator login waiting for the failure budget of a later second.
    std::optional<proto::LoginDetails> heldLogin;
    // A guest's key went out in the login's answer and nothing has come from this connection
    // since: the key it was made with still takes it over (GuestBook::KeyReceived).
    bool keyUnread = false;
    // The table a quick match seated this connection at, until it searches again: a find-game
    // request its client sent before it heard of the pairing crosses it, honestly.
    int pairedAt = -1;
};
