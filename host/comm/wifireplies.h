#pragma once
// What a network printer answers, read without any widget: the state rows of its "#GETSTATE" polls, the
// file list of its USB stick, its error codes, and the file being uploaded to the stick in blocks.

#include <QByteArray>
#include <QString>
#include <QStringList>

// A state row: nine or twelve runs of decimal digits separated by commas, anywhere in a line. A run may be
// empty (read as 0); a run too long for an int also reads as 0.
struct WifiStateRow
{
    int fields = 0; // 12 or 9; 0 when the line holds no row
    int v[12] = {};
};

// The leftmost row of exactly `fields` runs in the line (a longer row also holds one); false when none.
// Linear in the length of the line.
bool findStateRow(const QByteArray& line, int fields, int* values);
// The twelve-field reading when the line has one, else the nine-field reading.
WifiStateRow readStateRow(const QByteArray& line);

// The files of one line of the stick's list: entries separated by ",", each trimmed; an entry of two or more
// characters beginning with "F" names a file (the rest of the entry); folders ("D...") and anything else are
// skipped.
QStringList stickListFiles(const QString& line);

// Discovery: the query a host broadcasts, and what a datagram that comes back is, judged once white space is
// taken from both ends: the host's own query heard back, a printer's answer (it begins "Orvex_" or "OX_",
// letter case significant), or anything else.
extern const char kDiscoveryQuery[]; // "#ORVEX?\n", sent without a terminating zero byte
enum class DiscoveryReply { OwnQuery, Printer, Unknown };
DiscoveryReply judgeDiscoveryDatagram(const QByteArray& payload);

// The printer's error text of a code, translated in the context "cWifiPrinter"; "No error." for an unknown
// code.
QString wifiErrorString(int code);

// A file on its way to the printer's stick, cut into blocks of mBlockSize bytes and a last shorter one.
struct cBuffer
{
    static constexpr int kMaxBlock = 32768;

    QString mName; // without its folder
    int mChunk = 0; // blocks taken so far
    int mBlockSize = 0; // set when the printer accepts the upload
    bool mEnd = false; // the block after the last one taken would be empty
    QByteArray mData;

    int chunks() const; // whole blocks in the file
    int currentChunk() const { return mChunk; }
    int nextBlockSize() const; // 0 once everything is taken
    QByteArray nextBlock();
};
