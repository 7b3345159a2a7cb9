#include "slicer/params/SlicerParams.h"

#include "slicer/params/CSV.h"

#include <QJsonValue>
#include <QLocale>
#include <QRegularExpression>

#include <cfloat>
#include <cmath>
#include <limits>
#include <type_traits>

namespace {

// The raft table offered by default: five line-fill layers, sparse at the bottom, the first drawn
// slowly. Column-aligned here; stored without the alignment blanks.
const char* const kDefaultRaftConfig = "Type; LayerHeight; FillDensity; Angle; ExtrusionAdjust; RaftSpeed\n"
                                       "1;    0.3;         0.10;        90;    1;               10.0\n"
                                       "1;    0.3;         0.30;        0;     1;               40.0\n"
                                       "1;    0.3;         1.00;        90;    1;               40.0\n"
                                       "1;    0.3;         1.00;        0;     1;               40.0\n"
                                       "1;    0.2;         1.00;        90;    1;               40.0\n";

// Text settings hold UTF-8 bytes that may carry a zero byte; only the part before it is text.
QString textBeforeNul(const QByteArray& bytes)
{
    const int nul = bytes.indexOf('\0');
    return QString::fromUtf8(bytes.constData(), nul < 0 ? bytes.size() : nul);
}

QByteArray utf8BeforeNul(const QString& text)
{
    const int nul = text.indexOf(QChar(0));
    return (nul < 0 ? text : text.left(nul)).toUtf8();
}

QByteArray withoutBlanksAndTabs(const QByteArray& bytes)
{
    QString s = textBeforeNul(bytes);
    s.remove(QLatin1Char(' '));
    s.remove(QLatin1Char('\t'));
    return s.toUtf8();
}

// Nearest single to a double. JSON numbers beyond the float range become infinities rather than
// an undefined conversion.
float narrowToFloat(double d)
{
    if (std::isfinite(d) && std::fabs(d) > double(FLT_MAX))
        return d > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    return static_cast<float>(d);
}

void readJson(const QJsonObject& o, const char* name, float& v)
{
    const QJsonValue j = o.value(QLatin1String(name));
    if (j.isDouble())
        v = narrowToFloat(j.toDouble());
}

void readJson(const QJsonObject& o, const char* name, qint32& v)
{
    const QJsonValue j = o.value(QLatin1String(name));
    if (!j.isDouble())
        return;
    const double d = j.toDouble();
    if (d == std::trunc(d) && d >= double(std::numeric_limits<qint32>::min())
        && d <= double(std::numeric_limits<qint32>::max()))
        v = static_cast<qint32>(d);
}

void readJson(const QJsonObject& o, const char* name, bool& v)
{
    const QJsonValue j = o.value(QLatin1String(name));
    if (j.isBool())
        v = j.toBool();
}

void readJson(const QJsonObject& o, const char* name, QByteArray& v)
{
    const QJsonValue j = o.value(QLatin1String(name));
    if (j.isString())
        v = utf8BeforeNul(j.toString());
}

QJsonValue toJsonValue(float v)
{
    if (!std::isfinite(v))
        return QJsonValue(QJsonValue::Null);
    return QJsonValue(double(v));
}
QJsonValue toJsonValue(qint32 v) { return QJsonValue(v); }
QJsonValue toJsonValue(bool v) { return QJsonValue(v); }
QJsonValue toJsonValue(const QByteArray& v) { return QJsonValue(textBeforeNul(v)); }

void fromVariant(const QVariant& var, float& v) { v = var.toFloat(); }
void fromVariant(const QVariant& var, qint32& v) { v = var.toInt(); }
void fromVariant(const QVariant& var, bool& v) { v = var.toBool(); }
void fromVariant(const QVariant& var, QByteArray& v) { v = var.toString().toUtf8(); }

void checkFinite(QStringList& problems, const char* name, float v)
{
    if (!std::isfinite(v))
        problems.append(QString::fromLatin1(name) + " is not a finite number");
}
template <typename T> void checkFinite(QStringList&, const char*, const T&) { }

bool isDecimalCell(const QString& cell)
{
    static const QRegularExpression re(QStringLiteral("^[+-]?\\.?[0-9]+(\\.[0-9]*)?$"));
    return re.match(cell).hasMatch();
}

} // namespace

