/*
 * Forwards each outgoing message, arguments unchanged, to whichever outbox Program::outbox()
 * returns at that moment. The class keeps no state of its own, so areas can hold on to the single
 * instance while the real target appears, changes or goes away beneath it. Nothing is queued: a
 * message sent while there is no target is dropped, and the caller gets no sign of it. The target
 * must be a different object from this one, since a forwarder that found itself would call itself
 * without end.
 */
#include "app/ProgramOutbox.h"

#include "app/Program.h"

// Built on the first call and kept until the program exits, so a reference taken early stays good.
// The language guarantees a single construction even when first calls come from several threads.
ProgramOutbox& ProgramOutbox::instance() {
    static ProgramOutbox outbox;
    return outbox;
}

void ProgramOutbox::SendServerLoginDetails(const std::string& name, const std::string& password, const std::string& uid,
                                           const std::string& sex, int loginType) {
    // The pointer is fetched once and the same value is tested and used, so the object called is
    // the one that was checked. Fetching afresh for each message lets a replaced outbox take
    // effect from the next send.
    if (Outbox* out = Program::outbox()) out->SendServerLoginDetails(name, password, uid, sex, loginType);
}

void ProgramOutbox::SendServerChangeRoom(int number, const std::string& text) {
    if (Outbox* out = Program::outbox()) out->SendServerChangeRoom(number, text);
}

void ProgramOutbox::SendServerTextColorChange(int colour) {
    if (Outbox* out = Program::outbox()) out->SendServerTextColorChange(colour);
}

void ProgramOutbox::SendServerRankDataRequest(const std::string& uid) {
    if (Outbox* out = Program::outbox()) out->SendServerRankDataRequest(uid);
}

void ProgramOutbox::SendServerTableExit() {
    if (Outbox* out = Program::outbox()) out->SendServerTableExit();
}

// Seat comes before table here and in the start, concede and sit messages, but SendServerTableJoin
// takes the table first. Both are plain ints, so a swapped pair compiles without complaint.
void ProgramOutbox::SendServerTableStand(int seat, int table) {
    if (Outbox* out = Program::outbox()) out->SendServerTableStand(seat, table);
}

void ProgramOutbox::SendServerTableDetails(int table, bool callShots, int raceTo, int gameType) {
    if (Outbox* out = Program::outbox()) out->SendServerTableDetails(table, callShots, raceTo, gameType);
}

void ProgramOutbox::SendServerStartPressed(int seat, int table, int pressed) {
    if (Outbox* out = Program::outbox()) out->SendServerStartPressed(seat, table, pressed);
}

void ProgramOutbox::SendServerConcedePressed(int seat, int table) {
    if (Outbox* out = Program::outbox()) out->SendServerConcedePressed(seat, table);
}

void ProgramOutbox::SendServerBet(int answer) {
    if (Outbox* out = Program::outbox()) out->SendServerBet(answer);
}

void ProgramOutbox::SendServerCue(double cueAngle, double power, double tipX, int cueIdx, int selectedBall) {
    if (Outbox* out = Program::outbox()) out->SendServerCue(cueAngle, power, tipX, cueIdx, selectedBall);
}

void ProgramOutbox::SendServerProposeBet(int amount) {
    if (Outbox* out = Program::outbox()) out->SendServerProposeBet(amount);
}

void ProgramOutbox::SendServerCancelShot() {
    if (Outbox* out = Program::outbox()) out->SendServerCancelShot();
}

void ProgramOutbox::SendServerUpdateStats(int gamesRemaining) {
    if (Outbox* out = Program::outbox()) out->SendServerUpdateStats(gamesRemaining);
}

void ProgramOutbox::SendServerChangeCue(int cue, int price) {
    if (Outbox* out = Program::outbox()) out->SendServerChangeCue(cue, price);
}

void ProgramOutbox::SendServerTimeUp(int table) {
    if (Outbox* out = Program::outbox()) out->SendServerTimeUp(table);
}

void ProgramOutbox::SendServerSetup(int settings) {
    if (Outbox* out = Program::outbox()) out->SendServerSetup(settings);
}

void ProgramOutbox::SendServerChangeCloth(int cloth, int price) {
    if (Outbox* out = Program::outbox()) out->SendServerChangeCloth(cloth, price);
}

void ProgramOutbox::SendServerPushShot(int table) {
    if (Outbox* out = Program::outbox()) out->SendServerPushShot(table);
}

void ProgramOutbox::SendServerPlayerTurn(int table, bool turn1P) {
    if (Outbox* out = Program::outbox()) out->SendServerPlayerTurn(table, turn1P);
}

void ProgramOutbox::SendServerPractice(int table, bool start) {
    if (Outbox* out = Program::outbox()) out->SendServerPractice(table, start);
}

void ProgramOutbox::SendServerSearchStatus(int status) {
    if (Outbox* out = Program::outbox()) out->SendServerSearchStatus(status);
}

void ProgramOutbox::SendServerFindGame() {
    if (Outbox* out = Program::outbox()) out->SendServerFindGame();
}

void ProgramOutbox::SendServerAvatarData(int avatarData) {
    if (Outbox* out = Program::outbox()) out->SendServerAvatarData(avatarData);
}

// Four ints in a row: the compiler cannot catch a wrong order, so check callers against the
// parameter names when changing this.
void ProgramOutbox::SendServerGameOver(int table, int winnerSeat, int conceded, int runout) {
    if (Outbox* out = Program::outbox()) out->SendServerGameOver(table, winnerSeat, conceded, runout);
}

// The Send overloads are told apart only by the message struct. A new message type needs its own
// override here, or it will not reach the outbox in force.
void ProgramOutbox::Send(const proto::GameStrikeSend& strike) {
    if (Outbox* out = Program::outbox()) out->Send(strike);
}

void ProgramOutbox::Send(const proto::RestState& rest) {
    if (Outbox* out = Program::outbox()) out->Send(rest);
}

void ProgramOutbox::Send(const proto::CueBallPlace& place) {
    if (Outbox* out = Program::outbox()) out->Send(place);
}

void ProgramOutbox::SendServerFriendsRatingsRequest(const std::vector<std::string>& uids) {
    if (Outbox* out = Program::outbox()) out->SendServerFriendsRatingsRequest(uids);
}

// Table first, then seat: the reverse of SendServerTableSit just below.
void ProgramOutbox::SendServerTableJoin(int table, int seat) {
    if (Outbox* out = Program::outbox()) out->SendServerTableJoin(table, seat);
}

void ProgramOutbox::SendServerTableSit(int seat, int table) {
    if (Outbox* out = Program::outbox()) out->SendServerTableSit(seat, table);
}

void ProgramOutbox::SendServerAdminCommand(std::int32_t id) {
    if (Outbox* out = Program::outbox()) out->SendServerAdminCommand(id);
}

// The type of the second argument picks the overload here and again in the forwarded call. A
// literal 0, for example, goes out as a number, because an exact int match beats a conversion to
// string.
void ProgramOutbox::SendServerAdminCommand(std::int32_t id, std::int32_t value) {
    if (Outbox* out = Program::outbox()) out->SendServerAdminCommand(id, value);
}

void ProgramOutbox::SendServerAdminCommand(std::int32_t id, const std::string& text) {
    if (Outbox* out = Program::outbox()) out->SendServerAdminCommand(id, text);
}

void ProgramOutbox::Send(const proto::RoomChatSend& line) {
    if (Outbox* out = Program::outbox()) out->Send(line);
}

void ProgramOutbox::Send(const proto::IMSend& line) {
    if (Outbox* out = Program::outbox()) out->Send(line);
}
