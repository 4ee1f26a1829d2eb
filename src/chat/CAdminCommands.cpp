// CAdminCommands: the command table, the checks and the sending.
#include "chat/CAdminCommands.h"

#include "base/NumberText.h"
#include "base/Settings.h"
#include "chat/CMessageCtrl.h"
#include "chat/ChatContext.h"
#include "comms/Outbox.h"
#include "comms/Profile.h"
#include "proto/MessageIds.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

// ---- the command table -------------------------------------------------------------------

namespace {

// The number of words a line must have, the command itself included.
enum class Words { One, Two, TwoOrMore };
enum class Argument {
    None,        // a fixed success line, a message without fields
    TableNumber, // the second word as a leading integer; the message carries it minus 1
    Tail,        // the text from a fixed character on, as typed
    FileName,    // the second word as typed, a bare file name only
};

// One row of the table. The name must be in lower case, because it is compared with a lowered copy
// of the typed line.
struct AdminCommand {
    const char* name;
    Words words;
    Argument argument;
    // An index into the typed line, not a word number: 5 for "/ban" skips the name and one space,
    // while 3 for "/bc" keeps the space in the argument.
    std::size_t tailFrom;  // for Tail
    const char* success;   // the whole line, or the part before the argument
    std::int32_t id;
    const char* usage;
};

// Built on the first call and shared afterwards. The array size has to match the rows: a spare
// element would hold a null name, which the search would then compare with a string.
const std::array<AdminCommand, 13>& adminCommands() {
    static const std::array<AdminCommand, 13> commands = {{
        {"/cleartable", Words::Two, Argument::TableNumber, 0, "Clearing table: ", proto::mSG_CLEAR_TABLE,
         "usage: /cleartable [table number]"},
        {"/bc", Words::TwoOrMore, Argument::Tail, 3, "broadcast: ", proto::mSG_BROADCAST, "usage: /bc [message]"},
        {"/ban", Words::TwoOrMore, Argument::Tail, 5, "ban: ", proto::mSG_BAN, "usage: /ban [username or fbuid]"},
        {"/unban", Words::TwoOrMore, Argument::Tail, 7, "unban: ", proto::mSG_UNBAN,
         "usage: /unban [username or fbuid]"},
        {"/kick", Words::TwoOrMore, Argument::Tail, 6, "kick: ", proto::mSG_KICK, "usage: /kick [username]"},
        {"/logson", Words::One, Argument::None, 0, "logs enabled", proto::mSG_LOGS_ON,
         "usage: /logson (enabled error logs)"},
        {"/logsoff", Words::One, Argument::None, 0, "logs disabled", proto::mSG_LOGS_OFF,
         "usage: /logsoff (disables error logs)"},
        {"/messagelog", Words::TwoOrMore, Argument::FileName, 0, "messagelog: ", proto::mSG_MESSAGE_LOG,
         "usage: /messagelog [filename.xml]"},
        {"/performance", Words::TwoOrMore, Argument::FileName, 0, "performance: ", proto::mSG_PERFORMANCE,
         "usage: /performance [filename.xml]"},
        {"/lock", Words::One, Argument::None, 0, "lobby locked (only Admins can login)", proto::mSG_LOCK,
         "usage: /lock (locks lobby so only admins can login)"},
        {"/unlock", Words::One, Argument::None, 0, "lobby unlocked (anyone can login)", proto::mSG_UNLOCK,
         "usage: /unlock (unlocks lobby so anyone can login)"},
        {"/rankson", Words::One, Argument::None, 0, "rankings shown after each game", proto::mSG_RANK_ENDGAME_ON,
         "usage: /rankson (shows rankings after every game)"},
        {"/ranksoff", Words::One, Argument::None, 0, "rankings not shown after games", proto::mSG_RANK_ENDGAME_OFF,
         "usage: /ranksoff (doesn't show rankings after games)"},
    }};
    return commands;
}

// Split at every single space; empty words count.
std::vector<std::string> splitAtSpaces(const std::string& text) {
    std::vector<std::string> words;
    std::size_t from = 0;
    while (true) {
        const std::size_t at = text.find(' ', from);
        words.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        // The last word is pushed before this return, so the result holds at least one word, even
        // for an empty text, and callers may read words[0] unchecked.
        if (at == std::string::npos) return words;
        from = at + 1;
    }
}

// Empty words count too: "/lock " with a trailing space splits into two words, so it does not fit
// One and gets the usage line.
bool wordCountFits(Words words, std::size_t n) {
    switch (words) {
    case Words::One: return n == 1;
    case Words::Two: return n == 2;
    case Words::TwoOrMore: return n >= 2;
    }
    return false;
}

// The server writes this name into its own storage, so it may name nothing but a file:
// letters, digits, ".", "_" and "-", and neither "." nor "..".
bool isBareFileName(const std::string& name) {
    // The empty name needs its own test, since all_of is true for an empty range; "/messagelog "
    // with nothing after the space leads here.
    if (name.empty() || name == "." || name == "..") return false;
    // Plain ranges do not depend on the locale and are defined for negative char values, unlike
    // std::isalnum.
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
               c == '-';
    });
}

} // namespace

