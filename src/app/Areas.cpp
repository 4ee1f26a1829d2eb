#include "app/Areas.h"

#include "app/Main.h"
// -- session and chat
#include "app/ChatWiring.h"
#include "app/SessionWiring.h"

Areas::Areas()
    // -- session and chat
    : sessionWiring_(std::make_unique<SessionWiring>()), chatWiring_(std::make_unique<ChatWiring>()) {}

Areas::~Areas() = default;

// -- session and chat ------------------------------------------------------------------------------

Areas& Areas::Program() {
    if (!Main::areas) Main::areas = std::make_unique<Areas>();
    return *Main::areas;
}

SessionContext& Areas::session() { return sessionWiring_->context; }

ChatContext& Areas::chat() { return chatWiring_->context; }
