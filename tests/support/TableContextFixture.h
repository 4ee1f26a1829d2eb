#pragma once
// The table screen's context for a test that builds a table-screen object alone: the one the
// program makes (its Areas), made here when the test has not started the program. It refers
// to the program's own geometry, display options, players and controllers, so the statics a
// test sets are what the object reads.
#include "app/Areas.h"
#include "ProgramAreas.h"
#include "table/TableContext.h"

inline TableContext& programTableContext() { return *programAreas().table; }

#include "app/AppCommsHost.h"
#include "app/CCommonCtrl.h"
#include "app/Program.h"
#include "comms/Profile.h"
#include "comms/Shell.h"
#include "ShellFixture.h"

#include <memory>
#include <string>

// A fresh program as after a login, without a window: the local player's profile (uid, and
// name when given), the shared controller and the client's protocol object on the program's
// own contexts. The table registry and the users are the test's to make.
inline void startLoggedInProgram(const std::string& uid, const std::string& name = "") {
    ShellFixture::resetProgramState();
    auto profile = std::make_shared<Profile>();
    profile->fbUID = uid;
    if (!name.empty()) profile->fbName = name;
    programTableContext().me = profile;
    Program::commonCtrl = std::make_shared<CCommonCtrl>(programAreas());
    programAreas().comms->sharedCtrl = Program::commonCtrl.get();
    programTableContext().shell = std::make_shared<Shell>();
    programTableContext().shell->setContext(&programAreas().comms->context);
}