QByteArray stripBlanksToUtf8(const char* text)
{
    if (!text)
        return QByteArray();
    QString s = QString::fromUtf8(text);
    s.remove(QLatin1Char(' '));
    s.remove(QLatin1Char('\t'));
    return s.toUtf8();
}

bool paramNumbersEqual(double a, double b)
{
    if (a == b)
        return true;
    const double scale = std::max({1.0, std::fabs(a), std::fabs(b)});
    return std::fabs(a - b) < 1e-4 * scale;
}

const int SlicerParams::mRaftConfigIndex = SlicerParams::findRaftConfigIndex();

SlicerParams::SlicerParams() { setDefaults(); }

SlicerParams::SlicerParams(const QByteArray& json) { fromJsonBytes(json); }

void SlicerParams::setDefaults()
{
#define X(kind, name, def) name = ZV_PARAM_TYPE_##kind(def);
#include "slicer/params/SlicerParamsList.h"
#undef X
    RaftConfig = stripBlanksToUtf8(kDefaultRaftConfig);
}

const std::array<ParamRow, SlicerParams::paramCount>& SlicerParams::rows()
{
    constexpr double Inf = std::numeric_limits<double>::infinity();
    static const std::array<ParamRow, paramCount> table = {{
#define ZV_SETTING(type, name, def, kind, lo, hi, unit, widget) {#name, ParamKind::kind, lo, hi, unit, #widget},
#include "slicer/params/SlicerParamsList.h"
#undef ZV_SETTING
    }};
    return table;
}

const ParamRow* SlicerParams::row(const QString& name)
{
    for (const ParamRow& r : rows())
        if (name == QLatin1String(r.name))
            return &r;
    return nullptr;
}

QStringList SlicerParams::paramNames()
{
    QStringList names;
    names.reserve(paramCount);
#define X(kind, name, def) names.append(QStringLiteral(#name));
#include "slicer/params/SlicerParamsList.h"
#undef X
    return names;
}

QJsonObject SlicerParams::toJsonObject() const
{
    QJsonObject o;
#define X(kind, name, def) o.insert(QLatin1String(#name), toJsonValue(name));
#include "slicer/params/SlicerParamsList.h"
#undef X
    return o;
}

QJsonDocument SlicerParams::toJson() const { return QJsonDocument(toJsonObject()); }

QByteArray SlicerParams::toJsonBytes() const { return toJson().toJson(QJsonDocument::Indented); }

void SlicerParams::fromJson(const QJsonDocument& doc)
{
    setDefaults();
    if (doc.isNull() || !doc.isObject())
        return;
    const QJsonObject o = doc.object();
    // A profile without its own bottom shell count takes the top one (read below).
    HShellCntBottom = -1;
#define X(kind, name, def) readJson(o, #name, name);
#include "slicer/params/SlicerParamsList.h"
#undef X
    RaftConfig = withoutBlanksAndTabs(RaftConfig);
    if (HShellCntBottom < 0)
        HShellCntBottom = HShellCnt;
}

void SlicerParams::fromJsonBytes(const QByteArray& json) { fromJson(QJsonDocument::fromJson(json)); }

QList<QVariant> SlicerParams::toVariantList() const
{
    QList<QVariant> list;
    list.reserve(paramCount);
#define X(kind, name, def) list.append(QVariant::fromValue(name));
#include "slicer/params/SlicerParamsList.h"
#undef X
    return list;
}

QMap<QString, QVariant> SlicerParams::toVariantMap() const
{
    QMap<QString, QVariant> map;
#define X(kind, name, def) map.insert(QStringLiteral(#name), QVariant::fromValue(name));
#include "slicer/params/SlicerParamsList.h"
#undef X
    return map;
}

void SlicerParams::fromVariantMap(const QMap<QString, QVariant>& map)
{
    // IslandHopping is deliberately not taken over: it keeps the record's value.
    const qint32 keepIslandHopping = IslandHopping;
#define X(kind, name, def) fromVariant(map.value(QStringLiteral(#name)), name);
#include "slicer/params/SlicerParamsList.h"
#undef X
    IslandHopping = keepIslandHopping;
}

