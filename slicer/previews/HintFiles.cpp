/*
 * Looks up the hint text for a setting key in sectioned text files, filtering cached file contents
 * afresh on each request. The general text is loaded before the language text is consulted, so a
 * failed general read stops the lookup even for a key the language file covers. Language sections
 * replace the general ones rather than adding to them.
 */
#include "slicer/previews/HintFiles.h"

#include "common/utils.h"

#include <QList>
#include <QRegularExpression>

QString hintsFileName() { return resFileName(QStringLiteral("hints.htm")); }

QString languageHintsFileName(const QString& langId)
{
    static const QRegularExpression safe(QStringLiteral("^[A-Za-z0-9_-]+$"));
    if (!safe.match(langId).hasMatch())
        return QString();
    return resFileName(QStringLiteral("lang/hints.") + langId + QStringLiteral(".htm"));
}

QByteArray hintSections(const QByteArray& text, const QByteArray& key)
{
    const QString wanted = QString::fromUtf8(key);
    QByteArray result;
    bool inSection = false;
    for (const QByteArray& raw : text.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith('$')) {
            // Each heading closes the section before it, so "$A, B" followed by "$C" gives key b
            // only the lines between them.
            inSection = false;
            for (const QByteArray& listed : line.mid(1).split(','))
                if (QString::fromUtf8(listed.trimmed()).compare(wanted, Qt::CaseInsensitive) == 0)
                    inSection = true;
        } else if (inSection) {
            result += line;
            result += '\n';
        }
    }
    return result;
}

QString HintFiles::hint(const QByteArray& key, const QString& langId)
{
    if (!m_generalRead) {
        m_general = fileRead(hintsFileName(), true); // raises "File not found" and stays unread
        m_generalRead = true;
    }
    if (langId != m_languageId) {
        // Recorded before the read, so the outcome is kept until another id arrives.
        m_languageId = langId;
        const QString name = languageHintsFileName(langId);
        m_language = name.isEmpty() ? QByteArray() : fileRead(name, false);
    }
    QByteArray result = hintSections(m_language, key);
    // A blank line inside a matching section yields LF, which is not empty and so prevents this
    // fallback.
    if (result.isEmpty())
        result = hintSections(m_general, key);
    const int nul = result.indexOf('\0');
    return QString::fromUtf8(nul < 0 ? result : result.left(nul));
}

QString getPreviewHint(const QByteArray& key, const QString& langId)
{
    static HintFiles files;
    return files.hint(key, langId);
}
