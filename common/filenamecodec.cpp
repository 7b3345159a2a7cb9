#include "common/filenamecodec.h"

#include <QTextCodec>

namespace {

constexpr ushort escapeBase = 0xDC00; // + the byte, for bytes 0x80 to 0xFF

// Length of the valid UTF-8 sequence at p (at most n bytes there), 0 when the bytes there do not
// start one. Overlong forms, surrogates and code points above U+10FFFF are invalid.
int validSequence(const uchar* p, int n, uint& code)
{
    const uchar c = p[0];
    int len;
    uint min;
    if (c < 0x80) {
        code = c;
        return 1;
    } else if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
        code = c & 0x1F;
        min = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        code = c & 0x0F;
        min = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        code = c & 0x07;
        min = 0x10000;
    } else {
        return 0;
    }
    if (n < len)
        return 0;
    for (int i = 1; i < len; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (p[i] & 0x3F);
    }
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return len;
}

// Bytes at the end of the text that begin a sequence the text cuts short: a streaming caller sends
// them again with the next piece.
int incompleteTail(const uchar* p, int n)
{
    for (int back = 1; back <= 3 && back <= n; ++back) {
        const uchar c = p[n - back];
        if ((c & 0xC0) == 0x80)
            continue; // a continuation byte: look further back for the lead
        const int need = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xC2 && c <= 0xDF ? 2 : 1;
        return need > back ? back : 0;
    }
    return 0;
}

QString decode(const uchar* p, int n)
{
    QString out;
    out.reserve(n);
    for (int i = 0; i < n;) {
        uint code = 0;
        const int len = validSequence(p + i, n - i, code);
        if (len == 0) {
            out.append(QChar(ushort(escapeBase + p[i])));
            ++i;
            continue;
        }
        if (code >= 0x10000) {
            out.append(QChar(QChar::highSurrogate(code)));
            out.append(QChar(QChar::lowSurrogate(code)));
        } else {
            out.append(QChar(ushort(code)));
        }
        i += len;
    }
    return out;
}

QByteArray encode(const QChar* s, int n, QChar replacement)
{
    QByteArray out;
    out.reserve(n * 3);
    auto put = [&](uint code) {
        if (code < 0x80) {
            out.append(char(code));
        } else if (code < 0x800) {
            out.append(char(0xC0 | (code >> 6)));
            out.append(char(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            out.append(char(0xE0 | (code >> 12)));
            out.append(char(0x80 | ((code >> 6) & 0x3F)));
            out.append(char(0x80 | (code & 0x3F)));
        } else {
            out.append(char(0xF0 | (code >> 18)));
            out.append(char(0x80 | ((code >> 12) & 0x3F)));
            out.append(char(0x80 | ((code >> 6) & 0x3F)));
            out.append(char(0x80 | (code & 0x3F)));
        }
    };
    for (int i = 0; i < n; ++i) {
        const ushort u = s[i].unicode();
        if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(s[i + 1].unicode())) {
            put(QChar::surrogateToUcs4(u, s[i + 1].unicode()));
            ++i;
        } else if (u >= escapeBase + 0x80 && u <= escapeBase + 0xFF) {
            out.append(char(u - escapeBase));
        } else if (QChar::isSurrogate(u)) {
            put(replacement.unicode());
        } else {
            put(u);
        }
    }
    return out;
}

class LosslessUtf8Codec : public QTextCodec
{
public:
    QByteArray name() const override { return "UTF-8 (lossless file names)"; }
    int mibEnum() const override { return -106; } // not a registered MIB: only found as the locale's

protected:
    QString convertToUnicode(const char* in, int length, ConverterState* state) const override
    {
        // A streaming caller may cut a sequence in two: its first bytes wait in the state.
        QByteArray held;
        if (state && state->remainingChars > 0) {
            for (int i = 0; i < state->remainingChars; ++i)
                held.append(char(state->state_data[i]));
            state->remainingChars = 0;
        }
        held.append(in, length);
        const uchar* p = reinterpret_cast<const uchar*>(held.constData());
        int n = held.size();
        if (state) {
            const int tail = incompleteTail(p, n);
            for (int i = 0; i < tail; ++i)
                state->state_data[i] = p[n - tail + i];
            state->remainingChars = tail;
            n -= tail;
        }
        return decode(p, n);
    }

    QByteArray convertFromUnicode(const QChar* in, int length, ConverterState* state) const override
    {
        const QChar replacement = state && (state->flags & ConvertInvalidToNull) ? QChar(0) : QChar('?');
        return encode(in, length, replacement);
    }
};

} // namespace

QString decodeFileNameBytes(const QByteArray& bytes)
{
    return decode(reinterpret_cast<const uchar*>(bytes.constData()), bytes.size());
}

QByteArray encodeFileNameBytes(const QString& name) { return encode(name.constData(), name.size(), QChar('?')); }

void installLosslessFileNameCodec()
{
    // QTextCodec keeps every codec it has seen until the process ends, so one made here lives as long.
    static LosslessUtf8Codec* codec = new LosslessUtf8Codec;
    QTextCodec::setCodecForLocale(codec);
}
