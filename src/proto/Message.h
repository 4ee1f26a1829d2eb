#pragma once
// Message: what every payload starts with, and the one way a message is put together.
//
// A payload, both directions: int32 message id, int32 code, then the message's fields (forms
// in MyByteArray). Each message type (RoomMessages.h, TableMessages.h, GameMessages.h,
// AdminMessages.h) holds its fields with a Write that lays them out and a static Read that
// takes them back, starting right after the id and the code. A Read that runs past the end
// raises kit::EOFError; a count larger than the message may carry raises proto::CountError
// (an EOFError too, since such a message can only have been cut or forged), so every
// handler's one catch covers both.
#include "proto/MessageIds.h"
#include "proto/MyByteArray.h"

#include "kit/Errors.h"

#include <cstdint>
#include <string>

namespace proto {

struct CountError : kit::EOFError {
    CountError(const char* what, std::int32_t count, std::int32_t most)
        : kit::EOFError(std::string(what) + " count " + std::to_string(count) + " outside 0.." + std::to_string(most)) {}
};

// A count read from a message, checked against the most the message may carry.
std::int32_t ReadCount(MyByteArray& m, const char* what, std::int32_t most);
// A count of records that take at least recordBytes each: more than the bytes left can hold
// is a cut message. A count below 0 carries no record.
std::int32_t ReadRecordCount(MyByteArray& m, const char* what, std::size_t recordBytes);

struct Header {
    std::int32_t id = 0;
    std::int32_t code = 0;
    static Header Read(MyByteArray& m);
};

// A new big-endian message holding its id and code, ready for its fields.
MyByteArray NewMessage(std::int32_t id, std::int32_t code);

// The whole message: id, code and the fields of `body`.
template <class Body>
MyByteArray Encode(std::int32_t id, std::int32_t code, const Body& body) {
    MyByteArray m = NewMessage(id, code);
    body.Write(m);
    return m;
}

// The body of a message whose fields start at the payload's current position.
template <class Body>
Body Decode(MyByteArray& m) {
    return Body::Read(m);
}

} // namespace proto
