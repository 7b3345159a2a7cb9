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
// The boot loader copies every segment to its load address and jumps to the entry point: each segment must lie
// whole in the instruction RAM (0x40100000 to 0x40108000) or the data RAM (0x3ffe8000 to 0x40000000), and the entry
// point in a segment of the instruction RAM. This format never has the boot loader copy to the flash-mapped region
// (0x40200000 to 0x40300000): its code for the flash is the second part. An image whose addresses do not fit (one
// built for another chip of the family looks alike at first sight) would be written whole and never start.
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
// is wrong ("segment 2 of 3 (load address 0x3ffe8000, 2000 bytes) runs past the end of the file", "checksum
// mismatch: ...", "the entry point 0x40000080 lies in no segment loaded into the module's instruction RAM"); a
// damaged or cut file is told as such before its addresses; *info is filled as far as the image was read.
bool checkEsp8266Image(const QByteArray& bytes, QString* error, Esp8266ImageInfo* info = nullptr);
