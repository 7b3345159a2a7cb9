/*
 * Collects milliseconds per named row and core, derives totals, idle time and utilisation, and
 * writes them as JSON or as a text table. addData fills the rows; calcSumRow has to run after it
 * and before toJson or the sum-row getters, which read the stored sum rows, while report works
 * from the live rows. A second data set, the reference, maps a row name to an array of core times;
 * it is loaded from the settings, the clipboard or a text report and serves the comparison
 * methods.
 */
#include "common/perftable.h"

#include "common/guihelpers.h"
#include "common/zvsettings.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTextStream>

#include <algorithm>
#include <cmath>

PerfTable perfTable;

namespace {

const char* const kReferenceKey = "referencePerformance";

float rowSum(const PerfTableRow& r)
{
    float s = 0;
    for (float t : r.times)
        s += t;
    return s;
}

float arraySum(const QJsonArray& a)
{
    float s = 0;
    for (const QJsonValue& v : a)
        s += float(v.toDouble());
    return s;
}

QJsonArray toArray(const QVector<float>& times)
{
    QJsonArray a;
    for (float t : times)
        a.append(double(t));
    return a;
}

// Text of a number as the report writes it; "inf" and "nan" for a division by a zero time.
QString num(float v, int decimals) { return QLocale::c().toString(double(v), 'f', decimals); }

// Percent first, then milliseconds: v 12.34 and p 50 give "| 50     12.3 ", 14 characters.
// fillReference relies on the time standing last in the cell.
QString cell(float v, float p, bool allCores)
{
    return QString(allCores ? "||" : "|") + num(p, 0).rightJustified(3) + num(v, 1).rightJustified(9) + " ";
}

// Width counts UTF-8 bytes, in step with maxTitleLen; a longer name is kept whole.
QString padded(const QByteArray& name, int width)
{
    QByteArray b = name;
    if (b.size() < width)
        b.append(QByteArray(width - b.size(), ' '));
    return QString::fromUtf8(b);
}

} // namespace

QVariantList PerfTableRow::toVariantList() const
{
    QVariantList list;
    for (float t : times)
        list.append(QVariant(t));
    return list;
}

bool _PerfTableRowByNameLessThan(const PerfTableRow& a, const PerfTableRow& b)
{
    return QString::fromUtf8(a.name).compare(QString::fromUtf8(b.name), Qt::CaseInsensitive) < 0;
}

bool _PerfTableRowByTimeLessThan(const PerfTableRow& a, const PerfTableRow& b) { return rowSum(a) < rowSum(b); }

PerfTable::PerfTable()
{
    m_totalRow.name = "?";
    m_idleRow.name = "?";
}

// A second call for the same name and core replaces the time, it does not add to it, and flag
// counts only when the row is created. A first call with core 2 and 5 ms stores {0, 0, 5}. core
// must not be negative.
void PerfTable::addData(const QByteArray& name, int core, float ms, bool flag)
{
    int found = -1;
    for (int i = m_rows.size() - 1; i >= 0; --i) {
        if (m_rows[i].name == name) {
            found = i;
            break;
        }
    }
    if (found < 0) {
        PerfTableRow row;
        row.name = name;
        row.flag = flag;
        m_rows.append(row);
        found = m_rows.size() - 1;
    }
    QVector<float>& times = m_rows[found].times;
    if (times.size() <= core)
        times.resize(core + 1); // new entries are zero
    times[core] = ms;
}

// Idle time is measured against the busiest core: core sums of 10 and 6 ms give a total row {10,
// 6} and an idle row {0, 4}. Without rows the sum rows keep what they held.
void PerfTable::calcSumRow()
{
    if (m_rows.isEmpty())
        return;
    m_totalRow.name = "TOTAL:";
    m_idleRow.name = "IDLE:";
    const float t = totalTime();
    for (int c = numCores() - 1; c >= 0; --c) {
        if (m_totalRow.times.size() <= c)
            m_totalRow.times.resize(c + 1);
        if (m_idleRow.times.size() <= c)
            m_idleRow.times.resize(c + 1);
        const float sum = totalTimeOfCore(c);
        m_totalRow.times[c] = sum;
        m_idleRow.times[c] = t - sum;
    }
}

// An empty stored text makes fillReference turn to the clipboard instead.
void PerfTable::clear()
{
    m_skipRow1 = -1;
    m_skipRow2 = -1;
    m_rows.clear();
    fillReference(readStored());
}