// Compares as text, so only the plain decimal form of an id matches: "7" does, "07" and the empty
// uid do not. The list is read anew at each call.
bool CAdminCommands::IsAdmin(const std::string& uid) {
    for (std::int32_t id : Settings::instance().getIntList("ADMIN_IDS"))
        if (uid == std::to_string(id)) return true;
    return false;
}

bool CAdminCommands::ProcessServerMessage(ChatContext& context, const std::string& text, Outbox& out) {
    // Without a local player the uid stays empty and matches no id, so a known command is refused
    // but still not sent as chat.
    const std::string uid = context.me ? context.me->fbUID : std::string();
    return ProcessServerMessage(text, uid, out, [&context](const std::string& line, const std::string& colour) {
        // Without a history the line is dropped, but the command itself still goes out.
        if (CMessageCtrl* history = context.objects.history) history->Message(line, colour);
    });
}

// Recognises the command first, then checks the sender, then the word count. So an unknown "/word"
// remains chat for everybody, and only administrators get to see a usage line.
bool CAdminCommands::ProcessServerMessage(const std::string& text, const std::string& myUid, Outbox& out,
                                          const PostLine& post) {
    if (text.empty() || text[0] != '/') return false;
    // The lowered copy serves only to find the command and count the words. Arguments are taken
    // from the text as typed, so "/BAN Bob" runs /ban with "Bob".
    std::string lowered = text;
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    const std::vector<std::string> words = splitAtSpaces(lowered);
    const auto& commands = adminCommands();
    // The whole first word must match: "/banner" is not taken for "/ban" and goes back to the
    // caller as chat.
    const auto command = std::find_if(commands.begin(), commands.end(),
                                      [&](const AdminCommand& c) { return words[0] == c.name; });
    if (command == commands.end()) return false;

    if (!IsAdmin(myUid)) {
        post("You are not authorized to use this command", "994400");
        return true;
    }
    if (!wordCountFits(command->words, words.size())) {
        post(command->usage, "994455");
        return true;
    }

    switch (command->argument) {
    case Argument::None:
        // The success line is posted before the message is sent and does not wait for an answer,
        // so it confirms the request and not its outcome.
        post(command->success, "994400");
        out.SendServerAdminCommand(command->id);
        break;
    case Argument::TableNumber: {
        // Index 1 exists because the word count was checked above. For "/cleartable 5" the history
        // shows 5 and the message carries 4.
        const std::int32_t n = NumberText::parseLeadingInt(splitAtSpaces(text)[1]).value_or(0);
        post(command->success + std::to_string(n), "994400");
        // The server counts tables from 0; n − 1 wraps like the peer's 32-bit arithmetic.
        out.SendServerAdminCommand(command->id, static_cast<std::int32_t>(static_cast<std::uint32_t>(n) - 1u));
        break;
    }
    case Argument::Tail: {
        // Everything from tailFrom on is one argument, inner spaces included: "/kick Big Joe"
        // yields "Big Joe".
        const std::string argument = text.size() > command->tailFrom ? text.substr(command->tailFrom) : "";
        post(command->success + argument, "994400");
        out.SendServerAdminCommand(command->id, argument);
        break;
    }
    case Argument::FileName: {
        // Only the second word is used; any words after it pass the count check but are not sent.
        const std::string argument = splitAtSpaces(text)[1];
        // Checked before anything is posted or sent, so "/messagelog logs/a.xml" gets just the
        // usage line because of its slash.
        if (!isBareFileName(argument)) {
            post(command->usage, "994455");
            return true;
        }
        post(command->success + argument, "994400");
        out.SendServerAdminCommand(command->id, argument);
        break;
    }
    }
    return true;
}
