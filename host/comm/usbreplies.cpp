/*
 * Cuts the bytes that arrive from the printer into lines and reads the values out of a line.
 * cReplyLines keeps the unended tail in mTail and a skip flag in mDropping between calls, so
 * pieces must be handed over in the order they arrived. matchReplyLine then tries its rules on one
 * line, and the text captured by the seventh rule has the form parseNetworkList takes.
 */
#include "host/comm/usbreplies.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

QVector<QString> cReplyLines::take(const QByteArray& piece)
{
    QVector<QString> lines;
    // Both take functions consume the same tail, so a piece goes to one of them, not to both.
    for (const QByteArray& line : takeBytes(piece))
        lines << QString::fromLatin1(line);
    return lines;
}

QVector<QByteArray> cReplyLines::takeBytes(const QByteArray& piece)
{
    QVector<QByteArray> lines;
    int start = 0;
    for (;;) {
        const int lf = piece.indexOf('\n', start);
        if (lf < 0)
            break;
        // This line feed ends an oversized line whose start is already gone; reading resumes after
        // it.
        if (mDropping) {
            mDropping = false;
            start = lf + 1;
            continue;
        }
        QByteArray line;
        if (!mTail.isEmpty()) {
            line = mTail + piece.mid(start, lf - start);
            // Only the first line feed of a piece can complete the tail, so it is emptied before
            // the next line is cut.
            mTail.clear();
        } else {
            line = piece.mid(start, lf - start);
        }
        start = lf + 1;
        // The limit is applied here too, so a long line is dropped whether it came in one piece or
        // in several.
        if (line.size() > kMaxTail)
            continue;
        const int zero = line.indexOf('\0');
        if (zero >= 0)
            line.truncate(zero);
        if (!line.isEmpty())
            lines << line;
    }
    if (!mDropping)
        mTail += piece.mid(start);
    if (mTail.size() > kMaxTail) {
        mTail.clear();
        mDropping = true;
    }
    return lines;
}

namespace {

// An unescaped "." stands for any character at all, a carriage return included.
constexpr auto kAnyChar = QRegularExpression::DotMatchesEverythingOption;

struct Rule
{
    QRegularExpression re;
    int numbers; // digit groups read as numbers
    bool text; // the last group is text
};

const Rule* rules()
{
    static const Rule table[7] = {
        {QRegularExpression(R"(T:(\d+) B:(\d+))", kAnyChar), 2, false},
        {QRegularExpression(R"(T\d:(\d+) T\d:(\d+) B:(\d+))", kAnyChar), 3, false},
        {QRegularExpression(R"(Brakkon version: (\d+).(\d+).(\d+)/?(\d+)?)", kAnyChar), 4, false},
        {QRegularExpression(R"(HMI version: (\d+).(\d+).(\d+)/W)", kAnyChar), 3, false},
        {QRegularExpression(R"(model: (.*))", kAnyChar), 0, true},
        {QRegularExpression(R"(WS:(\d+))", kAnyChar), 1, false},
        {QRegularExpression(R"(WN:(.*))", kAnyChar), 0, true},
    };
    return table;
}

} // namespace

ReplyMatch matchReplyLine(const QString& line)
{
    ReplyMatch m;
    const Rule* table = rules();
    for (int r = 0; r < 7; ++r) {
        const QRegularExpressionMatch found = table[r].re.match(line);
        if (!found.hasMatch())
            continue;
        m.rule = r + 1;
        // A plain conversion: a group too long for an int reads as 0, like an absent one, and is flagged.
        for (int g = 0; g < table[r].numbers; ++g) {
            // "Brakkon version: 1.2.3" gives 1, 2, 3, 0: the absent fourth group is empty, so it
            // does not set overflow.
            const QString group = found.captured(g + 1);
            bool ok = false;
            m.n[g] = group.toInt(&ok);
            m.overflow = m.overflow || (!group.isEmpty() && !ok);
        }
        if (table[r].text)
            m.text = found.captured(1);
        break;
    }
    return m;
}

QVector<NetworkEntry> parseNetworkList(const QString& list)
{
    QVector<NetworkEntry> entries;
    int search = 0;
    while (search < list.size()) {
        const int open = list.indexOf('"', search);
        const int close = open < 0 ? -1 : list.indexOf('"', open + 1);
        if (close < 0)
            break;
        // The opening quote is part of the slice. For the second entry of 0,-52,"A",3,-70,"B" the
        // slice is ,3,-70," and skipping the empty first part leaves 3 and -70 in front.
        const QStringList pieces = list.mid(search, open + 1 - search).split(',', Qt::SkipEmptyParts);
        bool lockOk = false, levelOk = false;
        NetworkEntry e;
        if (pieces.size() >= 2) {
            e.lock = pieces[0].trimmed().toInt(&lockOk);
            e.level = pieces[1].trimmed().toInt(&levelOk);
        }
        if (lockOk && levelOk) {
            e.name = list.mid(open + 1, close - open - 1);
            entries.append(e);
        }
        search = close + 1;
    }
    std::stable_sort(
        entries.begin(), entries.end(), [](const NetworkEntry& a, const NetworkEntry& b) { return a.level > b.level; });
    return entries;
}

int dBMtoQuality(int dBm)
{
    if (dBm <= -100)
        return 0;
    if (dBm >= -50)
        return 3;
    // Worked values: -60 gives 80 and two bars, -59 gives 82 and three, -80 gives 40 and none.
    const int q = 2 * (dBm + 100);
    return q > 80 ? 3 : q > 60 ? 2 : q > 40 ? 1 : 0;
}
