#pragma once
// The check of an ESP8266 application image before anything of it goes to a printer's network module.
//
// The module's ROM boot loader starts the image at flash offset 0, in its own format:
//   header   8 bytes: magic 0xE9, segment count, flash mode, flash size (high nibble) and frequency (low nibble),
//            entry point (32-bit little-endian);
//   segments each a 32-bit little-endian load address and length, then that many bytes;
//   padding  so that the checksum byte is the last byte of a 16-byte block of the file;
//   checksum 0xEF XORed with every data byte of every segment.
// The format has no field that announces a digest, so none is expected. What follows the checksum is written as it
// stands: the SDK's images carry the code that runs from flash as a second part at a later offset (0xFF between),
// which the boot loader does not read. The whole file must fit the flash size its header names.
//
// Absurd headers are refused without reading past the file: at most kMaxSegments segments, and each length is
// checked against what is left of the file before anything is summed.

#include <QByteArray>
#include <QString>

#include <cstdint>

struct Esp8266ImageInfo
{
    int segments = 0;
    uint32_t entry = 0;
    int imageBytes = 0; // header to checksum byte, inclusive; what follows is written as it stands
    int flashBytes = 0; // the flash size the header names
};

constexpr uint8_t kEsp8266ImageMagic = 0xE9;
constexpr uint8_t kEsp8266ChecksumSeed = 0xEF;
constexpr int kEsp8266MaxSegments = 16;

// True for an image the module's boot loader can start. False with the reason in *error, in words that name what
// is wrong ("segment 2 (load address 0x3ffe8000, 2000 bytes) runs past the end of the file", "checksum mismatch:
// ..."); *info is filled as far as the image was read.
bool checkEsp8266Image(const QByteArray& bytes, QString* error, Esp8266ImageInfo* info = nullptr);
