#pragma once
// ProgramCommsFixture: the protocol with the program's own wiring behind it. Main holds the
// local player's profile (uid "1001", name "Ann"), a shared controller with its chat history,
// the protocol object the areas send through (Program::clientShell, handed to the connection
// control as start-up does) and the transport (Program::clientSocket); the
// recording host asks the application's host for everything it does not script or record.
#include "support/CommsFixture.h"
#include "ProgramAreas.h"

#include "app/AppCommsHost.h"
#include "app/Main.h"
#include "app/Program.h"
#include "chat/CMessageCtrl.h"
#include "comms/CConnectCtrl.h"
#include "comms/Profile.h"
#include "app/CCommonCtrl.h"
#include "kit/Scheduler.h"

#include <memory>
#include <string>
#include <vector>

namespace commstest {

class ProgramCommsFixture : public CommsFixture {
protected:
    void setUpProgram() override {
        Main::ResetStatics();
        // The areas send through the protocol object the test records.
        shell = std::make_shared<RecordingShell>();
        Main::areas.reset();  // the old ones first, as the program ends its areas before new ones
        Main::areas = std::make_unique<Areas>(shell);
        auto profile = std::make_shared<Profile>();
        profile->fbName = "Ann";
        profile->fbPass = "pw-secret";
        profile->fbUID = "1001";
        profile->fbSex = "female";
        Program::fbProfileData = profile;
        Program::commonCtrl = std::make_shared<CCommonCtrl>(programAreas());
        // As the program's start-up hands it: the connection's screen events reach it.
        programAreas().comms->sharedCtrl = Program::commonCtrl.get();
        host.program = programAreas().comms.get();
        host.linesBehind = &programAreas().comms->lines;
        host.programValues.emplace(CommsContext{Program::local, Program::fbProfileData, Program::CLIENT_VERSION,
                                                Program::clientSocket, Program::bLocal, host, host});
    }
    // As the program's start-up wires it: the connection control hands it to the transport.
    void programHoldsShell() override {
        Program::clientShell = shell;
        Program::commonCtrl->mConnectCtrl->setShell(shell);
    }
    void tearDownProgram() override {
        Main::ResetStatics();
        // That protocol object answers to this test's host: later tests get the program's own.
        kit::Scheduler::instance().releaseDeferred();
        Main::areas.reset();
        Main::areas = std::make_unique<Areas>();
    }
    std::vector<std::string> chatLines() const override {
        std::vector<std::string> out;
        if (Program::commonCtrl && Program::commonCtrl->messageCtrl)
            for (const auto& l : Program::commonCtrl->messageCtrl->lines()) out.push_back(l.text + "|" + l.colour);
        return out;
    }
};

} // namespace commstest
