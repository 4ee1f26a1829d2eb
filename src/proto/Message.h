#pragma once
// Message: what every payload starts with, and the one way a message is put together.
//
// A payload, both directions: int32 message id, int32 code, then the message's fields (forms
// in MyByteArray). Each message type (RoomMessages.h, TableMessages.h, GameMessages.h) holds
// its fields with a Write that lays them out and a static Read that takes them back,
// starting right after the id and the code. Where the layout is the fields in order, the
// type names them once (PROTO_FIELDS) and both directions follow from that one list; the
// few variable layouts (a count, then records) write theirs by hand.
//
// A Read that runs past the end raises kit::EOFError; a count larger than the message may
// carry raises proto::CountError (an EOFError too, since such a message can only have been
// cut or forged), so every handler's one catch covers both.
#include "proto/MessageIds.h"
#include "proto/MyByteArray.h"

#include "kit/Errors.h"

#include <cstdint>
#include <string>
#include <vector>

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

// The field forms by C++ type: int32, string, real (double, or float narrowed back on the
// way in, which is exact), flag (bool) and a run of three reals.
namespace field {
inline void Write(MyByteArray& m, std::int32_t v) { m.writeInt(v); }
inline void Write(MyByteArray& m, const std::string& v) { m.WriteStr(v); }
inline void Write(MyByteArray& m, double v) { m.WriteReal(v); }
inline void Write(MyByteArray& m, float v) { m.WriteReal(v); }
inline void Write(MyByteArray& m, bool v) { m.WriteFlag(v); }
inline void Write(MyByteArray& m, const float (&v)[3]) {
    for (float x : v) m.WriteReal(x);
}
inline void Read(MyByteArray& m, std::int32_t& v) { v = m.readInt(); }
inline void Read(MyByteArray& m, std::string& v) { v = m.ReadStrField(); }
inline void Read(MyByteArray& m, double& v) { v = m.ReadReal(); }
inline void Read(MyByteArray& m, float& v) { v = static_cast<float>(m.ReadReal()); }
inline void Read(MyByteArray& m, bool& v) { v = m.ReadFlag(); }
inline void Read(MyByteArray& m, float (&v)[3]) {
    for (float& x : v) x = static_cast<float>(m.ReadReal());
}
template <class... Fields>
void WriteAll(MyByteArray& m, const Fields&... fields) {
    (Write(m, fields), ...);
}
template <class... Fields>
void ReadAll(MyByteArray& m, Fields&... fields) {
    (Read(m, fields), ...);
}
} // namespace field

// Inside a message type: its fields, in wire order, as its whole layout.
#define PROTO_FIELDS(Type, ...)                                                              \
    void Write(MyByteArray& m) const { ::proto::field::WriteAll(m, __VA_ARGS__); }           \
    void ReadFields(MyByteArray& m) { ::proto::field::ReadAll(m, __VA_ARGS__); }             \
    static Type Read(MyByteArray& m) {                                                       \
        Type read;                                                                           \
        read.ReadFields(m);                                                                  \
        return read;                                                                         \
    }

// A count, then that many records (each a type with PROTO_FIELDS and kMinBytes, the fewest
// bytes it can take). A count below 1 carries none. Handlers that act on each record as it
// is read take the count alone and read the records one by one, so a cut record ends the
// group there.
template <class Record>
struct Group {
    std::vector<Record> records;

    void Write(MyByteArray& m) const {
        m.writeInt(static_cast<std::int32_t>(records.size()));
        for (const Record& r : records) r.Write(m);
    }
    static Group Read(MyByteArray& m) {
        Group g;
        const std::int32_t count = ReadRecordCount(m, Record::kName, Record::kMinBytes);
        for (std::int32_t i = 0; i < count; ++i) g.records.push_back(Record::Read(m));
        return g;
    }
    // The count alone (below 0 read as 0); the records follow it.
    static std::int32_t ReadCount(MyByteArray& m) {
        const std::int32_t count = m.readInt();
        return count < 0 ? 0 : count;
    }
};

struct Header {
    std::int32_t id = 0;
    std::int32_t code = 0;
    PROTO_FIELDS(Header, id, code)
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

} // namespace proto
