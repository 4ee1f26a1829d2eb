// The room's chat and the instant messages, and the protocol's own lines, into the chat history
// and the conversation windows.
#include "chat/ChatHandlers.h"

#include "chat/CIMCtrl.h"
#include "chat/CIMObj.h"
#include "chat/CMessageCtrl.h"
#include "chat/ChatContext.h"
#include "comms/MessageContext.h"
#include "proto/RoomMessages.h"

namespace {

void ReceiveMsgRoom(const MessageContext&, ChatContext& chat, MyByteArray& msg) {
    // The message is decoded before the history is looked up, so its fields are read from msg even
    // when there is nowhere to show them.
    const proto::RoomChat m = proto::RoomChat::Read(msg);
    if (CMessageCtrl* history = chat.objects.history) history->MessageRoom(m.channel, m.uid, m.text, m.colour);
}

void ReceiveMsgIM(const MessageContext&, ChatContext& chat, MyByteArray& msg) {
    const proto::IM m = proto::IM::Read(msg);
    // MessageIM takes the recipient first, then the sender.
    if (CMessageCtrl* history = chat.objects.history) history->MessageIM(m.to, m.from, m.text, m.colour);
}

} // namespace

void RegisterChatHandlers(const MessageContext& context, ChatContext& chat) {
    // The handlers receive chat itself and look up the history when a message arrives, so
    // registration may come before the history is made.
    context.On(proto::mSG_MSGROOM_RECEIVE, chat, ReceiveMsgRoom);
    context.On(proto::mSG_MSGIM_RECEIVE, chat, ReceiveMsgIM);
}

// ---- the protocol's own lines ----------------------------------------------------------------

void ChatLogLines::Message(const std::string& text, const std::string& colour, bool lineBreak, bool bold, bool scroll,
                           int fontSize) {
    if (CMessageCtrl* history = chat_.objects.history) history->Message(text, colour, lineBreak, bold, scroll, fontSize);
}

void ChatLogLines::PostConsole(const std::string& text, const std::string& colour) {
    // The flag is read for each line, so switching the console on affects later lines only;
    // earlier ones were dropped, not stored.
    if (chat_.console) Post(text, colour);
}

void ChatLogLines::PostToConversation(int slot, const std::string& text, const std::string& colour) {
    if (CIMCtrl* im = chat_.objects.conversations) im->Message(slot, text, colour);
}

void ChatLogLines::PostToConversations(const std::string& text, const std::string& colour) {
    CIMCtrl* im = chat_.objects.conversations;
    if (!im) return;
    // Slots can be empty and are skipped. The window's own idx names the target, so the line does
    // not rely on the window's position in imObj.
    for (const auto& window : im->imObj)
        if (window) im->Message(window->idx, text, colour);
}
