#pragma once
// The slicing profile: one flat value record of the 163 settings that steer slicing and G-code output.
//
// Every job slices with its own copy; presets, profile files (".zvsp") and the trailer of every G-code
// file carry it as JSON. The record stores values exactly as given: no clamping, no relations between
// settings. A job that is about to run asks unusableSettings() for the values it cannot work with.
//
// Members carry the settings' names (the JSON keys and the dialogs' widget keys): params.LayerHeight.
// Units: mm, mm/s, degrees, degrees Celsius and seconds unless noted; factors are fractions (1 = 100 %),
// width factors multiply ExtrusionWidth and speed factors DrawSpeed. The full list with defaults, ranges,
// units and the settings dialog's widgets is SlicerParamsList.h; rows() gives its columns as data.

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>

// The UTF-8 bytes of a NUL-terminated text with every blank and tab removed; line ends and all other
// characters stay. A null pointer gives an empty array. Raft tables are written column-aligned in the
// source and stored without their alignment blanks.
QByteArray stripBlanksToUtf8(const char* text);

// Two numbers of a profile count as equal when they are equal, or when they differ by less than
// 1e-4 x max(1, |a|, |b|): an absolute tolerance below magnitude 1, a relative one above. NaN equals nothing.
bool paramNumbersEqual(double a, double b);

// How the expert settings dialog shows a setting: the kind column of SlicerParamsList.h.
enum class ParamKind { Unshown, Number, Percent, Count, Seconds, Check, Group, Choice, Text, Table };

// The columns of a row of SlicerParamsList.h beyond the record's own.
struct ParamRow
{
    const char* name;
    ParamKind kind;
    double min, max; // the inclusive range a job accepts, percent settings as fractions; infinite: no bound
    const char* unit; // the dialog field's suffix exactly as shown, "" where it shows none
    const char* widget; // the dialog's widget object name, "" where it has none
};

// A setting's name as text, checked by the compiler: ZV_PARAM_KEY(LayerHeight) is "LayerHeight", and a name
// that is no setting does not compile. For key lists that must name settings.
#define ZV_PARAM_KEY(name) ((void)sizeof(decltype(SlicerParams::name)), #name)

class SlicerParams
{
public:
#define ZV_PARAM_TYPE_FLOAT float
#define ZV_PARAM_TYPE_INT qint32
#define ZV_PARAM_TYPE_BOOL bool
#define ZV_PARAM_TYPE_TEXT QByteArray // UTF-8
#define X(kind, name, def) ZV_PARAM_TYPE_##kind name;
#include "slicer/params/SlicerParamsList.h"
#undef X

    // Every setting at its default.
    SlicerParams();
    // The defaults overlaid with what the JSON text holds (fromJsonBytes).
    explicit SlicerParams(const QByteArray& json);

    void setDefaults();

    // The 163 setting names in record order; a new list on every call, so look a position up once.
    static QStringList paramNames();
    static constexpr int paramCount = 163;
    // The rows in record order, and the row of one setting (null for a name that is no setting).
    static const std::array<ParamRow, paramCount>& rows();
    static const ParamRow* row(const QString& name);

    // ---- JSON form: one member per setting, keyed by its name ----
    // Floats are written widened to double (non-finite ones as null), ints and bools as they are,
    // texts as strings up to their first zero byte.
    QJsonObject toJsonObject() const;
    QJsonDocument toJson() const;
    // Indented UTF-8 text; the members come in ascending key order.
    QByteArray toJsonBytes() const;
    // Starts from the defaults; a member that is missing or of the wrong kind leaves its setting at the
    // default. RaftConfig loses its blanks and tabs; a missing or negative HShellCntBottom takes HShellCnt.
    // Nothing is reported: unreadable text gives all defaults.
    void fromJson(const QJsonDocument& doc);
    void fromJsonBytes(const QByteArray& json);

    // ---- Variant forms, in record order; floats stay single precision and texts stay bytes ----
    QList<QVariant> toVariantList() const;
    QMap<QString, QVariant> toVariantMap() const;
    // Sets every setting but IslandHopping (which keeps its value) from the map by the variant's own
    // conversion; an absent key gives 0, false or empty text. A developer aid, the inverse of toVariantMap.
    void fromVariantMap(const QMap<QString, QVariant>& map);

    // ---- Comparison ----
    // Only the raft table is compared in its own way (cell by cell).
    static bool isNonComparableParam(int index);
    // Raft tables compared cell by cell: cells split at ";", CR, LF, "(" and ")"; decimal numbers
    // compared with paramNumbersEqual, other cells as exact text; different cell counts differ.
    static bool raftConfigEquals(const QVariant& a, const QVariant& b);
    // Floats with paramNumbersEqual, the raft table with raftConfigEquals, everything else exactly.
    static bool equals(const SlicerParams& a, const SlicerParams& b);

    // ---- Raft table ----
    // Position of "RaftConfig" in record order (101), -1 if there were none.
    static int findRaftConfigIndex();
    static const int mRaftConfigIndex;
    // Raft layers asked for: 0 when the raft is off; otherwise the non-blank lines of the table less
    // the header row (rows are not parsed), -1 for a table without any non-blank line.
    int raftLayerCount() const;

    // Variable layer height is on: VLHEnabled with a resolution that splits LayerHeight into at least two steps.
    bool variableLayerHeight() const { return VLHEnabled && VLHResolution >= 2; }

    // ---- Job check ----
    // One message per setting whose value a slicing job cannot run with, each starting with the setting's
    // name: floats that are not finite, and every number outside its row's range (the settings dialog's
    // field range where the dialog has the setting, a physical bound otherwise), an empty LayerRange
    // (LayerRange_Top not above LayerRange_Bottom) and more than 1000 raft layers or finer layer steps.
    // Settings of a switched-off feature that the job never reads are not checked: the acceleration
    // settings without AccelEnable, VLHMinLayerHeight without VLHEnabled, and with a raft the first layer's
    // height may be 0. Empty when the profile is usable.
    QStringList unusableSettings() const;
};
