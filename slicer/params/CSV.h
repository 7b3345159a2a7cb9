#pragma once
// A small ";"-separated table with a header row, as raft tables are written: cells addressed by row
// index and column name (matched without regard to case; the first of equal names wins), typed reads
// that fall back to a default, and a way back to text.
//
// Raft table columns: Type (int: 0 none, 1 lines, 2 square grid, 3 triangle grid), LayerHeight (mm),
// FillDensity (fraction), Angle (degrees), ExtrusionAdjust (factor), RaftSpeed (mm/s).

#include <QString>
#include <QStringList>
#include <QVector>

class CSV
{
public:
    QStringList columns; // header cells, trimmed
    QVector<QVector<QString>> rows; // one per non-blank line after the header, one cell per column

    CSV() = default;
    CSV(QString text, QString separator);

    // Replaces the whole content. Blank lines (also lines of white space only) are skipped; the first
    // remaining line is the header. A line with fewer parts gets empty cells, extra parts are dropped.
    void loadData(const QString& text, const QString& separator);

    int rowCount() const { return rows.size(); }

    // The default when the row is out of range or no column has that name.
    QString cellStr(int row, QString column, const QString& defaultValue) const;
    // Base-10 integer; the default when missing, empty or not an integer ("90.0" is not).
    int cellInt(int row, QString column, int defaultValue) const;
    // Number with "." as decimal point; the default when missing, empty, not a number or not finite.
    float cellFloat(int row, QString column, float defaultValue) const;
    bool cellBool(int row, QString column, bool defaultValue) const;
    // No effect when the row is out of range or no column has that name.
    void setCellStr(int row, QString column, const QString& value);

    // Every cell and column name followed by the separator, every line by "\n". Read back, the header's
    // trailing separator adds one more, empty-named column.
    QString toString(const QString& separator) const;

private:
    int columnIndex(const QString& column) const;
    const QString* cell(int row, const QString& column) const;
};