// Sorting moves rows, so an index taken from getRowIndex or used with name() before it no longer
// holds.
void PerfTable::sortByName() { std::sort(m_rows.begin(), m_rows.end(), _PerfTableRowByNameLessThan); }

// Ascending by the sum over all cores: the costliest row ends up last.
void PerfTable::sortByTime() { std::sort(m_rows.begin(), m_rows.end(), _PerfTableRowByTimeLessThan); }

// The widest row decides; shorter rows read as 0 for the cores they lack.
int PerfTable::numCores() const
{
    int n = 0;
    for (const PerfTableRow& r : m_rows)
        n = std::max(n, int(r.times.size()));
    return n;
}

QByteArray PerfTable::name(int row) const
{
    if (row >= 0 && row < m_rows.size())
        return m_rows[row].name;
    if (row == m_rows.size())
        return "TOTAL";
    return QByteArray();
}

// Compares a stored name only up to its first NUL character, case-sensitively.
int PerfTable::getRowIndex(const QString& name) const
{
    for (int i = m_rows.size() - 1; i >= 0; --i) {
        QByteArray n = m_rows[i].name;
        const int zero = n.indexOf('\0');
        if (zero >= 0)
            n.truncate(zero);
        if (QString::fromUtf8(n) == name)
            return i;
    }
    return -1;
}

// Serves a grid with one extra column and one extra row for the sums. With 3 rows on 2 cores,
// time(0, 2) is the first row's sum, time(3, 0) the sum of core 0 and time(3, 2) the grand total.
// Cells outside the data give 0.
float PerfTable::time(int row, int core) const
{
    const int n = numCores();
    if (row >= 0 && row < m_rows.size()) {
        const QVector<float>& times = m_rows[row].times;
        if (core >= 0 && core < times.size())
            return times[core];
        if (core == n) {
            float s = 0;
            for (int c = 0; c < n && c < times.size(); ++c)
                s += times[c];
            return s;
        }
        return 0;
    }
    if (row == m_rows.size() && row > 0 && core >= 0)
        return columnSum(core);
    return 0;
}

// The calls lead back into time() but end there: totalTimeOfCore asks only for real rows, which
// time() answers from m_rows.
float PerfTable::columnSum(int core) const
{
    if (core == numCores()) {
        float s = 0;
        for (int c = 0; c < core; ++c)
            s += totalTimeOfCore(c);
        return s;
    }
    return totalTimeOfCore(core);
}

float PerfTable::totalTimeOfRow(int row) const
{
    float s = 0;
    for (int c = 0, n = numCores(); c < n; ++c)
        s += time(row, c);
    return s;
}

float PerfTable::totalTimeOfCore(int core) const
{
    float s = 0;
    // A skip index of -1 matches no row, so nothing is left out then.
    for (int i = 0; i < m_rows.size(); ++i)
        if (i != m_skipRow1 && i != m_skipRow2)
            s += time(i, core);
    return s;
}

// The busiest core's sum, not the sum of the cores: 10 and 6 ms give 10.
float PerfTable::totalTime() const
{
    float t = 0;
    for (int c = 0, n = numCores(); c < n; ++c)
        t = std::max(t, totalTimeOfCore(c));
    return t;
}

float PerfTable::idleTime(int core) const { return totalTime() - totalTimeOfCore(core); }

float PerfTable::totalIdleTime() const
{
    float s = 0;
    for (int c = 0, n = numCores(); c < n; ++c)
        s += idleTime(c);
    return s;
}

// With no time measured this is 0 / 0, which is NaN and is turned into 0; a core with 6 of 10 ms
// gives 0.6.
float PerfTable::coreUtilization(int core) const
{
    const float u = totalTimeOfCore(core) / totalTime();
    return std::isnan(u) ? 0 : u;
}

// The mean over the cores: 1.0 and 0.6 give 0.8.
float PerfTable::utilization() const
{
    const int n = numCores();
    if (n == 0)
        return 0;
    float s = 0;
    for (int c = 0; c < n; ++c)
        s += coreUtilization(c);
    return s / float(n);
}

// Sums what calcSumRow last stored; times added since then are not in it.
float PerfTable::totalRowTotalTime() const { return rowSum(m_totalRow); }

float PerfTable::idleRowTotalTime() const { return rowSum(m_idleRow); }

int PerfTable::maxTitleLen() const
{
    int n = 0;
    for (const PerfTableRow& r : m_rows)
        n = std::max(n, int(r.name.size()));
    return n;
}

