/*
 * Loads, translates and writes back the hint texts, and works out which words in them are field
 * names. Hints enter the table through load or hintsFromJson, getHint hands one out translated,
 * and hintsToJson turns the whole table into JSON plus marker lines that repeat the same texts as
 * translation sources. The functions that make HTML look names up in fieldNames, which
 * collectFieldNamesFromUI fills from the dialog; while that list is empty they recognise just the
 * print-order titles.
 */
#include "slicer/previews/HintStore.h"

#include "common/texthelpers.h"
#include "common/utils.h"
#include "common/zvsettings.h"
#include "slicer/params/IslandOrderOptions.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

namespace {
// The start marks end at the comma, before the text's opening quote, while the end marks include
// the closing quote. The escaped pair matches the same call where its quotes are preceded by
// backslashes.
const QString metaPlain = "QT_TRANSLATE_NOOP(\"Hint\",";
const QString metaEscaped = "QT_TRANSLATE_NOOP(\\\"Hint\\\",";
const QString endPlain = "\")";
const QString endEscaped = "\\\")";

// Without a matching translation, translate returns the source text, so callers can put the result
// in place of the original without asking whether a translation exists.
QString translated(const QString& text) { return QCoreApplication::translate("Hint", text.toUtf8().constData()); }
} // namespace

QStringList printOrderModeTitles()
{
    QStringList titles;
    for (const IslandOrderOption& o : islandOrderOptions) {
        // An untranslated title comes back as its source, colon included: a short form "X" is then
        // listed as "X:".
        const QString t = translated(o.shortForm + ":");
        titles << (t.isEmpty() ? o.shortForm : t);
    }
    return titles;
}

int HintStore::indexOfMetaStart(const QString& text, int from, bool escaped)
{
    return text.indexOf(escaped ? metaEscaped : metaPlain, from);
}

// The flag has the opposite sense to the one of indexOfMetaStart: for unescaped marks pass false
// there and true here. Both return -1 when nothing is found.
int HintStore::indexOfMetaEnd(const QString& text, int from, bool plain)
{
    return text.indexOf(plain ? endPlain : endEscaped, from);
}

int HintStore::lengthOfMetaStr(bool escaped) { return (escaped ? metaEscaped : metaPlain).size(); }

void HintStore::load(const QStringList& keys, const std::function<QString(const QByteArray&)>& hintFile)
{
    // "EMPTY" also stands for a missing setting. A stored text that is really empty is a different
    // case: it skips the resource and goes on to hintFile.
    QString text = theSettings.value("Hints", "EMPTY").toString();
    if (text == "EMPTY") {
        const QByteArray res = resRead("DefaultHints.json", false);
        // Just the bytes before the first NUL count, so a resource that starts with one gives an
        // empty text and leads to hintFile as well.
        const int nul = res.indexOf('\0');
        text = QString::fromUtf8(nul < 0 ? res : res.left(nul));
    }
    if (!text.isEmpty()) {
        hintsFromJson(text);
        return;
    }
    // Hints already held for these keys are overwritten, with an empty text if no hintFile was
    // given.
    for (const QString& key : keys)
        hints[key] = hintFile ? hintFile(key.toUtf8()) : QString();
}

