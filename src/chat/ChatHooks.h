#pragma once
// ChatHooks: what the chat's handlers ask of the rest of the program. app implements it
// (ProgramHooks).
class CMessageCtrl;

class ChatHooks {
public:
    virtual ~ChatHooks() = default;

    // The chat history the room's lines and the instant messages go into; none before the
    // shared controller made it.
    virtual CMessageCtrl* History() = 0;
};
