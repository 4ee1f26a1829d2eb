/*
 * Checks counts before records are read, and starts outgoing messages.
 */
#include "proto/Message.h"

#include <algorithm>
#include <climits>

namespace proto {

std::int32_t ReadCount(MyByteArray& m, const char* what, std::int32_t most) {
    const std::int32_t count = m.readInt();
    if (count < 0 || count > most) throw CountError(what, count, most);
    return count;
}

// With 100 bytes left and 12-byte records, 8 fit, so a count of 9 throws. A record size of 0 is
// taken as 1 to avoid dividing by zero.
std::int32_t ReadRecordCount(MyByteArray& m, const char* what, std::size_t recordBytes) {
    const std::int32_t count = m.readInt();
    const std::size_t fit = m.bytesAvailable() / (recordBytes ? recordBytes : 1);
    const auto most = static_cast<std::int32_t>(std::min<std::size_t>(fit, INT32_MAX));
    if (count > most) throw CountError(what, count, most);
    return count < 0 ? 0 : count;
}

// The byte order is set before the first write so that id and code are big-endian too.
MyByteArray NewMessage(std::int32_t id, std::int32_t code) {
    MyByteArray m;
    m.setEndian(kit::Endian::Big);
    m.writeInt(id);
    m.writeInt(code);
    return m;
}

} // namespace proto
