#pragma once
// Text helpers without state: splitting rich-text labels into markup and translatable text, plain text of
// such labels, a hand scan of JSON keys, replacing text, names contained in other names, and one-liners
// for lists, numbers, file names, colours and widgets.

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class QWidget;

// One piece of an HTML text: visible text to translate (translate true) or markup. Neighbouring pieces
// never share the flag: a piece of the same kind as the last one is appended to it.
struct HtmlTextPart
{
    QString text;
    bool translate = false;
};

// Cuts an HTML source into pieces in document order; every caller passes tagEnd ">" and tagStart "<".
// Style contents are markup; inside a list item, tags other than end tags that follow the item's first
// text are dropped, so the item's text stays one piece.
QList<HtmlTextPart> collectTextsFromHtmlSource(const QString& source, const QString& tagEnd, const QString& tagStart);
// Trimmed texts, a line feed for each paragraph end, heading end or line break; only "&gt;" is decoded.
QString toPlainText(const QString& html);
// Position of the opening quote of the next key (a quote directly followed by ':') at or after from, the
// key without quotes in key; -1 and an empty key when there is none. Escaped quotes are not recognised.
int nextKeyIndexInJson(const QString& json, int from, QString& key);
// Replaces non-overlapping occurrences (case-sensitive); returns their number. An empty search text
// replaces nothing.
int replaceInText(QString& text, const QString& what, const QString& with);
// Drops empty lines at the end and returns their number; the text then ends with one "\n" (or is empty).
int removeEmptyLinesFromEnd(QString& text);
// Each name mapped to the other names of the list that contain it, in list order; a name contained in no
// other has no entry. Quadratic in the number of names.
QHash<QString, QStringList> buildUpStringHashMap(const QStringList& names);
QMap<QString, QStringList> buildUpStringMap(const QStringList& names);

bool appendOnce(QString& list, const QString& item); // ", "-separated; false when already contained
QString toIdStr(int value, int width); // zero-padded decimal, never cut
void dumpToFile(const QByteArray& data, const QString& path, bool append); // failures ignored
int indexOfZeroMove(const QByteArray& gcode); // always -1

// "(x, y, z)" of a 3D vector with public fields x, y and z, in fixed notation with the given decimals.
template <class V> auto toString(const V& v, int decimals) -> decltype(v.x, v.y, v.z, QString())
{
    return QString("(%1, %2, %3)")
        .arg(QString::number(double(v.x), 'f', decimals), QString::number(double(v.y), 'f', decimals),
            QString::number(double(v.z), 'f', decimals));
}

QColor randomColorFrom(const QColor& base); // a lighter random variant; advances random()
QString removePrefix(const QString& name); // everything after the first "dc_"
// True when a parent, grandparent and so on (not the widget itself) has exactly this object name.
bool hasAncestor(const QWidget* widget, const QString& objectName);
QString fileNameWithPostFix(const QString& fileName, const QString& postfix); // before the last "."
void applicationInitAttributes();
// First index whose string equals text; -1 when none does or count < 1. A null entry reads as "".
int indexIn(const QString& text, const char* const* strings, int count);
QString getLine(const char* text); // up to the first line feed
