#pragma once
// ProgramHooks: the program's answers to what each area's message handlers ask of the other
// areas (SessionHooks, LobbyHooks, TableMessageNeeds), and the area objects the program
// holds (the table screen, the registry, the lobby), through which each area answers its own
// hooks; neutral (nothing shown, no seat taken) where a controller does not exist yet. A hook several areas ask for (PostLine, UpdateVCash, ...) has
// one answer here. Tests derive from it to see or script what a message does.
#include "lobby/LobbyHooks.h"
#include "session/SessionHooks.h"
#include "table/TableMessageNeeds.h"

#include <optional>
#include <string>
#include <vector>

class CMessageCtrl;
class CPlayerList;

class ProgramHooks : public SessionHooks, public LobbyHooks, public TableMessageNeeds {
public:
    // -- the local player and the program -----------------------------------------------------
    CSession* Session() override;
    void CreateGameShell() override;
    void SetDisplaySettings(const DisplaySettings& display) override;
    void SetMyLobbyName(const std::string& name) override;

    // -- the chat history and the chat log ---------------------------------------------------
    // The shared controller's history, where these hooks' lines go.
    CMessageCtrl* History();
    void RoomMessage(const std::string& text, const std::string& colour, bool lineBreak, bool bold, bool scroll,
                     int fontSize) override;
    std::string GetLoginStr(const std::string& name) override;
    std::string ArrivalLine(const std::string& name) override;
    std::string DepartureLine(const std::string& name) override;

    // -- instant-message windows -------------------------------
    int IMWindowOf(const std::string& uid) override;

    // -- what a login restores outside the protocol ------------------------------------------
    void ResetSetupDialog(int detail, int shadow, int antiAlias, bool textures) override;
    void UpdateChatColour(int colour) override;
    void UpdateLobbyName(const std::string& name) override;
    void CreateRakeItInDlg(int invitesSent, int type) override;
    void AddPlayer(const std::string& uid) override;
    void ShowProfilePanel(const std::string& uid) override;
    void SetDefaultCue(int cue) override;
    void SetDefaultCloth(int cloth) override;
    void UpdateAllTables() override;
    void ShowGameSearch(bool /*show*/) override {}
    void ShowPractice(bool /*show*/) override {}

    // -- the player list ----------------------------------------------------------------------
    // The shared controller's player list; none before it is made.
    CPlayerList* PlayerList();
    void PlayerListAdd(const std::string& uid, int idx, const std::string& name, int rating, int vcash, int level,
                       const std::string& sex, int tableIdx) override;
    void UpdateImageUrl(const std::string& uid, const std::string& url, const std::string& squareUrl) override;

    // -- panels that show the users' figures -------------------------------------------------
    void UpdateVCash() override;
    void UpdateFriendsStats() override;
    void UpdateRatingByIdx(int friendIdx, int rating) override;

    // -- the table screen ------------------------------------------------------------------------
    void DestroyJoinTableDlg() override;
    void DestroyNoticeDlg() override;
    void DestroyProposeBetDlg() override;
    void LevelInit() override;
    void StopSearch() override;

    // -- bets and the shop ------------------------------------------------------------------------
    void ProposeBet(int table, int amount, int seat) override;
    void UpdateBet(int table, int amount, int seat) override;
    void UpdateStatusInfo(const std::string& text, int size) override;
    void UpdateStatusInfoSub(const std::string& text, int size) override;
    std::string ItemName(Shelf shelf, int item) override;
    int ItemPrice(Shelf shelf, int item) override;
    void SelectItem(Shelf shelf, int item) override;
};
