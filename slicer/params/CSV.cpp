/*
 * Parses separated text into a header and rows of strings, and converts a cell to a number only
 * when it is asked for. Loading gives each row exactly as many cells as there are columns. Reads
 * go through cell(), which turns a bad row or an unknown column into a null pointer, and the typed
 * readers turn that into the caller's default.
 */
#include "slicer/params/CSV.h"

#include "common/values.h"

#include <cmath>

CSV::CSV(QString text, QString separator) { loadData(text, separator); }

void CSV::loadData(const QString& text, const QString& separator)
{
    columns.clear();
    rows.clear();
    QStringList lines = text.split(QLatin1Char('\n'), Qt::KeepEmptyParts);
    // Runs backwards, so that removing a line does not shift the ones still to be checked.
    for (int i = lines.size() - 1; i >= 0; --i)
        if (lines[i].trimmed().isEmpty())
            lines.removeAt(i);
    if (lines.isEmpty())
        return;
    // Trimming the line first also drops the CR of a CRLF line end. With ";" the line " 1; 0.3 ;"
    // gives "1", "0.3" and an empty third part.
    const auto splitTrimmed = [&](const QString& line) {
        QStringList parts = line.trimmed().split(separator, Qt::KeepEmptyParts, Qt::CaseSensitive);
        for (QString& p : parts)
            p = p.trimmed();
        return parts;
    };
    columns = splitTrimmed(lines[0]);
    rows.reserve(lines.size() - 1);
    for (int i = 1; i < lines.size(); ++i) {
        const QStringList parts = splitTrimmed(lines[i]);
        // Starts with one empty cell per column; a short line fills only the first ones. Under
        // three columns "1;0.3" becomes "1", "0.3", "".
        QVector<QString> row(columns.size());
        for (int c = 0; c < columns.size() && c < parts.size(); ++c)
            row[c] = parts[c];
        rows.append(row);
    }
}

int CSV::columnIndex(const QString& column) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (sameText(columns[i], column))
            return i;
    return -1;
}

const QString* CSV::cell(int row, const QString& column) const
{
    if (row < 0 || row >= rows.size())
        return nullptr;
    const int c = columnIndex(column);
    if (c < 0 || c >= rows[row].size())
        return nullptr;
    // Points into rows, so it is valid only until the table is changed or reloaded.
    return &rows[row][c];
}

QString CSV::cellStr(int row, QString column, const QString& defaultValue) const
{
    const QString* s = cell(row, column);
    return s ? *s : defaultValue;
}

int CSV::cellInt(int row, QString column, int defaultValue) const
{
    const QString* s = cell(row, column);
    if (!s)
        return defaultValue;
    bool ok = false;
    const int v = s->toInt(&ok, 10); // locale-independent
    return ok ? v : defaultValue;
}

float CSV::cellFloat(int row, QString column, float defaultValue) const
{
    const QString* s = cell(row, column);
    if (!s)
        return defaultValue;
    bool ok = false;
    const float v = s->toFloat(&ok); // "." as decimal point whatever the locale
    // "inf" and "nan" parse, but no raft layer can be built from them.
    return ok && std::isfinite(v) ? v : defaultValue;
}

bool CSV::cellBool(int row, QString column, bool defaultValue) const
{
    // Goes through the integer reader: "2" is true and "0" false, while the word "true" is not an
    // integer and gives the default.
    return cellInt(row, column, defaultValue ? 1 : 0) != 0;
}

void CSV::setCellStr(int row, QString column, const QString& value)
{
    if (row < 0 || row >= rows.size())
        return;
    const int c = columnIndex(column);
    if (c >= 0 && c < rows[row].size())
        rows[row][c] = value;
}

QString CSV::toString(const QString& separator) const
{
    // A table with columns A and B and one row 1, 2 becomes "A;B;", LF, "1;2;", LF. An empty table
    // still gives a single LF.
    QString out;
    for (const QString& c : columns)
        out += c + separator;
    out += QLatin1Char('\n');
    for (const QVector<QString>& row : rows) {
        for (const QString& c : row)
            out += c + separator;
        out += QLatin1Char('\n');
    }
    return out;
}
