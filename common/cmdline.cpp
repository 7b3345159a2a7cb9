/*
 * Reads the program's arguments, runs child processes to their end and converts short texts, line
 * ends, colours and numbers. The functions keep no state of their own between calls, so they need
 * no set order. Number parsing reports failure through a fallback value. The desktop hooks ignore
 * their arguments.
 */
#include "common/cmdline.h"

#include <QCoreApplication>
#include <QProcess>

#include <cstring>

int paramCount() { return QCoreApplication::arguments().size() - 1; }

QString paramStr(int index, const QString& defaultValue)
{
    const QStringList args = QCoreApplication::arguments();
    return index >= 0 && index < args.size() ? args[index] : defaultValue;
}

int paramInt(int index, int defaultValue)
{
    bool ok = false;
    // An index out of range reads as "", which does not convert, so it ends in the default just as
    // a text such as "12x" does.
    int v = paramStr(index, "").toInt(&ok, 10);
    return ok ? v : defaultValue;
}

void run(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, arguments, QIODevice::ReadWrite);
    p.waitForFinished(30000);
    p.close();
}

void FuckingSetForegroundWindow(int windowId) { Q_UNUSED(windowId); }

void shellExec(const QString& path) { Q_UNUSED(path); }

void associateFile(const QString& a, const QString& b, const QStringList& list)
{
    Q_UNUSED(a);
    Q_UNUSED(b);
    Q_UNUSED(list);
}

void associateFile(const QStringList& extensions)
{
    // A platform with file associations would register the program file for the extensions here.
    Q_UNUSED(extensions);
}

bool checkFileAssociation(const QString& a, const QString& b)
{
    Q_UNUSED(a);
    Q_UNUSED(b);
    return false;
}

bool checkFileAssociation(const QString& extension)
{
    Q_UNUSED(extension);
    return false;
}

QString padLeft(const QString& text, QChar fill, int width) { return text.rightJustified(width, fill); }

QString padRight(const QString& text, QChar fill, int width) { return text.leftJustified(width, fill); }

QString firstWord(const QString& text) { return text.section(' ', 0, 0); }

QString doubleBackslash(const QString& text)
{
    QString out;
    out.reserve(text.size() * 2);
    for (QChar c : text) {
        if (c == '\\' || c == '/')
            out += "\\\\";
        else
            out += c;
    }
    return out;
}

QByteArray extractLine(const char* text)
{
    if (!text)
        return {};
    size_t n = std::strcspn(text, "\r\n");
    return QByteArray(text, int(n));
}

QByteArray adjustNewLine(QByteArray text, bool terminate)
{
    if (!text.contains('\n'))
        text.replace('\r', '\n');
    else
        text.replace("\r", "");
    // Both branches leave bare LFs, so no CR is doubled here: "a\rb" and "a\r\nb" both become
    // "a\r\nb".
    text.replace("\n", "\r\n");
    if (terminate && !text.isEmpty() && !text.endsWith('\n'))
        text.append("\r\n");
    return text;
}

namespace {

template <class Text> void chopLastNewLine(Text& text)
{
    // Tested before the bare LF, since CR LF also ends in LF and would otherwise leave its CR
    // behind.
    if (text.endsWith("\r\n"))
        text.chop(2);
    else if (text.endsWith('\n'))
        text.chop(1);
}

} // namespace

void removeLastNewLine(QString& text) { chopLastNewLine(text); }

void removeLastNewLine(QByteArray& text) { chopLastNewLine(text); }

int getStrSuffix(const QString& text)
{
    // The scan stops at index 1: "123" gives 23 and "a7" gives 7. Without digits the tail is
    // empty, which does not convert, nor does a number too large for int; both give -1.
    int i = text.size();
    while (i - 1 >= 1 && text[i - 1] >= '0' && text[i - 1] <= '9')
        --i;
    bool ok = false;
    int v = text.mid(i).toInt(&ok, 10);
    return ok ? v : -1;
}

int signedMod(int a, int n)
{
    // The remainder takes the sign of a: -7 % 5 is -2, and adding n gives 3.
    int r = a % n;
    return r < 0 ? r + n : r;
}

quint32 swapRB(quint32 color) { return (color & 0xFF00FF00u) | ((color & 0xFFu) << 16) | ((color >> 16) & 0xFFu); }

// Each channel is shifted before the sum, so white gives 63 + 127 + 63 = 253.
int grayLevel(int rgb) { return (((rgb >> 16) & 0xFF) >> 2) + (((rgb >> 8) & 0xFF) >> 1) + ((rgb & 0xFF) >> 2); }

bool beginsWith(const char* text, const char* prefix)
{
    if (!text || !prefix)
        return false;
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}