namespace {
// The marker calls replaced by the translations of their texts; a call without end mark drops the rest.
QString resolveMarkers(const QString& text)
{
    QString out;
    int from = 0;
    for (;;) {
        const int i = HintStore::indexOfMetaStart(text, from, false);
        if (i < 0) {
            out += text.midRef(from);
            break;
        }
        out += text.midRef(from, i - from);
        // The start mark has 25 characters. For a call at 0 with the text Abc, inner is 26, end is
        // 29 (the closing quote) and the search goes on at 31, after the parenthesis.
        const int inner = i + HintStore::lengthOfMetaStr(false) + 1; // the opening quote is skipped
        const int end = HintStore::indexOfMetaEnd(text, inner, true);
        if (end < 0)
            break;
        out += translated(text.mid(inner, end - inner));
        from = end + endPlain.size();
    }
    return out;
}

// A hint becomes a JSON string body: line feeds as "\n", and quotes and backslashes escaped, so that one
// hint holding them cannot make the whole rebuilt text unreadable.
QString jsonStringBody(QString value)
{
    // Backslashes must come first: done after the quotes, this step would double the backslash
    // just put before a quote, and the quote would end the JSON string early.
    value.replace('\\', "\\\\");
    value.replace('"', "\\\"");
    value.replace('\n', "\\n");
    return value;
}

// Each value is taken to end where the next key is found, so a key is written only once its
// successor is known. The last key found serves as the end of the value before it and is not
// written itself.
QString rebuildJson(const QString& text)
{
    QString json = "{\n";
    QString key;
    int k = nextKeyIndexInJson(text, 1, key);
    while (k >= 0) {
        QString nextKey;
        const int next = nextKeyIndexInJson(text, k + key.size() + 2, nextKey);
        if (next < 0)
            break;
        const int start = k + key.size() + 3;
        const QString value = toPlainText(text.mid(start, next + 1 - start));
        json += '"' + key + "\": \"" + jsonStringBody(value) + "\",\n";
        k = next;
        key = nextKey;
    }
    // The pairs above all end in a comma, which JSON forbids before the closing brace; this last
    // entry makes the commas valid.
    json += "\"dummy\" : \"\"\n}\n";
    return json;
}
} // namespace

void HintStore::hintsFromJson(const QString& text)
{
    QString json = text;
    // A single unescaped marker makes the whole text count as hand-written. The markers are
    // resolved before rebuildJson runs, so quotes brought in by a translation are still escaped
    // there.
    if (text.contains(metaPlain)) {
        json = resolveMarkers(text);
        json.replace("\n", "\r\n");
        json = rebuildJson(json);
    }
    json.remove(QString(" \" ,\r\r\\n"));
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8());
    if (!doc.isObject())
        return;
    const QJsonObject o = doc.object();
    // Keys present in the JSON replace the stored hint, and other hints stay. A value that is not
    // a string becomes an empty hint.
    for (auto it = o.begin(); it != o.end(); ++it)
        hints[it.key()] = it.value().toString();
}

QString HintStore::hintsToJson(QString& translationSource) const
{
    translationSource.clear();
    QJsonObject o;
    for (auto it = hints.cbegin(); it != hints.cend(); ++it) {
        // getHint reads through operator[], which leaves an entry under the empty key when it is
        // called with no key and no focused field; that entry is not written.
        if (it.key().isEmpty())
            continue;
        const QString& text = it.value();
        // A leading "<" marks a hint as HTML already, so it is not converted twice. For other
        // hints the bold names depend on the field names known at this moment.
        const QString html = text.startsWith('<') ? text : hintTextToHtml(text);
        if (!text.isEmpty())
            translationSource += metaPlain + '"' + html + "\");\r";
        o[it.key()] = html;
    }
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Indented));
}

bool HintStore::parseHintParagraph(const QString& line, QString& title, QString& body)
{
    const int colon = line.indexOf(':');
    // A colon at position 0 makes no title. "Width: of a line" gives the title "Width" and the
    // body " of a line"; the body keeps its leading space, which is then part of the text looked
    // up for translation.
    if (colon >= 1) {
        title = line.left(colon).trimmed();
        body = line.mid(colon + 1);
        return true;
    }
    title.clear();
    body = line;
    return false;
}

QString HintStore::getHint(const QString& fieldKey)
{
    const QString key = fieldKey.isEmpty() ? focusedFieldKey : fieldKey;
    QString result = hints[key];
    // The lines are split off before any replacement, so each lookup uses the original wording.
    // HTML from hintTextToHtml has no line feeds and is therefore looked up as one text, the same
    // one that hintsToJson writes into its marker line.
    const QStringList lines = result.split('\n');
    for (int i = lines.size() - 1; i >= 0; --i) {
        const QString& line = lines[i];
        if (line.isEmpty())
            continue;
        if (i == 0) {
            replaceInText(result, line, translated(line));
            continue;
        }
        QString title, body;
        parseHintParagraph(line, title, body);
        if (!title.isEmpty())
            replaceInText(result, title, translated(title));
        if (!body.isEmpty()) {
            const QString t = translated(body);
            // A body whose translation is exactly a field name is left as it stands.
            if (!fieldNames.contains(t))
                replaceInText(result, body, t);
        }
    }
    hintChanged = false;
    return result;
}

