// A stand-in for the ESP8266 flasher, started by the host's module update in the tests. It takes exactly the
// host's argument list (-vv -cd none -cb 115200 -cp <device> -cf <image>), tells the device it flashes (a line
// "ESPFLASH <image size>"), and does what the image's header asks:
//   byte 0  0xE9 (an ESP8266 image); anything else: exit 4
//   byte 1  the exit code
//   byte 2  the number of progress lines on standard output, each written and flushed on its own
//   byte 3  bit 0: a line on standard error before the output; bit 1: hang for a minute before anything
// Wrong arguments: a line on standard error and exit 2; a device that cannot be opened: exit 3.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv)
{
    const char* expected[] = {"-vv", "-cd", "none", "-cb", "115200", "-cp", nullptr, "-cf", nullptr};
    bool ok = argc == 10;
    for (int i = 0; ok && i < 9; ++i)
        ok = expected[i] == nullptr || std::strcmp(argv[i + 1], expected[i]) == 0;
    if (!ok) {
        std::fprintf(stderr, "esptool stand-in: unexpected arguments\n");
        return 2;
    }
    std::vector<unsigned char> image;
    if (FILE* f = std::fopen(argv[9], "rb")) {
        int c;
        while ((c = std::fgetc(f)) != EOF)
            image.push_back((unsigned char)c);
        std::fclose(f);
    }
    if (image.size() < 4 || image[0] != 0xE9)
        return 4;
    if (image[3] & 2)
        std::this_thread::sleep_for(std::chrono::seconds(60));
    const int device = ::open(argv[7], O_RDWR | O_NOCTTY);
    if (device < 0)
        return 3;
    const std::string hello = "ESPFLASH " + std::to_string(image.size()) + "\n";
    if (::write(device, hello.data(), hello.size()) != ssize_t(hello.size()))
        return 3;
    ::close(device);
    if (image[3] & 1) {
        std::fprintf(stderr, "Connecting...\n");
        std::fflush(stderr);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    for (int i = 0; i < image[2]; ++i) {
        std::printf("Writing at 0x%08x... (%d %%)\n", i * 0x400, (i + 1) * 100 / image[2]);
        std::fflush(stdout);
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
    return image[1];
}
