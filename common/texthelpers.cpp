/*
 * Splits rich text into markup and visible text, and offers small searches and edits on strings,
 * name lists, file names and colours. collectTextsFromHtmlSource walks from tag to tag and hands
 * its pieces to appendPart, which merges neighbours of one kind; toPlainText works on that merged
 * list. The two name maps share one template. The functions keep no data of their own between
 * calls, but applicationInitAttributes changes settings of the whole process and randomColorFrom
 * advances the shared random().
 */
#include "common/texthelpers.h"

#include "common/values.h"

#include <QCoreApplication>
#include <QFile>

#include <cstring>

namespace {

void appendPart(QList<HtmlTextPart>& parts, const QString& text, bool translate)
{
    if (!parts.isEmpty() && parts.last().translate == translate)
        parts.last().text += text;
    else
        parts.append({text, translate});
}

// Works for QHash and QMap alike, since it needs only operator[], which creates the list on first
// use. Equal names are not paired, but a name listed twice collects its containers twice: "ab",
// "a", "a" maps "a" to "ab", "ab".
template <class Map> Map buildContainedByMap(const QStringList& names)
{
    Map map;
    for (const QString& p : names) {
        for (const QString& q : names) {
            if (q != p && p.contains(q))
                map[q].append(p);
        }
    }
    return map;
}

} // namespace

// In each round h is the start of the current tag and l the place from which its end is searched.
// "<p>Hi</p>" gives "<p>" (a = 2), "Hi" up to m = 5, then "</p>".
QList<HtmlTextPart> collectTextsFromHtmlSource(const QString& source, const QString& tagEnd, const QString& tagStart)
{
    QList<HtmlTextPart> parts;
    const int last = source.lastIndexOf(tagEnd);
    int h = 0;
    int l = 0;
    bool inStyle = false;
    int textsInItem = 0;
    bool inListItem = false;
    int tagsInItem = 0;
    for (;;) {
        const int a = source.indexOf(tagEnd, l);
        if (a < 0)
            break;
        // The last tag takes the rest of the source with it, so text behind the final tagEnd lands
        // in a markup piece.
        const QString segment = a == last ? source.mid(h) : source.mid(h, a + tagEnd.size() - h);
        const bool closesStyle = segment.contains("</style");
        const bool opensStyle = segment.contains("<style");
        if (segment.contains("<li>")) {
            textsInItem = 0;
            inListItem = true;
            tagsInItem = 1;
            appendPart(parts, segment, false);
        } else {
            if (segment.contains("</li>"))
                inListItem = false;
            // In "<li>Turn <b>off" the "<b>" is the item's second tag and is left out, so
            // appendPart joins the texts to "Turn off".
            if (inListItem)
                ++tagsInItem;
            // Inline tags after a list item's first text would split its sentence for the translator.
            if (textsInItem == 0 || segment.startsWith("</") || tagsInItem < 2)
                appendPart(parts, segment, false);
        }
        const int m = source.indexOf(tagStart, a + tagEnd.size());
        inStyle = (inStyle && closesStyle) || opensStyle;
        if (m < 0)
            break;
        const QString text = source.mid(a + tagEnd.size(), m - a - tagEnd.size());
        // The copy without its leading colon decides whether a piece is due: a lone ":" or line
        // feed adds none. Text to translate is still stored whole, colon included.
        QString stripped = text;
        if (stripped.startsWith(": "))
            stripped.remove(0, 2);
        else if (stripped.startsWith(':'))
            stripped.remove(0, 1);
        if (!stripped.isEmpty() && stripped != "\n") {
            if (inStyle || stripped == ".") {
                appendPart(parts, stripped, false);
            } else {
                appendPart(parts, text, true);
                ++textsInItem;
            }
        }
        h = m;
        l = m + 1;
    }
    return parts;
}

QString toPlainText(const QString& html)
{
    if (html.isEmpty())
        return {};
    QString out;
    // Adjacent tags arrive merged into one piece, so "</p><br>" yields one line feed, not two.
    for (const HtmlTextPart& part : collectTextsFromHtmlSource(html, ">", "<")) {
        if (part.translate)
            out += part.text.trimmed();
        else if (part.text.contains("</p") || part.text.contains("</h1") || part.text.contains("</h2")
            || part.text.contains("<br"))
            out += '\n';
    }
    // Decoded after the split, because a ">" put in earlier would be taken for the end of a tag.
    out.replace("&gt;", ">");
    return out;
}

