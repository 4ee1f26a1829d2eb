// The room's chat and the instant messages, into the chat history.
#include "chat/ChatHandlers.h"

#include "app/MessageHandlers.h"
#include "chat/CMessageCtrl.h"
#include "proto/RoomMessages.h"

using namespace messages;

namespace {

void ReceiveMsgRoom(const MessageContext& c, MyByteArray& msg) {
    const proto::RoomChat m = proto::RoomChat::Read(msg);
    if (CMessageCtrl* history = c.History()) history->MessageRoom(m.channel, m.uid, m.text, m.colour);
}

void ReceiveMsgIM(const MessageContext& c, MyByteArray& msg) {
    const proto::IM m = proto::IM::Read(msg);
    if (CMessageCtrl* history = c.History()) history->MessageIM(m.to, m.from, m.text, m.colour);
}

} // namespace

void RegisterChatHandlers(const MessageContext& context) {
    context.On(proto::mSG_MSGROOM_RECEIVE, ReceiveMsgRoom);
    context.On(proto::mSG_MSGIM_RECEIVE, ReceiveMsgIM);
}
