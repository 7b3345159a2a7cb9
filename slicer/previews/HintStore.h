#pragma once
// The hint side of the preview pane: the hint text of every field key, its JSON forms (plain, and the
// hand-written form whose texts are wrapped in translation markers), translation in context "Hint", the
// plain mark-up hints are typed in and its HTML, and the dialog's field names, which hints set in bold.
// GUI thread only.

#include "slicer/previews/PreviewStore.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// The eight island print-order titles, each translated in context "Hint" from the title and ":"; an empty
// translation keeps the plain title.
QStringList printOrderModeTitles();

class HintStore
{
public:
    QHash<QString, QString> hints; // field key -> HTML (begins with "<") or mark-up
    QStringList fieldNames;
    QHash<QString, QStringList> fieldNameSupersets; // name -> the other names that contain it
    bool fieldNamesCollected = false;
    bool hintChanged = false;
    bool hintsModified = false;
    QString focusedFieldKey; // the key getHint("") answers for

    // The load when the pane is shown: the settings text "Hints" unless it is "EMPTY", else the resource
    // "DefaultHints.json"; an empty text makes every key take hintFile(key) instead. Nothing is cleared.
    void load(const QStringList& keys, const std::function<QString(const QByteArray&)>& hintFile);

    // The hint of the key (of the focused field for an empty key) with its heading, titles and bodies
    // translated; clears hintChanged.
    QString getHint(const QString& fieldKey);
    // Merges hints from a JSON text of either form; text that does not parse changes nothing.
    void hintsFromJson(const QString& text);
    // The whole table as indented JSON of HTML hints; translationSource gets one marker line per hint.
    QString hintsToJson(QString& translationSource) const;
    QString hintTextToHtml(const QString& text) const;
    // The editor's live rendering: headings one level larger than hintTextToHtml, every name marked.
    void highLightFieldNames(QString& text) const;

    // Gathers field names from the dialog's group boxes, labels and check boxes once, and fills in the
    // caption and label of each item of previews. Visits every page of the dialog's first tab widget and
    // ends on the page that was current.
    void collectFieldNamesFromUI(QWidget* settingsDialog, QHash<QString, PreviewItem>& previews);
    void addFieldName(const QString& name);
    static bool unpackFieldNames(const QString& name, QString& first, QString& second);
    QStringList collectFieldNamesFromText(const QString& text) const;
    static void cleanShortestFieldName(QStringList& names);
    bool isFieldName(const QString& text) const;
    static bool parseHintParagraph(const QString& line, QString& title, QString& body);

    static int indexOfMetaStart(const QString& text, int from, bool escaped);
    static int indexOfMetaEnd(const QString& text, int from, bool plain);
    static int lengthOfMetaStr(bool escaped);
};