int nextKeyIndexInJson(const QString& json, int from, QString& key)
{
    // In {"a":1} the closing quote is at b = 3 and the backward search finds q = 1, so the key has
    // b - q - 1 = 1 character. To reach the next key, from must lie past b; starting again at q
    // finds the same key.
    const int b = json.indexOf("\":", from);
    // lastIndexOf(…, -1) would search from the end, so a quote at position 0 has nothing before it.
    const int q = b > 0 ? json.lastIndexOf('"', b - 1) : -1;
    if (q < 0) {
        key.clear();
        return -1;
    }
    key = json.mid(q + 1, b - q - 1);
    return q;
}

int replaceInText(QString& text, const QString& what, const QString& with)
{
    if (what.isEmpty())
        return 0;
    QString out;
    int count = 0;
    int pos = 0;
    // The search resumes behind each match in the unchanged text, so inserted text is not searched
    // again: "aaa" with "aa" replaced by "b" becomes "ba", count 1.
    for (int i = text.indexOf(what); i >= 0; i = text.indexOf(what, pos)) {
        out += text.midRef(pos, i - pos);
        out += with;
        pos = i + what.size();
        ++count;
    }
    out += text.midRef(pos);
    text = out;
    return count;
}

int removeEmptyLinesFromEnd(QString& text)
{
    // The piece behind a final line feed counts as an empty line: "a\n" returns 1 and stays as it
    // is, while "a" returns 0 and gains a line feed.
    QStringList lines = text.split('\n', Qt::KeepEmptyParts);
    int removed = 0;
    while (!lines.isEmpty() && lines.last().isEmpty()) {
        lines.removeLast();
        ++removed;
    }
    text.clear();
    for (const QString& line : lines)
        text += line + '\n';
    return removed;
}

QHash<QString, QStringList> buildUpStringHashMap(const QStringList& names)
{
    return buildContainedByMap<QHash<QString, QStringList>>(names);
}

QMap<QString, QStringList> buildUpStringMap(const QStringList& names)
{
    return buildContainedByMap<QMap<QString, QStringList>>(names);
}

bool appendOnce(QString& list, const QString& item)
{
    // A plain substring test: "ab" counts as present in "abc, d".
    if (list.contains(item))
        return false;
    if (!list.isEmpty())
        list += ", ";
    list += item;
    return true;
}

QString toIdStr(int value, int width) { return QString("%1").arg(value, width, 10, QChar('0')); }

void dumpToFile(const QByteArray& data, const QString& path, bool append)
{
    // The path is opened as given, without devPath, and its folder must already exist.
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | (append ? QIODevice::Append : QIODevice::Truncate)))
        f.write(data);
}

int indexOfZeroMove(const QByteArray& gcode)
{
    Q_UNUSED(gcode);
    return -1;
}

QColor randomColorFrom(const QColor& base)
{
    // Drawn one after another so that red, green and blue take the draws in this order.
    const int r = int(random(192));
    const int g = int(random(192));
    const int b = int(random(192));
    // Each channel is the mean of draw and base: a draw of 100 and a red of 200 give 150. The
    // result is opaque whatever the alpha of base.
    return QColor(qBound(0, (r + base.red()) / 2, 255), qBound(0, (g + base.green()) / 2, 255),
        qBound(0, (b + base.blue()) / 2, 255), 255);
}

QString removePrefix(const QString& name)
{
    const int i = name.indexOf("dc_");
    return i < 0 ? name : name.mid(i + 3);
}

QString fileNameWithPostFix(const QString& fileName, const QString& postfix)
{
    const int dot = fileName.lastIndexOf('.');
    // Without a dot the name comes back without the postfix; "part.gcode" with "_1" becomes
    // "part_1.gcode".
    if (dot < 0)
        return fileName;
    QString s = fileName;
    return s.insert(dot, postfix);
}

// Qt reads some of these attributes while the application object is constructed, so call this
// before that. Both ends of a range are included; 9 and 10 are not touched.
void applicationInitAttributes()
{
    auto set = [](int from, int to, bool on) {
        for (int a = from; a <= to; ++a)
            QCoreApplication::setAttribute(Qt::ApplicationAttribute(a), on);
    };
    set(2, 8, false);
    set(11, 16, false);
    set(17, 17, true);
    set(18, 27, false);
}

int indexIn(const QString& text, const char* const* strings, int count)
{
    // A null entry does not end the search, so count must not exceed the length of the array.
    for (int i = 0; i < count; ++i) {
        if (text == QString::fromUtf8(strings[i] ? strings[i] : ""))
            return i;
    }
    return -1;
}

QString getLine(const char* text)
{
    if (!text)
        return {};
    const char* lf = std::strchr(text, '\n');
    // Length -1 makes fromUtf8 read to the terminating zero. A carriage return before the line
    // feed stays in the result.
    return QString::fromUtf8(text, lf ? int(lf - text) : -1);
}
