#pragma once
// The USB printer's reply lines as the status update reads them: the transcript cut into whole lines, and
// the seven rules that recognise a line (temperatures, firmware version and hardware variant, display
// version, model name, network-module status and network list).

#include <QByteArray>
#include <QString>
#include <QVector>

// Cuts text that arrives in pieces into the lines ended by a line feed. An unended tail waits for the next
// piece, so a reply split across two reads is read once, whole. A tail that grows past kMaxTail without a
// line feed is no reply: it is dropped, and so is the rest of its line up to the next line feed.
class cReplyLines
{
public:
    static constexpr int kMaxTail = 64 * 1024;

    // The non-empty lines completed by this piece, each read as Latin-1 up to its first zero byte; a
    // carriage return before the line feed stays part of the line.
    QVector<QString> take(const QByteArray& piece);
    // The same lines as bytes, for replies that carry UTF-8.
    QVector<QByteArray> takeBytes(const QByteArray& piece);
    const QByteArray& tail() const { return mTail; }
    void clear()
    {
        mTail.clear();
        mDropping = false;
    }

private:
    QByteArray mTail;
    bool mDropping = false; // the rest of a dropped line is still to come
};

struct ReplyMatch
{
    int rule = 0; // 1..7 as in matchReplyLine; 0 when no rule matched
    int n[4] = {}; // the digit groups of rules 1 to 4 (0 for an absent or oversized group)
    QString text; // the captured rest of the line of rules 5 and 7
    bool overflow = false; // a digit group of rules 1 to 4 was too long for an int
};

// The first rule whose pattern is found anywhere in the line (case-sensitive):
// 1 "T:(\d+) B:(\d+)" head 1 and bed; 2 "T\d:(\d+) T\d:(\d+) B:(\d+)" heads 1, 2 and bed;
// 3 "Brakkon version: (\d+).(\d+).(\d+)/?(\d+)?" version numbers and hardware variant;
// 4 "HMI version: (\d+).(\d+).(\d+)/W"; 5 "model: (.*)"; 6 "WS:(\d+)"; 7 "WN:(.*)".
ReplyMatch matchReplyLine(const QString& line);

// One network of the module's list: its signal level (dBm), its lock value (0 open) and its name.
struct NetworkEntry
{
    int level = 0;
    int lock = 0;
    QString name;
};

// The module's network list, the text after "WN:": entries of two comma-separated integers (lock value, then
// signal level) followed by a name in double quotes, separated by commas. The numbers of an entry are the
// text between the previous closing quote (or the start) and the entry's opening quote; an entry whose
// first two pieces there are not both integers is skipped, and so is text after the last closing quote.
// Strongest first; entries of equal level keep their order.
QVector<NetworkEntry> parseNetworkList(const QString& list);
// A signal level as 0 to 3 bars: -100 dBm or less none, -50 or more all three, between them by steps of
// 10 dBm above -80.
int dBMtoQuality(int dBm);
