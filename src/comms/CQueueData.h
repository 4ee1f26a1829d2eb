#pragma once
// CQueueData: one node of MySocket's send and receive queues. It owns a copy of the bytes,
// so the caller may reuse its array at once.
#include "kit/ByteArray.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

struct CQueueData {
    // Copies the first `size` bytes of data from its start, whatever its position (fewer if
    // the array is shorter). bSend only says which queue the node is for.
    CQueueData(bool bSend, const kit::ByteArray& data, std::int32_t size) {
        (void)bSend;
        const std::size_t n = size > 0 ? std::min<std::size_t>(static_cast<std::size_t>(size), data.length()) : 0;
        m_data.append(data.bytes().data(), n);
        m_size = static_cast<std::int32_t>(n);
    }

    kit::ByteArray m_data;  // big-endian, like every array of the transport
    std::int32_t m_size = 0;
    std::int32_t m_offset = 0;
};
