#include "app/ProgramOutbox.h"

ProgramOutbox& ProgramOutbox::instance() {
    static ProgramOutbox outbox;
    return outbox;
}

void ProgramOutbox::SendServerLoginDetails(const std::string& name, const std::string& password, const std::string& uid,
                                           const std::string& sex, int loginType) {
    if (Outbox* out = Outbox::Current()) out->SendServerLoginDetails(name, password, uid, sex, loginType);
}

void ProgramOutbox::SendServerChangeRoom(int number, const std::string& text) {
    if (Outbox* out = Outbox::Current()) out->SendServerChangeRoom(number, text);
}

void ProgramOutbox::SendServerTextColorChange(int colour) {
    if (Outbox* out = Outbox::Current()) out->SendServerTextColorChange(colour);
}

void ProgramOutbox::SendServerRankDataRequest(const std::string& uid) {
    if (Outbox* out = Outbox::Current()) out->SendServerRankDataRequest(uid);
}

void ProgramOutbox::SendServerTableExit() {
    if (Outbox* out = Outbox::Current()) out->SendServerTableExit();
}

void ProgramOutbox::SendServerTableStand(int seat, int table) {
    if (Outbox* out = Outbox::Current()) out->SendServerTableStand(seat, table);
}

void ProgramOutbox::SendServerTableDetails(int table, bool callShots, int raceTo, int gameType) {
    if (Outbox* out = Outbox::Current()) out->SendServerTableDetails(table, callShots, raceTo, gameType);
}

void ProgramOutbox::SendServerStartPressed(int seat, int table, int pressed) {
    if (Outbox* out = Outbox::Current()) out->SendServerStartPressed(seat, table, pressed);
}

void ProgramOutbox::SendServerConcedePressed(int seat, int table) {
    if (Outbox* out = Outbox::Current()) out->SendServerConcedePressed(seat, table);
}

void ProgramOutbox::SendServerBet(int answer) {
    if (Outbox* out = Outbox::Current()) out->SendServerBet(answer);
}

void ProgramOutbox::SendServerCue(double cueAngle, double power, double tipX, int cueIdx, int selectedBall) {
    if (Outbox* out = Outbox::Current()) out->SendServerCue(cueAngle, power, tipX, cueIdx, selectedBall);
}

void ProgramOutbox::SendServerProposeBet(int amount) {
    if (Outbox* out = Outbox::Current()) out->SendServerProposeBet(amount);
}

void ProgramOutbox::SendServerCancelShot() {
    if (Outbox* out = Outbox::Current()) out->SendServerCancelShot();
}

void ProgramOutbox::SendServerUpdateStats(int gamesRemaining) {
    if (Outbox* out = Outbox::Current()) out->SendServerUpdateStats(gamesRemaining);
}

void ProgramOutbox::SendServerChangeCue(int cue, int price) {
    if (Outbox* out = Outbox::Current()) out->SendServerChangeCue(cue, price);
}

void ProgramOutbox::SendServerTimeUp(int table) {
    if (Outbox* out = Outbox::Current()) out->SendServerTimeUp(table);
}

void ProgramOutbox::SendServerSetup(int settings) {
    if (Outbox* out = Outbox::Current()) out->SendServerSetup(settings);
}

void ProgramOutbox::SendServerChangeCloth(int cloth, int price) {
    if (Outbox* out = Outbox::Current()) out->SendServerChangeCloth(cloth, price);
}

void ProgramOutbox::SendServerPushShot(int table) {
    if (Outbox* out = Outbox::Current()) out->SendServerPushShot(table);
}

void ProgramOutbox::SendServerPlayerTurn(int table, bool turn1P) {
    if (Outbox* out = Outbox::Current()) out->SendServerPlayerTurn(table, turn1P);
}

void ProgramOutbox::SendServerPractice(int table, bool start) {
    if (Outbox* out = Outbox::Current()) out->SendServerPractice(table, start);
}

void ProgramOutbox::SendServerSearchStatus(int status) {
    if (Outbox* out = Outbox::Current()) out->SendServerSearchStatus(status);
}

void ProgramOutbox::SendServerFindGame() {
    if (Outbox* out = Outbox::Current()) out->SendServerFindGame();
}

void ProgramOutbox::SendServerAvatarData(int avatarData) {
    if (Outbox* out = Outbox::Current()) out->SendServerAvatarData(avatarData);
}

void ProgramOutbox::SendServerGameOver(int table, int winnerSeat, int conceded, int runout) {
    if (Outbox* out = Outbox::Current()) out->SendServerGameOver(table, winnerSeat, conceded, runout);
}

void ProgramOutbox::Send(const proto::GameStrikeSend& strike) {
    if (Outbox* out = Outbox::Current()) out->Send(strike);
}

void ProgramOutbox::Send(const proto::RestState& rest) {
    if (Outbox* out = Outbox::Current()) out->Send(rest);
}

void ProgramOutbox::Send(const proto::CueBallPlace& place) {
    if (Outbox* out = Outbox::Current()) out->Send(place);
}

void ProgramOutbox::SendServerFriendsRatingsRequest(const std::vector<std::string>& uids) {
    if (Outbox* out = Outbox::Current()) out->SendServerFriendsRatingsRequest(uids);
}

void ProgramOutbox::SendServerTableJoin(int table, int seat) {
    if (Outbox* out = Outbox::Current()) out->SendServerTableJoin(table, seat);
}

void ProgramOutbox::SendServerTableSit(int seat, int table) {
    if (Outbox* out = Outbox::Current()) out->SendServerTableSit(seat, table);
}

void ProgramOutbox::SendServerAdminCommand(std::int32_t id) {
    if (Outbox* out = Outbox::Current()) out->SendServerAdminCommand(id);
}

void ProgramOutbox::SendServerAdminCommand(std::int32_t id, std::int32_t value) {
    if (Outbox* out = Outbox::Current()) out->SendServerAdminCommand(id, value);
}

void ProgramOutbox::SendServerAdminCommand(std::int32_t id, const std::string& text) {
    if (Outbox* out = Outbox::Current()) out->SendServerAdminCommand(id, text);
}

void ProgramOutbox::Send(const proto::RoomChatSend& line) {
    if (Outbox* out = Outbox::Current()) out->Send(line);
}

void ProgramOutbox::Send(const proto::IMSend& line) {
    if (Outbox* out = Outbox::Current()) out->Send(line);
}
