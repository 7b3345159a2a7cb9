#pragma once
// The hint files: plain texts of HTML fragments in sections, each headed by a line "$Key1, Key2, ..." that
// names the setting keys it describes. The general file "hints.htm" and the language file
// "lang/hints.<language id>.htm" are found beside the program first, else among the resources (which hold
// the general file and the German, Hungarian and Russian ones). The preview pane asks them last, when
// neither the settings nor the shipped hints hold a text. GUI thread only.

#include <QByteArray>
#include <QString>

// The general file's name, as resolved beside the program or among the resources.
QString hintsFileName();
// The language file's name for an id; empty for an id that is not made of letters, digits, "_" and "-"
// only, so no id can lead out of the program's folder.
QString languageHintsFileName(const QString& langId);

// The lines of every section of text that names key (ignoring case and blanks), each trimmed and ended by
// LF, in file order; empty when no section names it.
QByteArray hintSections(const QByteArray& text, const QByteArray& key);

// The two files' texts, read when first needed: the general file once, the language file again whenever the
// language id changes (one language file is held at a time).
class HintFiles
{
public:
    // The key's sections of the language file, or of the general file when the language file has none.
    QString hint(const QByteArray& key, const QString& langId);

private:
    QByteArray m_general;
    bool m_generalRead = false;
    QByteArray m_language;
    QString m_languageId; // of m_language; empty at first, so an empty id reads no language file
};

// The hint of a setting key from the program's one HintFiles: the language file's sections when it has any for the key,
// else the general file's; empty when neither names it. An empty language id reads no language file. The texts are
// read once (the language file again when the id changes). A missing general file raises the common "File not found"
// error and is tried again next time.
QString getPreviewHint(const QByteArray& key, const QString& langId = QString());