bool SlicerParams::isNonComparableParam(int index) { return index == mRaftConfigIndex; }

bool SlicerParams::raftConfigEquals(const QVariant& a, const QVariant& b)
{
    static const QRegularExpression separators(QStringLiteral("[;\\r\\n()]"));
    const QStringList ca = a.toString().split(separators, Qt::KeepEmptyParts);
    const QStringList cb = b.toString().split(separators, Qt::KeepEmptyParts);
    if (ca.size() != cb.size())
        return false;
    for (int i = 0; i < ca.size(); ++i) {
        const QString& x = ca[i];
        const QString& y = cb[i];
        if (isDecimalCell(x) && isDecimalCell(y)) {
            bool okX = false, okY = false;
            const double dx = QLocale::c().toDouble(x, &okX);
            const double dy = QLocale::c().toDouble(y, &okY);
            // ".5.3" has the shape of a number but does not read as one: compare such cells as text.
            if (okX && okY) {
                if (!paramNumbersEqual(dx, dy))
                    return false;
                continue;
            }
        }
        if (x != y)
            return false;
    }
    return true;
}

bool SlicerParams::equals(const SlicerParams& a, const SlicerParams& b)
{
    const QList<QVariant> la = a.toVariantList();
    const QList<QVariant> lb = b.toVariantList();
    if (la.size() != lb.size())
        return false;
    for (int i = 0; i < la.size(); ++i) {
        const QVariant& va = la[i];
        const QVariant& vb = lb[i];
        if (isNonComparableParam(i)) {
            if (!raftConfigEquals(va, vb))
                return false;
        } else if (va.userType() == QMetaType::Float || va.userType() == QMetaType::Double) {
            if (!paramNumbersEqual(va.toDouble(), vb.toDouble()))
                return false;
        } else if (va != vb) {
            return false;
        }
    }
    return true;
}

int SlicerParams::findRaftConfigIndex()
{
    const QStringList names = paramNames();
    for (int i = 0; i < names.size(); ++i)
        if (names[i] == QLatin1String("RaftConfig"))
            return i;
    return -1;
}

int SlicerParams::raftLayerCount() const
{
    if (!RaftEnable)
        return 0;
    const QStringList lines = textBeforeNul(RaftConfig).split(QLatin1Char('\n'), Qt::KeepEmptyParts);
    int nonBlank = 0;
    for (const QString& line : lines)
        if (!line.trimmed().isEmpty())
            ++nonBlank;
    // The first non-blank line is the header row.
    return nonBlank - 1;
}

