#pragma once
// ConnectionFixture: the program about to connect. startProgram() gives it the local player
// (uid "1001"), a shared controller with its connection control and the protocol object, and
// runs every connection that control makes over an in-memory link (the latest in `link`).
// A test sets its settings and clocks before startProgram(); the program, the settings and
// the scheduler are reset after each test.
#include "support/MemoryLink.h"
#include "ProgramAreas.h"

#include "app/AppCommsHost.h"
#include "app/Main.h"
#include "app/Program.h"
#include "base/Settings.h"
#include "chat/CMessageCtrl.h"
#include "comms/CConnectCtrl.h"
#include "comms/MySocket.h"
#include "comms/Shell.h"
#include "kit/Scheduler.h"
#include "comms/Profile.h"
#include "app/CCommonCtrl.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class ConnectionFixture : public ::testing::Test {
protected:
    void SetUp() override {
        kit::Scheduler::instance().reset();
        Settings::resetForTest();
    }
    void startProgram() {
        Main::ResetStatics();
        profile = std::make_shared<Profile>();
        profile->fbUID = "1001";
        Program::fbProfileData = profile;
        Program::commonCtrl = std::make_shared<CCommonCtrl>(programAreas());
        programAreas().comms->sharedCtrl = Program::commonCtrl.get();
        Program::clientShell = std::make_shared<Shell>();
        Program::clientShell->setContext(&programAreas().comms->context);
        // As the program's start-up wires it: the connection control hands it to the transport.
        Program::commonCtrl->mConnectCtrl->setShell(Program::clientShell);
        CConnectCtrl::socketFactory = [this](const std::string& host, int port) {
            link = std::make_shared<MemoryLink>();
            return MySocket::create(link, host, port);
        };
    }
    void TearDown() override {
        CConnectCtrl::socketFactory = {};
        Main::ResetStatics();
        Settings::resetForTest();
        kit::Scheduler::instance().releaseDeferred();
        kit::Scheduler::instance().reset();
    }

    // The chat history's texts, oldest first.
    std::vector<std::string> chat() const {
        std::vector<std::string> out;
        for (const auto& l : Program::commonCtrl->messageCtrl->lines()) out.push_back(l.text);
        return out;
    }

    std::shared_ptr<Profile> profile;
    std::shared_ptr<MemoryLink> link;
};
