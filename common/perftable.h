#pragma once
// Performance tables: named sections with one time per core (milliseconds), per-core column sums, the
// idle time of each core against the busiest one, a reference measurement kept in the settings under
// "referencePerformance", and a fixed-width text report that can be read back as a reference.
//
// The measuring side (common/perfmeasure.h) belongs to the core: code without widgets calls it. GUI thread only.

#include "common/perfmeasure.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QVariantList>
#include <QVector>

struct PerfTableRow
{
    QByteArray name; // UTF-8, compared byte for byte
    QVector<float> times; // entry c: milliseconds of core c; rows may differ in length
    bool flag = false; // given at creation, read by nothing

    QVariantList toVariantList() const;
};

bool _PerfTableRowByNameLessThan(const PerfTableRow& a, const PerfTableRow& b);
bool _PerfTableRowByTimeLessThan(const PerfTableRow& a, const PerfTableRow& b);

class PerfTable
{
public:
    PerfTable();

    // Sets (does not add) the time of a core in the row of that name (the last one when several match),
    // appending the row when there is none. The core must not be negative.
    void addData(const QByteArray& name, int core, float ms, bool flag);
    void calcSumRow(); // names and fills the "TOTAL:" and "IDLE:" rows; nothing without rows
    void clear(); // drops the rows and reloads the stored reference
    void sortByName(); // case-insensitive
    void sortByTime(); // by row sum, ascending

    int numRows() const { return m_rows.size(); }
    int numCores() const;
    QByteArray name(int row) const; // "TOTAL" for row == numRows(), "" beyond
    int getRowIndex(const QString& name) const; // the highest matching index, -1 when none
    // A row's core time; the row's sum for core == numCores(); the column sum for row == numRows().
    float time(int row, int core) const;
    float totalTimeOfRow(int row) const;
    float totalTimeOfCore(int core) const; // column sum without the skipped rows
    float totalTime() const; // the busiest core's sum
    float idleTime(int core) const;
    float totalIdleTime() const;
    float coreUtilization(int core) const;
    float utilization() const;
    float totalRowTotalTime() const;
    float idleRowTotalTime() const;
    int maxTitleLen() const;

    QString readStored() const; // the settings value "referencePerformance"
    // JSON text (object or array) or a saved text report; an empty text reads the clipboard.
    void fillReference(const QString& text);
    void store(); // asks whether to store the current measurement or the clipboard's report
    bool hasReference() const;
    bool hasReference(const QString& name, int core, float& value) const;
    float totalRefTimeOfRow(const QString& name) const;
    float totalRefTimeOfCore(int core) const;
    int refNumCores() const;
    float totalRefTime() const;
    float totalRefRowTotalTime() const;
    float idleRefRowTotalTime() const;
    float totalIdleRefTimeOfCore(int core) const;
    float totaReflIdleTime() const;
    // current / reference; 1 when they differ by less than 0.01, 0 without a reference value
    float timeChangeValue(int row, int core) const;

    QString toJson() const;
    void saveJson(const QString& path) const;
    QString report(); // sorts the rows by name first; lines joined by CR LF

    const QVector<PerfTableRow>& rows() const { return m_rows; }
    const QJsonObject& reference() const { return m_reference; }
    const PerfTableRow& totalRow() const { return m_totalRow; }
    const PerfTableRow& idleRow() const { return m_idleRow; }

private:
    float columnSum(int core) const;
    QJsonArray refArray(const QString& key) const;

    QVector<PerfTableRow> m_rows;
    QJsonObject m_reference;
    PerfTableRow m_totalRow;
    PerfTableRow m_idleRow;
    int m_skipRow1 = -1;
    int m_skipRow2 = -1;
};

extern PerfTable perfTable;
