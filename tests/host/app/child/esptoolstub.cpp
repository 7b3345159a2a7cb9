// A stand-in for the ESP8266 flasher, started by the host's module update in the tests. It takes exactly the
// host's argument list (-vv -cd none -cb 115200 -cp <device> -cf <image>) and writes the image at flash offset 0
// through the device to the module's ROM boot loader, in that loader's protocol (tests/host/comm/espslip.h): sync,
// flash begin, the flash data blocks of 1 KB (the last one filled up with 0xFF), flash end. It checks nothing of
// the image: that is the host's part.
//
// Its progress goes to standard output, a line at a time; the reason it stops goes to standard error. Exit codes:
// 0 written; 2 wrong arguments or an unreadable image; 3 the device cannot be opened; 4 the module does not answer
// the sync; 5 the module does not answer a later command; 6 the module refused a command; 7 the link went.
//
// For the tests of a flasher that misbehaves, the environment variable ZV_ESPTOOL_STUB makes it "hang" (a minute
// before anything) or "crash" (abort once synced).
#include "tests/host/comm/espslip.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <termios.h>
#include <thread>
#include <unistd.h>

using namespace espslip;

namespace {

constexpr int kSyncTries = 5;
constexpr int kSyncWaitMs = 1000;
constexpr int kAnswerWaitMs = 10000;

int gDevice = -1;
Decoder gDecoder;

[[noreturn]] void stop(int code, const char* format, const std::string& detail = {})
{
    std::fprintf(stderr, format, detail.c_str());
    std::fputc('\n', stderr);
    std::exit(code);
}

[[noreturn]] void linkGone(int error)
{
    stop(7, "A fatal error occurred: the serial link went (%s)", std::strerror(error));
}

void writeAll(const Bytes& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(gDevice, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += size_t(n);
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
            linkGone(errno);
        } else {
            pollfd pfd {gDevice, POLLOUT, 0};
            ::poll(&pfd, 1, 10);
        }
    }
}

// The status of the answer to this command; -1 when none came within the time.
int answer(uint8_t command, int waitMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        const auto left
            = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                  .count();
        if (left <= 0)
            return -1;
        pollfd pfd {gDevice, POLLIN, 0};
        const int ready = ::poll(&pfd, 1, int(left));
        if (ready < 0 && errno != EINTR)
            linkGone(errno);
        if (ready <= 0)
            continue;
        // A terminal whose other side is gone reports a hang-up and reads as an error or as nothing.
        uint8_t buf[4096];
        const ssize_t n = ::read(gDevice, buf, sizeof buf);
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            linkGone(errno);
        if (n == 0 || (n < 0 && (pfd.revents & POLLHUP)))
            linkGone(EIO);
        if (n <= 0)
            continue;
        for (const Bytes& p : gDecoder.feed(buf, size_t(n))) {
            // The extra answers to a sync and anything else that is not this command's answer are passed over.
            if (p.size() >= 10 && p[0] == kResponse && p[1] == command)
                return p[p.size() - 2] == 0 ? 0 : p[p.size() - 1] | 0x100;
        }
    }
}

void command(uint8_t cmd, const Bytes& data, const std::string& what, uint32_t check = 0)
{
    writeAll(request(cmd, data, check));
    const int status = answer(cmd, kAnswerWaitMs);
    if (status < 0)
        stop(5, "A fatal error occurred: the module did not answer %s", what);
    if (status != 0)
        stop(6, "A fatal error occurred: the module refused %s",
            what + " (error 0x" + std::to_string(status & 0xFF) + ")");
}

void drain()
{
    uint8_t buf[512];
    pollfd pfd {gDevice, POLLIN, 0};
    while (::poll(&pfd, 1, 50) > 0 && ::read(gDevice, buf, sizeof buf) > 0) { }
}

} // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const char* expected[] = {"-vv", "-cd", "none", "-cb", "115200", "-cp", nullptr, "-cf", nullptr};
    bool ok = argc == 10;
    for (int i = 0; ok && i < 9; ++i)
        ok = expected[i] == nullptr || std::strcmp(argv[i + 1], expected[i]) == 0;
    if (!ok)
        stop(2, "esptool stand-in: unexpected arguments%s");
    const char* fault = std::getenv("ZV_ESPTOOL_STUB");
    const std::string faultName = fault ? fault : "";
    if (faultName == "hang")
        std::this_thread::sleep_for(std::chrono::seconds(60));

    Bytes image;
    if (FILE* f = std::fopen(argv[9], "rb")) {
        int c;
        while ((c = std::fgetc(f)) != EOF)
            image.push_back(uint8_t(c));
        std::fclose(f);
    } else {
        stop(2, "A fatal error occurred: cannot read the image %s", argv[9]);
    }

    std::printf("Opening %s at 115200 baud\n", argv[7]);
    gDevice = ::open(argv[7], O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (gDevice < 0)
        stop(3, "A fatal error occurred: cannot open the serial device (%s)", std::strerror(errno));
    termios tio {};
    if (tcgetattr(gDevice, &tio) == 0) {
        cfmakeraw(&tio);
        cfsetspeed(&tio, B115200);
        tcsetattr(gDevice, TCSANOW, &tio);
    }

    std::printf("Connecting...\n");
    bool synced = false;
    for (int i = 0; i < kSyncTries && !synced; ++i) {
        writeAll(request(kSync, syncData()));
        synced = answer(kSync, kSyncWaitMs) == 0;
    }
    if (!synced)
        stop(4, "A fatal error occurred: the module did not answer the sync %s",
            "(" + std::to_string(kSyncTries) + " tries)");
    drain();
    if (faultName == "crash")
        std::abort();

    const uint32_t size = uint32_t(image.size());
    const uint32_t blocks = (size + kBlockSize - 1) / kBlockSize;
    std::printf("Erasing flash...\n");
    Bytes begin;
    for (uint32_t v : {size, blocks, kBlockSize, 0u})
        putLe32(begin, v);
    command(kFlashBegin, begin, "the flash begin");
    for (uint32_t seq = 0; seq < blocks; ++seq) {
        Bytes block(image.begin() + seq * kBlockSize, image.begin() + std::min<size_t>(size, (seq + 1) * kBlockSize));
        block.resize(kBlockSize, 0xFF);
        Bytes data;
        for (uint32_t v : {kBlockSize, seq, 0u, 0u})
            putLe32(data, v);
        data.insert(data.end(), block.begin(), block.end());
        command(kFlashData, data,
            "block " + std::to_string(seq + 1) + " of " + std::to_string(blocks) + " (sequence " + std::to_string(seq)
                + ")",
            checksum(block.data(), block.size()));
        std::printf("Writing at 0x%08x... (%u %%)\n", seq * kBlockSize, (seq + 1) * 100 / blocks);
    }
    Bytes end;
    putLe32(end, 0);
    command(kFlashEnd, end, "the flash end");
    std::printf("Wrote %u bytes at 0x00000000\n", size);
    ::close(gDevice);
    return 0;
}
