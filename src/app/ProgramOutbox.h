#pragma once
// ProgramOutbox: the program's outbox as one lasting object, for the areas' contexts: each
// message goes to the outbox in force when it is sent (the protocol object, or a test's
// stand-in), and is lost without a word while there is none, as before start-up.
#include "comms/Outbox.h"

class ProgramOutbox final : public Outbox {
public:
    // The one the program's areas are handed.
    static ProgramOutbox& instance();

    void SendServerLoginDetails(const std::string& name, const std::string& password, const std::string& uid,
                                const std::string& sex, int loginType) override;
    void SendServerChangeRoom(int number, const std::string& text) override;
    void SendServerTextColorChange(int colour) override;
    void SendServerRankDataRequest(const std::string& uid) override;
    void SendServerTableExit() override;
    void SendServerTableStand(int seat, int table) override;
    void SendServerTableDetails(int table, bool callShots, int raceTo, int gameType) override;
    void SendServerStartPressed(int seat, int table, int pressed) override;
    void SendServerConcedePressed(int seat, int table) override;
    void SendServerBet(int answer) override;
    void SendServerCue(double cueAngle, double power, double tipX, int cueIdx, int selectedBall) override;
    void SendServerProposeBet(int amount) override;
    void SendServerCancelShot() override;
    void SendServerUpdateStats(int gamesRemaining) override;
    void SendServerChangeCue(int cue, int price) override;
    void SendServerTimeUp(int table) override;
    void SendServerSetup(int settings) override;
    void SendServerChangeCloth(int cloth, int price) override;
    void SendServerPushShot(int table) override;
    void SendServerPlayerTurn(int table, bool turn1P) override;
    void SendServerPractice(int table, bool start) override;
    void SendServerSearchStatus(int status) override;
    void SendServerFindGame() override;
    void SendServerAvatarData(int avatarData) override;
    void SendServerGameOver(int table, int winnerSeat, int conceded, int runout) override;
    void Send(const proto::GameStrikeSend& strike) override;
    void Send(const proto::RestState& rest) override;
    void Send(const proto::CueBallPlace& place) override;
    void SendServerFriendsRatingsRequest(const std::vector<std::string>& uids) override;
    void SendServerTableJoin(int table, int seat) override;
    void SendServerTableSit(int seat, int table) override;
    void SendServerAdminCommand(std::int32_t id) override;
    void SendServerAdminCommand(std::int32_t id, std::int32_t value) override;
    void SendServerAdminCommand(std::int32_t id, const std::string& text) override;
    void Send(const proto::RoomChatSend& line) override;
    void Send(const proto::IMSend& line) override;
};
