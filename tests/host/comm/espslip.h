#pragma once
// The ESP8266 ROM boot loader's serial protocol, as far as the tests' stand-in flasher and fake module speak it.
// Plain C++ (the stand-in links no Qt).
//
// Every packet travels SLIP-framed: 0xC0 before and after, 0xC0 inside sent as 0xDB 0xDC and 0xDB as 0xDB 0xDD.
// A request is: 0x00, the command, the data's length (16-bit little-endian), a checksum (32-bit little-endian; only
// the flash data command fills it: 0xEF XORed with every byte of the block), then the data. A response is: 0x01,
// the command it answers, the data's length, a 32-bit value, then the data, whose last two bytes are the status
// (0 done, else failed) and the error code.
//
// The commands used: sync (data 07 07 12 20 and 32 bytes 0x55; the ROM answers it several times), flash begin
// (erase size, number of blocks, block size, flash offset), flash data (block length, sequence number, two zero
// words, then the block), flash end (0 to start the new program).

#include <cstddef>
#include <cstdint>
#include <vector>

namespace espslip {

using Bytes = std::vector<uint8_t>;

constexpr uint8_t kEnd = 0xC0, kEsc = 0xDB, kEscEnd = 0xDC, kEscEsc = 0xDD;
constexpr uint8_t kRequest = 0x00, kResponse = 0x01;
constexpr uint8_t kFlashBegin = 0x02, kFlashData = 0x03, kFlashEnd = 0x04, kSync = 0x08;
constexpr uint32_t kBlockSize = 0x400;
constexpr int kHeaderBytes = 8;
constexpr int kDataHeaderBytes = 16; // of a flash data command, before the block
// Error codes in a failed response.
constexpr uint8_t kBadMessage = 0x05, kFailed = 0x06, kBadChecksum = 0x07;

inline void putLe32(Bytes& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

inline uint32_t le32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

inline uint8_t checksum(const uint8_t* data, size_t n)
{
    uint8_t sum = 0xEF;
    for (size_t i = 0; i < n; ++i)
        sum ^= data[i];
    return sum;
}

inline Bytes frame(const Bytes& packet)
{
    Bytes out {kEnd};
    for (uint8_t b : packet) {
        if (b == kEnd) {
            out.push_back(kEsc);
            out.push_back(kEscEnd);
        } else if (b == kEsc) {
            out.push_back(kEsc);
            out.push_back(kEscEsc);
        } else {
            out.push_back(b);
        }
    }
    out.push_back(kEnd);
    return out;
}

inline Bytes packet(uint8_t direction, uint8_t command, const Bytes& data, uint32_t value)
{
    Bytes out {direction, command, uint8_t(data.size()), uint8_t(data.size() >> 8)};
    putLe32(out, value);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

inline Bytes request(uint8_t command, const Bytes& data, uint32_t checksumValue = 0)
{
    return frame(packet(kRequest, command, data, checksumValue));
}

inline Bytes response(uint8_t command, uint8_t status, uint8_t error = 0)
{
    return frame(packet(kResponse, command, {status, error}, 0));
}

inline Bytes syncData()
{
    Bytes data {0x07, 0x07, 0x12, 0x20};
    data.insert(data.end(), 32, 0x55);
    return data;
}

// Cuts a byte stream into packets; bytes outside frames are counted and dropped.
class Decoder
{
public:
    // The packets completed by these bytes, unescaped, without their frame bytes.
    std::vector<Bytes> feed(const uint8_t* data, size_t n)
    {
        std::vector<Bytes> done;
        for (size_t i = 0; i < n; ++i) {
            const uint8_t b = data[i];
            if (b == kEnd) {
                if (mInFrame && !mPacket.empty())
                    done.push_back(mPacket);
                // A frame end is also the next one's start: an empty frame is a start only.
                mInFrame = true;
                mPacket.clear();
                mEscaped = false;
            } else if (!mInFrame) {
                ++mStray;
            } else if (mEscaped) {
                mPacket.push_back(b == kEscEnd ? kEnd : b == kEscEsc ? kEsc : b);
                mEscaped = false;
            } else if (b == kEsc) {
                mEscaped = true;
            } else {
                mPacket.push_back(b);
            }
        }
        return done;
    }
    size_t stray() const { return mStray; }

private:
    Bytes mPacket;
    bool mInFrame = false;
    bool mEscaped = false;
    size_t mStray = 0;
};

} // namespace espslip
