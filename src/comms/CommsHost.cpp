/*
 * Answers two connection questions from one program-wide object; the installed context is not
 * owned and must outlive its use here.
 */
#include "comms/CommsHost.h"

#include "comms/CommsContext.h"
#include "comms/ConnectionEvents.h"

CommsHost& CommsHost::standard() {
    static CommsHost host;
    return host;
}

void CommsHost::setStandard(const CommsContext* context) { standard().ctx_ = context; }

bool CommsHost::LocalMode() const { return ctx_ && ctx_->localMode; }

bool CommsHost::MyselfIsAdmin() const { return ctx_ && ctx_->events.MyselfIsAdmin(); }