// ---- Reference ----

QString PerfTable::readStored() const { return theSettings.value(kReferenceKey, QString()).toString(); }

// Replaces the whole reference. Text that does not parse as JSON gives a null document, neither
// object nor array, and is then read as a text report.
void PerfTable::fillReference(const QString& text)
{
    QString source = text;
    if (source.isEmpty() && QGuiApplication::clipboard()) {
        source = QGuiApplication::clipboard()->text();
        const int zero = source.indexOf(QChar(0));
        if (zero >= 0)
            source.truncate(zero);
    }
    const QJsonDocument doc = QJsonDocument::fromJson(source.toUtf8());
    if (doc.isObject() || doc.isArray()) {
        m_reference = doc.object();
        return;
    }
    // A saved text report: "key | ... v | ... v || ... v" per line; the last number of each cell counts.
    QMap<QString, QJsonArray> keys;
    for (const QString& line : source.split('\n', Qt::KeepEmptyParts)) {
        if (line.isEmpty())
            continue;
        const QStringList parts = line.split('|', Qt::KeepEmptyParts);
        QString key = parts[0].trimmed();
        QJsonArray numbers;
        for (int i = 1; i < parts.size(); ++i) {
            // The "||" before the all-cores cell leaves an empty part; unskipped, it would append
            // a 0 and push that cell's number one place back.
            if (parts[i].isEmpty())
                continue;
            // Trimming also drops the CR that splitting a CR LF report at LF leaves on the last
            // cell.
            const QString piece = parts[i].trimmed().split(' ', Qt::KeepEmptyParts).last().trimmed();
            numbers.append(double(piece.toFloat()));
        }
        // The text report writes these names without the colon, toJson with it. Text keys take the
        // JSON spelling, which totalRefTimeOfCore and refNumCores look up.
        if (key == "TOTAL")
            key = "TOTAL:";
        else if (key == "IDLE")
            key = "IDLE:";
        // A key that occurs twice keeps the numbers of its later line.
        keys.insert(key, numbers);
    }
    QJsonObject ref;
    for (auto it = keys.cbegin(); it != keys.cend(); ++it)
        ref.insert(it.key(), it.value());
    m_reference = ref;
}

void PerfTable::store()
{
    QMessageBox box(QMessageBox::Information, "Store Performance values",
        QStringList {"You can store reference Performance values.", "Choose Current to save actual measurement, or ",
            "choose Clipboard if you have the text on it with a saved report!"}
            .join('\n'),
        QMessageBox::NoButton, nullptr);
    QPushButton* current = box.addButton("Current", QMessageBox::YesRole);
    QPushButton* clipboard = box.addButton("Clipboard", QMessageBox::NoRole);
    QPushButton* cancel = box.addButton("Cancel", QMessageBox::RejectRole);
    box.setEscapeButton(cancel);
    QAbstractButton* answer = runMessageBox(box);
    if (answer == current) {
        // toJson includes the stored sum rows, so calcSumRow has to be up to date here.
        const QString text = toJson();
        theSettings.setValue(kReferenceKey, text, false);
        fillReference(text);
    } else if (answer == clipboard) {
        // The empty text is what makes fillReference read the clipboard.
        fillReference(QString());
    }
}

// An unknown key gives an empty array, so sums over it are 0.
QJsonArray PerfTable::refArray(const QString& key) const { return m_reference.value(key).toArray(); }

bool PerfTable::hasReference() const
{
    if (m_reference.contains("TOTAL:"))
        return !refArray("TOTAL:").isEmpty();
    return !refArray("TOTAL").isEmpty();
}

// value is written only when the answer is true.
bool PerfTable::hasReference(const QString& name, int core, float& value) const
{
    if (!m_reference.contains(name))
        return false;
    const QJsonArray a = refArray(name);
    if (a.size() <= core)
        return false;
    value = float(a.at(core).toDouble());
    return true;
}

float PerfTable::totalRefTimeOfRow(const QString& name) const { return arraySum(refArray(name)); }

float PerfTable::totalRefTimeOfCore(int core) const
{
    const QJsonArray a = refArray("TOTAL:");
    return core >= 0 && core < a.size() ? float(a.at(core).toDouble()) : 0;
}

// At least 1, even without a reference.
int PerfTable::refNumCores() const
{
    const int n = refArray("TOTAL:").size();
    return n > 0 ? n : 1;
}

