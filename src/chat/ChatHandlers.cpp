// The room's chat and the instant messages, into the chat history.
#include "chat/ChatHandlers.h"

#include "chat/CMessageCtrl.h"
#include "chat/ChatHooks.h"
#include "comms/MessageContext.h"
#include "proto/RoomMessages.h"

namespace {

void ReceiveMsgRoom(const MessageContext&, ChatHooks& hooks, MyByteArray& msg) {
    const proto::RoomChat m = proto::RoomChat::Read(msg);
    if (CMessageCtrl* history = hooks.History()) history->MessageRoom(m.channel, m.uid, m.text, m.colour);
}

void ReceiveMsgIM(const MessageContext&, ChatHooks& hooks, MyByteArray& msg) {
    const proto::IM m = proto::IM::Read(msg);
    if (CMessageCtrl* history = hooks.History()) history->MessageIM(m.to, m.from, m.text, m.colour);
}

} // namespace

void RegisterChatHandlers(const MessageContext& context, ChatHooks& hooks) {
    context.On(proto::mSG_MSGROOM_RECEIVE, hooks, ReceiveMsgRoom);
    context.On(proto::mSG_MSGIM_RECEIVE, hooks, ReceiveMsgIM);
}