// Joins three searches, all case-sensitive: print-order titles, names with longer relatives, and
// all field names. A name found by two of them is listed twice, and the last search also adds
// names the second one passed over, so a caller that wants just the longest names runs
// cleanShortestFieldName on the result.
QStringList HintStore::collectFieldNamesFromText(const QString& text) const
{
    QStringList found;
    for (const QString& title : printOrderModeTitles())
        if (text.contains(title))
            found << title;
    for (auto it = fieldNameSupersets.cbegin(); it != fieldNameSupersets.cend(); ++it) {
        if (!text.contains(it.key()))
            continue;
        bool inLonger = false;
        for (const QString& longer : it.value())
            inLonger = inLonger || text.contains(longer);
        if (!inLonger)
            found << it.key();
    }
    for (const QString& name : fieldNames)
        if (text.contains(name))
            found << name;
    return found;
}

// Drops each name that is part of a different name in the list, keeping the order: "Infill",
// "Infill Density", "Width" becomes "Infill Density", "Width". Equal names do not remove each
// other, so duplicates stay.
void HintStore::cleanShortestFieldName(QStringList& names)
{
    QStringList kept;
    for (const QString& name : names) {
        bool inside = false;
        for (const QString& other : names)
            inside = inside || (other != name && other.contains(name));
        if (!inside)
            kept << name;
    }
    names = kept;
}

namespace {
// A paragraph with every occurrence of each name, in the order given, set in bold (so a name listed twice
// nests its mark).
QString boldParagraph(QString line, const QStringList& names)
{
    // A group box or label without text supplies an empty name, which every line contains; it has
    // nothing to mark. The order matters too: once a short name is marked, the tags split a longer
    // name around it, which is then no longer found.
    for (const QString& name : names)
        if (!name.isEmpty())
            replaceInText(line, name, "<b>" + name + "</b>");
    return "<p>" + line + "</p>";
}
} // namespace

// The first line becomes the heading, at a lower level if it holds a field name, and its names are
// not set in bold. Any non-empty text gives a result that begins with "<", which hintsToJson
// relies on.
QString HintStore::hintTextToHtml(const QString& text) const
{
    if (text.isEmpty())
        return {};
    const QStringList lines = text.split('\n');
    QString html;
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        QStringList names = collectFieldNamesFromText(line);
        cleanShortestFieldName(names);
        if (i == 0) {
            html += names.isEmpty() ? "<h2>" + line + "</h2>" : "<h3>" + line + "</h3>";
            continue;
        }
        html += boldParagraph(line, names);
    }
    return html;
}

void HintStore::highLightFieldNames(QString& text) const
{
    if (text.isEmpty())
        return;
    QString html;
    bool headingDone = false;
    for (const QString& line : text.split('\n')) {
        if (line.isEmpty()) {
            html += "<br />";
            continue;
        }
        const QStringList names = collectFieldNamesFromText(line);
        if (!headingDone) {
            headingDone = true;
            html += names.isEmpty() ? "<h1>" + line + "</h1>" : "<h2>" + line + "</h2>";
            continue;
        }
        html += boldParagraph(line, names);
    }
    text = html;
}

bool HintStore::isFieldName(const QString& text) const
{
    return fieldNames.contains(text) || printOrderModeTitles().contains(text);
}