float PerfTable::totalRefTime() const
{
    float t = 0;
    for (int c = 0, n = numCores(); c < n; ++c)
        t = std::max(t, totalRefTimeOfCore(c));
    return t;
}

float PerfTable::totalRefRowTotalTime() const { return totalRefTimeOfRow("TOTAL:"); }

float PerfTable::idleRefRowTotalTime() const { return totalRefTimeOfRow("IDLE:"); }

float PerfTable::totalIdleRefTimeOfCore(int core) const
{
    const QJsonArray a = refArray("IDLE");
    return core >= 0 && core < a.size() ? float(a.at(core).toDouble()) : 0;
}

float PerfTable::totaReflIdleTime() const { return totalRefTimeOfRow("IDLE"); }

// 0 means no reference, 1 no noticeable change (less than 0.01 ms apart, which also covers two
// zero times), otherwise the ratio: 12 ms against 10 ms gives 1.2, slower than the reference.
float PerfTable::timeChangeValue(int row, int core) const
{
    float ref = 0;
    if (!hasReference(QString::fromUtf8(name(row)), core, ref))
        return 0;
    const float cur = time(row, core);
    if (std::fabs(cur - ref) < 0.01f)
        return 1;
    return cur / ref;
}

// ---- Output ----

QString PerfTable::toJson() const
{
    QJsonObject o;
    for (const PerfTableRow& r : m_rows)
        o.insert(QString::fromUtf8(r.name), toArray(r.times));
    // Until calcSumRow has run, both sum rows are named "?" and would share one key.
    o.insert(QString::fromUtf8(m_idleRow.name), toArray(m_idleRow.times));
    o.insert(QString::fromUtf8(m_totalRow.name), toArray(m_totalRow.times));
    return QString::fromUtf8(QJsonDocument(o).toJson());
}

void PerfTable::saveJson(const QString& path) const
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    // Declared after the file, so it is destroyed first and flushes its buffer while the file is
    // still open.
    QTextStream out(&f);
    out.setCodec("UTF-8");
    out << toJson();
}

// Leaves the rows sorted by name as a side effect.
QString PerfTable::report()
{
    sortByName();
    const int n = numCores();
    const int l = maxTitleLen() + 1;
    // 14 characters per cell plus the title column, with one more cell for the all-cores sum: 2
    // cores and l = 10 give 52.
    const int w = n > 1 ? (n + 1) * 14 + l : n * 14 + l;
    const float t = totalTime();
    // The time all cores together had available, the base of the all-cores percentages: 2 cores at
    // t = 10 ms offer 20 ms, so a sum of 16 ms shows as 80.
    const float m = t * float(n);

    QStringList lines;
    QString title = " PerfReport [" + _perfTitle + "] ";
    while (title.size() < w)
        title = "=" + title + "=";
    lines << " " + title;

    QString header = " " + padded("Title", l);
    for (int c = 0; c < n; ++c)
        header += "|" + QString(" Core %1").arg(c).leftJustified(12) + " ";
    if (n > 1)
        header += "|" + QString("| All cores").leftJustified(12) + " ";
    lines << header;

    const QString separator = " " + QString(w, '-');
    lines << separator;

    // The skip rows are listed as well; only the totals leave them out.
    for (int r = 0; r < m_rows.size(); ++r) {
        QString line = " " + padded(m_rows[r].name, l);
        for (int c = 0; c < n; ++c) {
            const float v = time(r, c);
            line += cell(v, v / t * 100.0f, false);
        }
        if (n > 1) {
            const float sum = time(r, n);
            line += cell(sum, sum / m * 100.0f, true);
        }
        lines << line;
    }
    lines << separator;

    // A single core is itself the busiest, so its idle time would just be 0.
    if (n >= 2) {
        QString line = " " + padded("IDLE", l);
        for (int c = 0; c < n; ++c) {
            const float v = t - totalTimeOfCore(c);
            line += cell(v, v / t * 100.0f, false);
        }
        const float idle = totalIdleTime();
        line += cell(idle, idle / m * 100.0f, true);
        lines << line;
    }

    QString total = " " + padded("TOTAL", l);
    float all = 0;
    for (int c = 0; c < n; ++c) {
        const float v = totalTimeOfCore(c);
        all += v;
        total += cell(v, v / t * 100.0f, false);
    }
    if (n > 1)
        total += cell(all, all / m * 100.0f, true);
    lines << total;
    lines << separator;
    return lines.join("\r\n");
}
