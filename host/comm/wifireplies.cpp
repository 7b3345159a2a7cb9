/*
 * Reads what a network printer answers and cuts an upload into blocks. readStateRow asks
 * findStateRow for a long row and then a short one, and findStateRow tries readRunsAt at each
 * possible row start. The block functions of cBuffer share mChunk and mBlockSize, from which the
 * offset in mData is computed, so the block size must stay the same once the first block is taken.
 */
#include "host/comm/wifireplies.h"

#include <QCoreApplication>

#include <algorithm>
#include <iterator>

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads `fields` comma-separated digit runs from `at`; false when the text breaks off earlier.
bool readRunsAt(const char* p, const char* end, int fields, int* values)
{
    for (int f = 0; f < fields; ++f) {
        const char* run = p;
        while (p < end && isDigit(*p))
            ++p;
        bool ok = false;
        // An empty run fails to convert just as an oversized one does, so with three fields "1,,3"
        // reads as 1, 0, 3.
        const int v = QByteArray::fromRawData(run, int(p - run)).toInt(&ok);
        values[f] = ok ? v : 0;
        if (f + 1 < fields) {
            if (p >= end || *p != ',')
                return false;
            ++p;
        }
    }
    return true;
}

} // namespace

// The caller's array must hold at least `fields` ints; it may be partly overwritten even when the
// answer is false.
bool findStateRow(const QByteArray& line, int fields, int* values)
{
    const char* begin = line.constData();
    const char* end = begin + line.size();
    for (const char* p = begin; p < end; ++p) {
        // A row starts at a digit or at the comma after an empty first run. Starting inside a run reads
        // the same commas as starting at its first digit, so only run starts are tried: each run is then
        // read by at most `fields` attempts.
        if (!isDigit(*p) && *p != ',')
            continue;
        if (p > begin && isDigit(p[-1]))
            continue;
        if (readRunsAt(p, end, fields, values))
            return true;
    }
    return false;
}

WifiStateRow readStateRow(const QByteArray& line)
{
    WifiStateRow row;
    // Twelve fields are tried first because a twelve-field row also satisfies the search for nine.
    if (findStateRow(line, 12, row.v))
        row.fields = 12;
    else if (findStateRow(line, 9, row.v))
        row.fields = 9;
    // A failed attempt leaves what it had read.
    std::fill(std::begin(row.v) + row.fields, std::end(row.v), 0);
    return row;
}

QStringList stickListFiles(const QString& line)
{
    QStringList files;
    for (const QString& raw : line.split(',')) {
        const QString entry = raw.trimmed();
        if (entry.size() < 2)
            continue;
        // "Fpart.gcode,Dold,F" yields only "part.gcode"; the lone "F" is too short to name a file.
        if (entry.startsWith('F'))
            files << entry.mid(1);
    }
    return files;
}

const char kDiscoveryQuery[] = "#ORVEX?\n";

DiscoveryReply judgeDiscoveryDatagram(const QByteArray& payload)
{
    const QByteArray text = payload.trimmed();
    // The query goes out with a line feed, which the trimming has removed from its echo.
    if (text == "#ORVEX?")
        return DiscoveryReply::OwnQuery;
    if (text.startsWith("Orvex_") || text.startsWith("OX_"))
        return DiscoveryReply::Printer;
    return DiscoveryReply::Unknown;
}

QString wifiErrorString(int code)
{
    static const char* const kTexts[] = {
        QT_TRANSLATE_NOOP("cWifiPrinter", "Error in G-code."),
        QT_TRANSLATE_NOOP("cWifiPrinter", "First toolhead clogged."),
        QT_TRANSLATE_NOOP("cWifiPrinter", "Second toolhead clogged."),
        QT_TRANSLATE_NOOP("cWifiPrinter", "First toolhead short circuit."),
        QT_TRANSLATE_NOOP("cWifiPrinter", "Second toolhead short circuit."),
        QT_TRANSLATE_NOOP("cWifiPrinter", "First toolhead temp sensor error."),
        QT_TRANSLATE_NOOP("cWifiPrinter", "Second toolhead temp sensor error."),
        QT_TRANSLATE_NOOP("cWifiPrinter", "Bed temp sensor error."),
    };
    // Codes count from 1 and the table from 0, so a new text needs this upper bound raised with
    // it.
    if (code >= 1 && code <= 8)
        return QCoreApplication::translate("cWifiPrinter", kTexts[code - 1]);
    return QCoreApplication::translate("cWifiPrinter", "No error.");
}

int cBuffer::chunks() const { return mData.size() / (mBlockSize > 0 ? mBlockSize : 1); }

int cBuffer::nextBlockSize() const
{
    // A block size not yet set counts as 1, which keeps the division valid.
    const int b = mBlockSize > 0 ? mBlockSize : 1;
    const int full = mData.size() / b;
    if (mChunk < full)
        return b;
    // 70000 bytes in blocks of 32768 give two full blocks, then 70000 - 65536 = 4464, then 0.
    if (mChunk == full)
        return mData.size() - b * full;
    return 0;
}

QByteArray cBuffer::nextBlock()
{
    mEnd = false;
    const int b = mBlockSize > 0 ? mBlockSize : 1;
    const QByteArray block = mData.mid(mChunk * b, nextBlockSize());
    ++mChunk;
    // Asked after mChunk has moved on, so the flag is already true when the last block is
    // returned. An empty file gives one empty block with the flag set.
    mEnd = nextBlockSize() == 0;
    return block;
}
