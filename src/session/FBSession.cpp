#include "session/FBSession.h"

#include "app/Main.h"
#include "base/Settings.h"
#include "comms/CConnectCtrl.h"
#include "kit/Scheduler.h"
#include "kit/Trace.h"
#include "session/Profile.h"
#include "ui/CCommonCtrl.h"

FBSession::FBSession(const std::map<std::string, std::string>& parameters, bool local)
    : parameters_(parameters), local_(local) {
    Login();
}

std::string FBSession::GuestId(std::int64_t nowMs) {
    return std::to_string(static_cast<std::int32_t>(static_cast<std::uint32_t>(nowMs & 0xFFFFFFFF)));
}

void FBSession::FillGuestProfile(Profile& profile, std::int64_t nowMs) {
    profile.fbUID = GuestId(nowMs);
    profile.fbName = "Guest";
    profile.fbPass = Settings::instance().getString("GUEST_PASSWORD");
    profile.fbSex = "male";
    profile.fbImageURL.clear();
}

void FBSession::Login() {
    // A player who chose no identity of his own enters as a guest; the password is never traced.
    if (Main::fbProfileData && Main::fbProfileData->fbUID.empty()) {
        FillGuestProfile(*Main::fbProfileData, kit::Scheduler::instance().wallClockMs());
        KIT_TRACE("FBSession", "Login", "guest identity " + Main::fbProfileData->fbUID);
    }
    const auto common = Main::commonCtrl;
    if (!common || !common->mConnectCtrl) {
        KIT_TRACE("FBSession", "Login", "no connection control; nothing to connect");
        return;
    }
    const Settings& s = Settings::instance();
    if (local_ || s.getBool("LOCAL")) {
        const int port = s.getInt("LOCAL_PORT");
        KIT_TRACE("FBSession", "Login", "local mode: 127.0.0.1:" + std::to_string(port));
        common->mConnectCtrl->ConnectToServer("127.0.0.1", port);
    } else {
        KIT_TRACE("FBSession", "Login", "automatic lobby choice");
        common->mConnectCtrl->AutoConnect();
    }
}