// Splits a caption that names two fields with a slash, such as "LeadIn/LeadOut Radius" into
// "LeadIn Radius" and "LeadOut Radius". When it returns false, first and second are untouched.
bool HintStore::unpackFieldNames(const QString& name, QString& first, QString& second)
{
    if (!name.contains('/'))
        return false;
    const QStringList words = name.split(' ');
    if (name.contains("LeadIn")) {
        if (words.size() < 2)
            return false;
        first = "LeadIn " + words[1];
        second = "LeadOut " + words[1];
        return true;
    }
    // With two words the slash may be in either one: "Top/Bottom Layers" gives "Top Layers" and
    // "Bottom Layers", and "Layer Height/Width" gives "Layer Height" and "Layer Width".
    if (words.size() == 2) {
        const QStringList parts = words[0].split('/');
        if (parts.size() == 2) {
            first = parts[0] + ' ' + words[1];
            second = parts[1] + ' ' + words[1];
            return true;
        }
        const QStringList tail = words[1].split('/');
        if (tail.size() < 2)
            return false;
        first = words[0] + ' ' + tail[0];
        second = words[0] + ' ' + tail[1];
        return true;
    }
    // With one word, or three and more, just the first word is split and the others are dropped:
    // "Top/Bottom Layer Count" gives "Top" and "Bottom".
    const QStringList parts = words[0].split('/');
    if (parts.size() != 2)
        return false;
    first = parts[0];
    second = parts[1];
    return true;
}

void HintStore::addFieldName(const QString& name)
{
    // The same caption arrives repeatedly, because collectFieldNamesFromUI examines the items
    // again on each page it visits.
    if (fieldNames.contains(name))
        return;
    fieldNames << name;
    QString first, second;
    if (unpackFieldNames(name, first, second))
        fieldNames << first << second;
}

void HintStore::collectFieldNamesFromUI(QWidget* settingsDialog, QHash<QString, PreviewItem>& previews)
{
    // The dialog must be on screen at the first call: widgets of a hidden window count as
    // invisible and get no caption, and the flag set at the end prevents a second pass.
    if (fieldNamesCollected || !settingsDialog)
        return;
    QTabWidget* tabs = settingsDialog->findChild<QTabWidget*>();
    for (QGroupBox* box : settingsDialog->findChildren<QGroupBox*>())
        addFieldName(box->title());
    for (QLabel* label : settingsDialog->findChildren<QLabel*>())
        addFieldName(label->text());

    auto examine = [&](PreviewItem& item) {
        QWidget* w = item.widget;
        if (!w || !w->isVisible())
            return;
        auto* check = qobject_cast<QCheckBox*>(w);
        if (check) {
            item.caption = check->text();
            addFieldName(item.caption);
            return;
        }
        // Check boxes were handled above wherever they are; any other widget is captioned only if
        // its direct parent is a group box.
        auto* parentBox = qobject_cast<QGroupBox*>(w->parentWidget());
        if (!parentBox)
            return;
        if (auto* box = qobject_cast<QGroupBox*>(w)) {
            item.caption = box->title();
            return;
        }
        const QPoint g = w->mapToGlobal(QPoint(0, 0));
        for (QLabel* label : parentBox->findChildren<QLabel*>()) {
            // A label belongs to the widget if its top right corner is level with the widget's top
            // left corner, within one pixel, and nearer than the limit. With the widget at x 300,
            // a label ending at 220 matches (80 < 87), but one ending at 210 needs a push button
            // or a slash in its text. If several match, the last one wins.
            const QPoint p = label->mapToGlobal(QPoint(label->width(), 0));
            const int limit = qobject_cast<QPushButton*>(w) ? 110 : label->text().contains('/') ? 101 : 87;
            if (std::abs(p.y() - g.y()) <= 1 && std::abs(p.x() - g.x()) < limit) {
                item.label = label;
                item.caption = label->text();
            }
        }
    };

    const int count = tabs ? tabs->count() : 0;
    const int start = tabs ? tabs->currentIndex() : 0;
    // Widgets on a page are visible only while it is current, so each page is brought up in turn.
    // The extra round returns to the start: with 3 pages and page 1 current, the visits are 1, 2,
    // 0, 1.
    for (int i = 0; count > 0 && i <= count; ++i) {
        tabs->setCurrentIndex((start + i) % count);
        for (PreviewItem& item : previews)
            examine(item);
    }
    // Built when the list is complete; addFieldName does not update it.
    fieldNameSupersets = buildUpStringHashMap(fieldNames);
    fieldNamesCollected = true;
}