QStringList SlicerParams::unusableSettings() const
{
    QStringList problems;
    auto number = [](double v) { return QString::number(v, 'g', 9); };

#define X(kind, name, def) checkFinite(problems, #name, name);
#include "slicer/params/SlicerParamsList.h"
#undef X

    // Every number a job reads has a finite range, its row's in SlicerParamsList.h. Bounds are inclusive and
    // allow for the single-precision rounding of the dialog's percent fields. A non-finite float is reported
    // above and not here again. The rules between settings run at their row, so the messages keep its order.
    const int maxCount = 1000; // finer layer steps and raft layers: each is sliced like a layer
    auto inRange = [](double v, double lo, double hi) {
        const double slackLo = 1e-6 * std::max(1.0, std::fabs(lo)), slackHi = 1e-6 * std::max(1.0, std::fabs(hi));
        return !std::isfinite(v) || !(v < lo - slackLo || v > hi + slackHi);
    };
    bool layerHeightUsable = false;
    bool rangeBottomUsable = false;
    auto checkRaftTable = [&] {
        if (raftLayerCount() > maxCount) {
            problems.append(QStringLiteral("RaftConfig has more than ") + QString::number(maxCount) + " raft layers ("
                + QString::number(raftLayerCount()) + ")");
        } else if (RaftEnable) {
            // The cells of the raft layers that are built (types 0 to 3) within the table editor's ranges; a
            // missing or unreadable cell takes the job's default and is not checked. The first bad cell is told.
            struct Column
            {
                const char* name;
                double lo, hi;
            };
            static const Column columns[] = {{"LayerHeight", 0, 10}, {"FillDensity", 0, 1}, {"Angle", 0, 180},
                {"ExtrusionAdjust", 0.1, 10}, {"RaftSpeed", 0.5, 100}};
            const CSV table(QString::fromUtf8(RaftConfig), ";");
            const float absent = std::numeric_limits<float>::quiet_NaN();
            QString bad;
            for (int row = 0; row < table.rowCount() && bad.isEmpty(); ++row) {
                const int type = table.cellInt(row, "Type", 0);
                if (type < 0 || type > 3)
                    continue;
                for (const Column& c : columns) {
                    const float v = table.cellFloat(row, c.name, absent);
                    if (std::isnan(v) || (v >= c.lo - 1e-6 && v <= c.hi + 1e-6))
                        continue;
                    bad = QString("RaftConfig row %1: %2 must lie between %3 and %4 (is %5)")
                              .arg(row + 1)
                              .arg(c.name)
                              .arg(c.lo)
                              .arg(c.hi)
                              .arg(number(v));
                    break;
                }
            }
            if (!bad.isEmpty())
                problems.append(bad);
        }
    };
    // The rules beyond a single range, run after the row they follow in the list.
    auto ruleAfterRow = [&](const char* name, bool usable) {
        const QLatin1String key(name);
        if (key == QLatin1String("LayerHeight")) {
            layerHeightUsable = usable;
        } else if (key == QLatin1String("LayerRange_Bottom")) {
            rangeBottomUsable = usable;
        } else if (key == QLatin1String("LayerRange_Top")) {
            // A range that holds no height would slice nothing.
            if (rangeBottomUsable && usable && !(LayerRange_Top > LayerRange_Bottom))
                problems.append("LayerRange_Top must be above LayerRange_Bottom (the range " + number(LayerRange_Bottom)
                    + " to " + number(LayerRange_Top) + " is empty)");
        } else if (key == QLatin1String("VLHResolution")) {
            // Variable layer height: the finer steps are sliced like layers. Values below 2 switch the finer
            // steps off, so only the upper end sizes anything. A step finer than a micrometre moves no
            // printer's Z, and a tall model would be sliced millions of times.
            const double minFineStep = 0.001; // mm
            if (VLHResolution > maxCount)
                problems.append(QStringLiteral("VLHResolution must not be above ") + QString::number(maxCount) + " (is "
                    + QString::number(VLHResolution) + ")");
            else if (VLHEnabled && layerHeightUsable && VLHResolution >= 2 && LayerHeight / VLHResolution < minFineStep)
                problems.append(QStringLiteral("VLHResolution must not split LayerHeight into steps below ")
                    + QString::number(minFineStep) + " mm (" + number(LayerHeight) + " / "
                    + QString::number(VLHResolution) + ")");
        } else if (key == QLatin1String("RaftConfig")) {
            checkRaftTable();
        }
    };
    auto checkRow = [&](const char* name, const auto& value, double lo, double hi) {
        using T = std::decay_t<decltype(value)>;
        bool usable = true;
        if constexpr (std::is_same_v<T, float> || std::is_same_v<T, qint32>) {
            const double v = double(value);
            const QLatin1String key(name);
            // Settings of a switched-off feature are never read; a raft sets the first layer's height itself.
            const bool accelRamp = key == QLatin1String("AccelMax") || key == QLatin1String("AccelMinSpeed")
                || key == QLatin1String("AccelCornerCoef") || key == QLatin1String("AccelTimeStep");
            const bool read
                = !(accelRamp && !AccelEnable) && !(key == QLatin1String("VLHMinLayerHeight") && !VLHEnabled);
            if (key == QLatin1String("FirstLayerHeight") && RaftEnable)
                lo = 0;
            usable = std::isfinite(v) && inRange(v, lo, hi);
            if (read && !inRange(v, lo, hi))
                problems.append(QString(key) + " must lie between " + QString::number(lo) + " and "
                    + QString::number(hi) + " (is " + number(v) + ")");
        }
        ruleAfterRow(name, usable);
    };
    constexpr double Inf = std::numeric_limits<double>::infinity();
#define ZV_SETTING(type, name, def, kind, lo, hi, unit, widget) checkRow(#name, name, lo, hi);
#include "slicer/params/SlicerParamsList.h"
#undef ZV_SETTING
    return problems;
}
