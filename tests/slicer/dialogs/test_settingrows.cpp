// Every setting of the profile against a table of what the profile check, the expert dialog and the preview
// pane do with it: its range and message, the widget that shows it and how, and the switch that holds that
// widget. The table is the behaviour the program has; a change in how the settings are declared must leave
// every row as it stands.
#include "slicer/dialogs/FrmSlicer.h"
#include "slicer/params/SlicerParams.h"
#include "slicer/previews/ZVPreviewManager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <map>
#include <string>

namespace {

// The kind decides which widget class DialogField casts to and how the value converts. Number and
// Percent need a QDoubleSpinBox, Count and Seconds a QSpinBox, Check a QCheckBox, Group a
// checkable QGroupBox, Choice a QComboBox and Text a QPlainTextEdit. A new kind needs a case of
// its own there.
enum class Kind { Unshown, Number, Percent, Count, Seconds, Check, Group, Choice, Text };

// NaN cannot collide with a real bound, while 0 and negative numbers are used as bounds in the
// table. It compares unequal even to itself, so it has to be tested with std::isnan.
// ProfileCheckRange looks at lo alone, so a row without a range sets both fields to kNone.
const double kNone = std::numeric_limits<double>::quiet_NaN();

// One row of the table and at the same time the parameter of each SettingRows test. The rows are
// filled by position, so the order of the fields must not change without changing every row. The
// strings are pointers to literals, which makes copying a row by value harmless.
struct SettingCase
{
    // The key has four uses: the JSON member that withValue replaces, the entry in the variant
    // map, the start of the range message and the name of the generated test. It must therefore be
    // unique and consist of letters, digits and underscores.
    const char* key;
    Kind kind; // how the expert dialog shows it; Unshown: no widget carries it
    const char* widget; // the dialog's widget, empty when unshown
    // The bounds go into the expected message through QString::number with its default six
    // significant digits. A bound that needs more digits would be printed rounded there, although
    // the check itself runs on the full value.
    double lo, hi; // the profile check's inclusive range (percent settings as fractions); kNone: none
    // Compared exactly, including a leading space: InfillDensity has "%" but FanSpeedPercent has "
    // %". The hundredfold scaling follows from Kind::Percent and not from this text.
    const char* suffix; // the spin box's suffix
    const char* controller; // the switch the preview pane points at when the widget cannot change
};

// GoogleTest finds this overload through the namespace of the type and shows the key of a failing
// row; without it the struct would be dumped as raw bytes.
void PrintTo(const SettingCase& c, std::ostream* os) { *os << c.key; }

// In profile order; FirstLayerHeight's lower bound is 0 with a raft (checked elsewhere).
const SettingCase kSettings[] = {
    {"ExtrusionWidth", Kind::Number, "seExtrusionWidth", 0.1, 10, " mm", ""},
    {"LayerHeight", Kind::Number, "seLayerHeight", 0.025, 8, " mm", ""},
    {"LayerRange_Bottom", Kind::Unshown, "", -100000, 100000, "", ""},
    {"LayerRange_Top", Kind::Unshown, "", -100000, 100000, "", ""},
    {"FilamentDiameter", Kind::Number, "seFilamentDiameter", 0.5, 5, " mm", ""},
    {"ExtruderSpeedMult", Kind::Percent, "seExtruderSpeedMult", 0.1, 10, "%", ""},
    {"VShellCnt", Kind::Count, "seVShellCnt", 1, 99, " loops", ""},
    {"VShellOffset", Kind::Number, "seVShellOffset", -1, 0, " mm", ""},
    {"PerimeterWidth", Kind::Percent, "sePerimeterWidth", 0.5, 1.5, "%", ""},
    {"PerimeterSpeedMult", Kind::Percent, "sePerimeterSpeedMult", 0.1, 5, "%", ""},
    {"InnerLoopWidth", Kind::Percent, "seInnerLoopWidth", 0.5, 1.5, "%", ""},
    {"InnerLoopDensity", Kind::Percent, "seInnerLoopDensity", 0.5, 1.2, "%", ""},
    {"LoopInfillOverlap", Kind::Number, "seLoopInfillOverlap", -2, 2, " EW", ""},
    {"PathSmoothing", Kind::Number, "sePathSmoothing", 0, 9, "", ""},
    {"FixWindingErrors", Kind::Check, "chFixWindingErrors", kNone, kNone, "", ""},
    {"HShellEnabled", Kind::Group, "gbHShellEnabled", kNone, kNone, "", ""},
    {"HShellType", Kind::Choice, "cbHShellType", 0, 1, "", ""},
    {"HShellCnt", Kind::Count, "seHShellCnt", 0, 99, "", "gbHShellEnabled"},
    {"HShellCntBottom", Kind::Count, "seHShellCntBottom", 0, 99, "", "gbHShellEnabled"},
    {"HShellDensity", Kind::Percent, "seHShellDensity", 0.5, 1.2, "%", "gbHShellEnabled"},
    {"HShellWidth", Kind::Percent, "seHShellWidth", 0.5, 1.5, "%", ""},
    {"HShellSpeedMult", Kind::Percent, "seHShellSpeedMult", 0.1, 5, "%", "gbHShellEnabled"},
    {"HShellMinLineLen", Kind::Number, "seHShellMinLineLen", 0.5, 5, " EW", "gbHShellEnabled"},
    {"HShellZigZagOptimization", Kind::Number, "seHShellZigZagOptimization", 0, 3, " EW", "gbHShellEnabled"},
    {"HShellAngle", Kind::Number, "seHShellAngle", -360, 360, "°", "gbHShellEnabled"},
    {"HShellAngleInc", Kind::Number, "seHShellAngleInc", -360, 360, "°", "gbHShellEnabled"},
    {"HShellMicroTravels", Kind::Check, "chHShellMicroTravels", kNone, kNone, "", "gbHShellEnabled"},
    {"VaseMode", Kind::Group, "gbVaseMode", kNone, kNone, "", ""},
    {"Spiralize", Kind::Check, "chSpiralize", kNone, kNone, "", ""},
    {"TopmostShellEnabled", Kind::Group, "gbTopmostShellEnabled", kNone, kNone, "", "gbHShellEnabled"},
    {"TopmostShellType", Kind::Choice, "cbTopmostShellType", 0, 1, "", "gbTopmostShellEnabled"},
    {"TopmostShellDensity", Kind::Percent, "seTopmostShellDensity", 0.1, 10, "%", "gbTopmostShellEnabled"},
    {"TopmostShellWidth", Kind::Percent, "seTopmostShellWidth", 0.1, 10, "%", "gbTopmostShellEnabled"},
    {"TopmostShellSpeedMult", Kind::Percent, "seTopmostShellSpeedMult", 0.1, 10, "%", "gbTopmostShellEnabled"},
    {"InfillEnabled", Kind::Group, "gbInfillEnabled", kNone, kNone, "", ""},
    {"InfillType", Kind::Choice, "cbInfillType", 0, 5, "", "gbInfillEnabled"},
    {"InfillDensity", Kind::Percent, "seInfillDensity", 0.01, 1.2, "%", "gbInfillEnabled"},
    {"InfillWidth", Kind::Percent, "seInfillWidth", 0.5, 1.5, "%", ""},
    {"InfillSpeedMult", Kind::Percent, "seInfillSpeedMult", 0.1, 5, "%", "gbInfillEnabled"},
    {"InfillAngle", Kind::Number, "seInfillAngle", -360, 360, "°", ""},
    {"InfillAngleInc", Kind::Number, "seInfillAngleInc", -360, 360, "°", "gbInfillEnabled"},
    {"PerimeterGap", Kind::Number, "sePerimeterGap", 0, 3, " EW", ""},
    {"LeadInLen", Kind::Number, "seLeadInLen", 0, 5, " EW", ""},
    {"LeadOutLen", Kind::Number, "seLeadOutLen", 0, 2, " EW", ""},
    {"LeadInOutAngle", Kind::Count, "seLeadInOutAngle", 0, 45, "°", ""},
    {"LeadOutWipe", Kind::Check, "chLeadOutWipe", kNone, kNone, "", ""},
    {"IslandStartPos", Kind::Choice, "cbIslandStartPos", 0, 6, "", ""},
    {"WeightFacingTowardsSource", Kind::Number, "seWeightFacingTowardsSource", -10, 10, "", ""},
    {"WeightCloseToSource", Kind::Unshown, "", -10, 10, "", ""},
    {"WeightProperCornerAngle", Kind::Number, "seWeightProperCornerAngle", -10, 10, "", ""},
    {"WeightNearToPreviousPoint", Kind::Number, "seWeightNearToPreviousPoint", -10, 10, "", ""},
    {"OrderId", Kind::Choice, "cbOrderId", 0, 7, "", ""},
    {"WarmupFillEnabled", Kind::Check, "chWarmupFillEnabled", kNone, kNone, "", ""},
    {"WarmupFillLen", Kind::Number, "seWarmupFillLen", 0, 1000, " mm", ""},
    {"AlternatingLoopDir", Kind::Check, "chAlternatingLoopDir", kNone, kNone, "", ""},
    {"IslandRetractPerimeter", Kind::Unshown, "", kNone, kNone, "", ""},
    {"IslandRetractHShell", Kind::Unshown, "", kNone, kNone, "", ""},
    {"VLHEnabled", Kind::Unshown, "", kNone, kNone, "", ""},
    {"VLHMinLayerHeight", Kind::Unshown, "", 0.01, 10, "", ""},
    {"VLHResolution", Kind::Unshown, "", kNone, kNone, "", ""},
    {"DrawSpeed", Kind::Number, "seDrawSpeed", 1, 500, " mm/s", ""},
    {"TravelSpeed", Kind::Number, "seTravelSpeed", 1, 500, " mm/s", ""},
    {"VerticalSpeed", Kind::Number, "seVerticalSpeed", 1, 500, " mm/s", ""},
    {"RetractSpeed", Kind::Number, "seRetractSpeed", 1, 500, " mm/s", ""},
    {"MinIslandTime", Kind::Seconds, "seMinIslandTime", 0, 50, " s", ""},
    {"MinLayerTime", Kind::Seconds, "seMinLayerTime", 0, 50, " s", ""},
    {"MinLayerSpeed", Kind::Number, "seMinLayerSpeed", 1, 200, " mm/s", ""},
    {"SupportWidth", Kind::Percent, "seSupportWidth", 0.5, 1.5, "%", ""},
    {"SoftSupportWidth", Kind::Percent, "seSoftSupportWidth", 0.5, 1.5, "%", ""},
    {"SupportSpeedMult", Kind::Percent, "seSupportSpeedMult", 0.1, 5, "%", ""},
    {"FarTravel", Kind::Group, "gbFarTravel", kNone, kNone, "", ""},
    {"AvoidCrossingPerimeters", Kind::Group, "gbAvoidCrossingPerimeters", kNone, kNone, "", "gbFarTravel"},
    {"AvoidThresholdEnabled", Kind::Check, "chAvoidThresholdEnabled", kNone, kNone, "", ""},
    {"AvoidThreshold", Kind::Percent, "seAvoidThreshold", 1, 100, "%", ""},
    {"IslandHopping", Kind::Choice, "cbIslandHopping", 0, 2, "", ""},
    {"TravelMinDist", Kind::Number, "seTravelMinDist", 0, 99.99, " mm", "gbFarTravel"},
    {"TravelHeight", Kind::Number, "seTravelHeight", 0, 99.99, " mm", "gbFarTravel"},
    {"TravelRetract", Kind::Number, "seTravelRetract", 0, 99.99, " mm", "gbFarTravel"},
    {"TravelPrime", Kind::Number, "seTravelPrime", 0, 99.99, " mm", "gbFarTravel"},
    {"FarConditionCrossing", Kind::Choice, "cbFarConditionCrossing", 0, 2, "", ""},
    {"FarConditionAvoiding", Kind::Choice, "cbFarConditionAvoiding", 0, 2, "", ""},
    {"FarConditionDiffTypes", Kind::Choice, "cbFarConditionDiffTypes", 0, 2, "", ""},
    {"FarConditionSameTypes", Kind::Choice, "cbFarConditionSameTypes", 0, 2, "", ""},
    {"AvoidIslands", Kind::Unshown, "", kNone, kNone, "", ""},
    {"AvoidHoles", Kind::Unshown, "", kNone, kNone, "", ""},
    {"ZAdjust", Kind::Number, "seZAdjust", -20, 20, " mm", ""},
    {"FirstLayerHeight", Kind::Number, "seFirstLayerHeight", 0.01, 10, " mm", ""},
    {"FirstLayerExtruderSpeedMult", Kind::Percent, "seFirstLayerExtruderSpeedMult", 0.1, 10, "%", ""},
    {"FirstLayerDrawSpeed", Kind::Number, "seFirstLayerDrawSpeed", 1, 500, " mm/s", ""},
    {"FirstLayerTravelSpeed", Kind::Percent, "seFirstLayerTravelSpeed", 0.01, 5, "%", ""},
    {"FirstLayerTemperature", Kind::Percent, "seFirstLayerTemperature", 0.8, 1.5, "%", ""},
    {"SkirtEnable", Kind::Group, "gbSkirtEnable", kNone, kNone, "", ""},
    {"SkirtOffset", Kind::Number, "seSkirtOffset", 1, 20, " mm", "gbSkirtEnable"},
    {"SkirtMinCount", Kind::Count, "seSkirtMinCount", 0, 100, " loops", "gbSkirtEnable"},
    {"SkirtMinLength", Kind::Number, "seSkirtMinLength", 0, 1000, " mm", "gbSkirtEnable"},
    {"BrimEnable", Kind::Group, "gbBrimEnable", kNone, kNone, "", ""},
    {"BrimCount", Kind::Count, "seBrimCount", 0, 100, " loops", "gbBrimEnable"},
    {"RaftEnable", Kind::Group, "gbRaftEnable", kNone, kNone, "", ""},
    {"RaftOffset", Kind::Number, "seRaftOffset", 1, 100, " mm", "gbRaftEnable"},
    {"RaiseFirstObjectLayer", Kind::Number, "seRaiseFirstObjectLayer", 0, 20, " mm", "gbRaftEnable"},
    {"RaftOnlyUnderSupport", Kind::Check, "chRaftOnlyUnderSupport", kNone, kNone, "", "gbRaftEnable"},
    {"RaftConfig", Kind::Unshown, "", kNone, kNone, "", ""},
    {"HeadTempEnabled", Kind::Check, "chHeadTempEnabled", kNone, kNone, "", ""},
    {"HeadTemp", Kind::Count, "seHeadTemp", 0, 500, " °C", ""},
    {"HeadTempWait", Kind::Check, "chHeadTempWait", kNone, kNone, "", ""},
    {"HeadStandbyEnabled", Kind::Check, "chHeadStandbyEnabled", kNone, kNone, "", ""},
    {"HeadStandby", Kind::Count, "seHeadStandby", 0, 500, " °C", ""},
    {"Head2TempEnabled", Kind::Check, "chHead2TempEnabled", kNone, kNone, "", ""},
    {"Head2Temp", Kind::Count, "seHead2Temp", 0, 500, " °C", ""},
    {"Head2TempWait", Kind::Check, "chHead2TempWait", kNone, kNone, "", ""},
    {"Head2StandbyEnabled", Kind::Check, "chHead2StandbyEnabled", kNone, kNone, "", ""},
    {"Head2Standby", Kind::Count, "seHead2Standby", 0, 500, " °C", ""},
    {"BedTempEnabled", Kind::Check, "chBedTempEnabled", kNone, kNone, "", ""},
    {"BedTemp", Kind::Count, "seBedTemp", 0, 300, " °C", ""},
    {"BedTempWait", Kind::Check, "chBedTempWait", kNone, kNone, "", ""},
    {"HeatingOrder", Kind::Choice, "cbHeatingOrder", 0, 1, "", ""},
    {"HeatUpSimultaneously", Kind::Check, "chHeatUpSimultaneously", kNone, kNone, "", ""},
    {"LeaveTheHeatOn", Kind::Check, "chLeaveTheHeatOn", kNone, kNone, "", ""},
    {"FanEnable", Kind::Group, "chFanEnable", kNone, kNone, "", ""},
    {"FanSpeedPercent", Kind::Percent, "seFanSpeedPercent", 0, 1, " %", "chFanEnable"},
    {"FanDisableOnFirstNLayer", Kind::Count, "seFanDisableOnFirstNLayer", 0, 99, " layers", "chFanEnable"},
    {"Fan2Enable", Kind::Group, "chFan2Enable", kNone, kNone, "", ""},
    {"Fan2SpeedPercent", Kind::Percent, "seFan2SpeedPercent", 0, 1, " %", "chFan2Enable"},
    {"Fan2DisableOnFirstNLayer", Kind::Count, "seFan2DisableOnFirstNLayer", 0, 99, " layers", "chFan2Enable"},
    {"GCodeHeader", Kind::Text, "mGCodeHeader", kNone, kNone, "", ""},
    {"GCodeFooter", Kind::Text, "mGCodeFooter", kNone, kNone, "", ""},
    {"LayerScript", Kind::Text, "mLayerScript", kNone, kNone, "", ""},
    {"UseG1ForTravel", Kind::Check, "chUseG1ForTravel", kNone, kNone, "", ""},
    {"DisplayPercentage", Kind::Check, "chDisplayPercentage", kNone, kNone, "", ""},
    {"HeadChangeStrategy", Kind::Choice, "cbHeadChangeStrategy", 0, 2, "", ""},
    {"HeadChangeHeight", Kind::Number, "seHeadChangeHeight", 0, 100, " mm", ""},
    {"HeadChangeRetract", Kind::Number, "seHeadChangeRetract", 0, 100, " mm", ""},
    {"HeadChangeEnterRetract", Kind::Number, "seHeadChangeEnterRetract", 0, 100, " mm", ""},
    {"HeadChangeEnterPrime", Kind::Number, "seHeadChangeEnterPrime", 0, 100, " mm", ""},
    {"HeadPreparationEnabled", Kind::Group, "gbHeadPreparationEnabled", kNone, kNone, "", ""},
    {"HeadPreparationExtrusion", Kind::Number, "seHeadPreparationExtrusion", 0, 100, " mm", ""},
    {"WiperPresent", Kind::Check, "chWiperPresent", kNone, kNone, "", ""},
    {"TarnHeadChange", Kind::Check, "chTarnHeadChange", kNone, kNone, "", ""},
    {"HasPillar", Kind::Group, "gbHasPillar", kNone, kNone, "", ""},
    {"PillarShape", Kind::Choice, "cbPillarShape", 0, 1, "", ""},
    {"PillarSize", Kind::Number, "sePillarSize", 1, 100, " mm", ""},
    {"PillarFill", Kind::Choice, "cbPillarFill", 0, 1, "", ""},
    {"PillarFilamentLength", Kind::Number, "sePillarFilamentLength", 0, 100, " mm", ""},
    {"PillarExtrusionMult", Kind::Percent, "sePillarExtrusionMult", 0.5, 1.5, " %", ""},
    {"PillarDensity", Kind::Percent, "sePillarDensity", 0.5, 1.5, " %", ""},
    {"PillarDrawMult", Kind::Percent, "sePillarDrawMult", 0.8, 2, " %", ""},
    {"PillarSolidLayers", Kind::Count, "sePillarSolidLayers", 0, 10, "", ""},
    {"SkirtHead", Kind::Choice, "cbSkirtHead", 0, 1, "", ""},
    {"BrimHead", Kind::Choice, "cbBrimHead", 0, 1, "", ""},
    {"RaftHead", Kind::Choice, "cbRaftHead", 0, 1, "", ""},
    {"DualHeadSupportHead", Kind::Choice, "cbDualHeadSupportHead", 0, 1, "", ""},
    {"DualHeadSupportStrategy", Kind::Choice, "cbDualHeadSupportStrategy", 0, 1, "", ""},
    {"StartupExtrude", Kind::Count, "seStartupExtrude", 0, 100, " mm", ""},
    {"AccelEnable", Kind::Group, "chAccelEnable", kNone, kNone, "", ""},
    {"AccelMax", Kind::Number, "seAccelMax", 1, 4000, " mm/s^2", "chAccelEnable"},
    {"AccelMinSpeed", Kind::Number, "seAccelMinSpeed", 1, 1000, " mm/s", "chAccelEnable"},
    {"AccelCornerCoef", Kind::Number, "seAccelCornerCoef", 0, 1000, "", "chAccelEnable"},
    {"AccelTimeStep", Kind::Number, "seAccelTimeStep", 1, 300, " ms", "chAccelEnable"},
    {"DisableOrvexAccel", Kind::Check, "chDisableOrvexAccel", kNone, kNone, "", "chAccelEnable"},
    {"EarlyExtrusionEnable", Kind::Unshown, "", kNone, kNone, "", ""},
    {"EarlyExtrusionDelay", Kind::Unshown, "", 0, 1000, "", ""},
    {"OffsetterV4", Kind::Unshown, "", kNone, kNone, "", ""},
    {"MinHairWidth", Kind::Unshown, "", 0, 10, "", ""},
};

// The preview pane's switch table: field widget name -> the switch that enables or locks it.
const std::map<std::string, std::string> kControllers = {
    {"seHShellCnt", "gbHShellEnabled"},
    {"seHShellCntBottom", "gbHShellEnabled"},
    {"seHShellDensity", "gbHShellEnabled"},
    {"seHShellSpeedMult", "gbHShellEnabled"},
    {"seHShellMinLineLen", "gbHShellEnabled"},
    {"seHShellZigZagOptimization", "gbHShellEnabled"},
    {"seHShellAngle", "gbHShellEnabled"},
    {"seHShellAngleInc", "gbHShellEnabled"},
    {"bHShellLock", "gbHShellEnabled"},
    {"gbTopmostShellEnabled", "gbHShellEnabled"},
    {"chHShellMicroTravels", "gbHShellEnabled"},
    {"cbInfillType", "gbInfillEnabled"},
    {"seInfillDensity", "gbInfillEnabled"},
    {"seInfillSpeedMult", "gbInfillEnabled"},
    {"seInfillThickness", "gbInfillEnabled"},
    {"seInfillAngleInc", "gbInfillEnabled"},
    {"seVLHMinLayerHeight", "gbVLHEnabled"},
    {"seVLHResolution", "gbVLHEnabled"},
    {"seSkirtOffset", "gbSkirtEnable"},
    {"seSkirtMinLength", "gbSkirtEnable"},
    {"seSkirtMinCount", "gbSkirtEnable"},
    {"seBrimCount", "gbBrimEnable"},
    {"seTopmostShellDensity", "gbTopmostShellEnabled"},
    {"seTopmostShellSpeedMult", "gbTopmostShellEnabled"},
    {"seTopmostShellWidth", "gbTopmostShellEnabled"},
    {"cbTopmostShellType", "gbTopmostShellEnabled"},
    {"seAccelMax", "chAccelEnable"},
    {"seAccelCornerCoef", "chAccelEnable"},
    {"seAccelMinSpeed", "chAccelEnable"},
    {"seAccelTimeStep", "chAccelEnable"},
    {"chDisableOrvexAccel", "chAccelEnable"},
    {"gbAvoidCrossingPerimeters", "gbFarTravel"},
    {"seTravelMinDist", "gbFarTravel"},
    {"seTravelHeight", "gbFarTravel"},
    {"seTravelRetract", "gbFarTravel"},
    {"seTravelPrime", "gbFarTravel"},
    {"seEarlyExtrusionDelay", "chEarlyExtrusionEnable"},
    {"seFanSpeedPercent", "chFanEnable"},
    {"seFanDisableOnFirstNLayer", "chFanEnable"},
    {"seFan2SpeedPercent", "chFan2Enable"},
    {"seFan2DisableOnFirstNLayer", "chFan2Enable"},
    {"seRaftOffset", "gbRaftEnable"},
    {"seRaiseFirstObjectLayer", "gbRaftEnable"},
    {"chRaftOnlyUnderSupport", "gbRaftEnable"},
    {"tbRaft", "gbRaftEnable"},
};

// Makes a default profile in which one setting, picked by name, has the given value. Going through
// JSON lets one function serve settings of every type. All the others keep their defaults, apart
// from the two feature switches, so what the profile check reports can be put down to this one
// value. The range test leaves featuresOn at true, while the dialog test passes false.
SlicerParams withValue(const QString& key, const QJsonValue& value, bool featuresOn = true)
{
    SlicerParams base;
    // The settings only checked while their feature is on are checked here.
    base.AccelEnable = featuresOn;
    base.VLHEnabled = featuresOn;
    QJsonObject o = base.toJsonObject();
    // Written after the two switches, so the rows for AccelEnable and VLHEnabled themselves get
    // the tested value whatever featuresOn says.
    o[key] = value;
    SlicerParams p;
    // Loading has to come before the correction for HShellCntBottom, or it would overwrite the
    // corrected count. That row depends on it: its lower bound is 0, so the range test passes -1
    // and expects a message about exactly that number.
    p.fromJson(QJsonDocument(o));
    // The file form reads a negative bottom count as "take the top one"; the record holds any count.
    if (key == QLatin1String("HShellCntBottom"))
        p.HShellCntBottom = value.toInt();
    return p;
}

// Reads a setting by name in the same form withValue writes it, so that the two can be compared
// for every type. An unknown key gives an undefined value, which converts to 0, false or an empty
// text instead of failing.
QJsonValue valueOf(const SlicerParams& p, const char* key) { return p.toJsonObject().value(QLatin1String(key)); }

// Takes the type from a default profile's variant map, so the table needs no column for it. Only a
// plain int counts: a bool, a floating-point number or an unknown key gives false.
bool isInt(const char* key) { return SlicerParams().toVariantMap().value(key).userType() == QMetaType::Int; }

// Keeps the range messages of one setting and drops whatever else the check reports. The space
// after the key matters: without it, the messages of HShellCntBottom would also be taken for those
// of HShellCnt.
QStringList rangeMessages(const QStringList& problems, const char* key)
{
    QStringList out;
    for (const QString& m : problems)
        if (m.startsWith(QLatin1String(key) + " must lie between"))
            out << m;
    return out;
}

// One dialog and one pane are shared by all rows, so the dialog still holds the previous row's
// values when a test starts. A test must therefore load a whole profile with setParams before it
// reads a widget, as DialogField does. The pane is only read.
class SettingRows : public ::testing::TestWithParam<SettingCase>
{
protected:
    // GoogleTest calls this once before the first row. Creating widgets needs a running
    // QApplication, so neither object could be an ordinary global built before main.
    static void SetUpTestSuite()
    {
        dialog = new FrmSlicer;
        // Created without a host widget and never built. That is enough here, because the tests
        // read only fieldControllers, which is filled as soon as the pane exists.
        pane = new ZVPreviewManager;
    }
    // Neither object has a parent that would delete it, so both are deleted by hand. The pointers
    // are cleared so that a late use meets null and not freed memory.
    static void TearDownTestSuite()
    {
        delete pane;
        delete dialog;
        pane = nullptr;
        dialog = nullptr;
    }
    static FrmSlicer* dialog;
    static ZVPreviewManager* pane;
};
// Static members that are only declared in the class need one definition outside it. They stay
// null until SetUpTestSuite has run.
FrmSlicer* SettingRows::dialog = nullptr;
ZVPreviewManager* SettingRows::pane = nullptr;

// The row tests can only check what the table lists, so this one ties the table to the profile. A
// setting that is added, removed, renamed or moved in paramNames makes the two lists differ until
// kSettings follows.
TEST(SettingTable, CoversTheProfileInOrder)
{
    QStringList keys;
    for (const SettingCase& c : kSettings)
        keys << c.key;
    EXPECT_EQ(keys, SlicerParams::paramNames());
}

// Just outside the range is one message naming the bounds; the bounds themselves pass.
TEST_P(SettingRows, ProfileCheckRange)
{
    const SettingCase& c = GetParam();
    // Decides how far a value must go to be outside: a fractional step on an int setting could be
    // cut off and land back on the bound.
    const bool integer = isInt(c.key);
    // Gives a value just past a bound, with dir -1 for below and 1 for above. An int moves by 1.
    // Any other setting moves by one percent of the bound but at least 0.01, so a bound of 0 also
    // moves. The result is rounded to float, because the message shows the number with float
    // precision. For LayerHeight the upper bound 8 gives 8.08, which as a float is about
    // 8.07999992, and the lower bound 0.025 gives 0.015.
    auto outside = [&](double bound, double dir) {
        return integer ? bound + dir : double(float(bound + dir * 0.01 * std::max(1.0, std::fabs(bound))));
    };
    // A setting without a range must take even extreme values without a range message. This also
    // catches a range that is added to the check but not to the table.
    if (std::isnan(c.lo)) {
        for (const double v : {-1e30, 1e30}) {
            // 1e30 still fits a float without becoming infinite but is far beyond an int, so int
            // settings get the ends of their own type instead.
            const double value = integer ? (v < 0 ? INT_MIN : INT_MAX) : v;
            EXPECT_TRUE(rangeMessages(withValue(c.key, value).unusableSettings(), c.key).isEmpty()) << value;
        }
        return;
    }
    // Both bounds are inclusive. Only messages about this setting's range are looked at, so a
    // bound may still draw some other complaint, for instance about how it fits another setting.
    for (const double bound : {c.lo, c.hi})
        EXPECT_TRUE(rangeMessages(withValue(c.key, bound).unusableSettings(), c.key).isEmpty()) << bound;
    // Each bound is paired with the direction that leads out of the range, so the lower one is
    // only undercut and the upper one only exceeded.
    for (const auto& [bound, dir] : {std::pair {c.lo, -1.0}, std::pair {c.hi, 1.0}}) {
        const double v = outside(bound, dir);
        // The bounds are printed with six digits and the value with nine, which is enough to tell
        // any two floats apart. For LayerHeight above its range the text is "LayerHeight must lie
        // between 0.025 and 8 (is 8.07999992)".
        const QString expected = QString::fromLatin1(c.key) + " must lie between " + QString::number(c.lo) + " and "
            + QString::number(c.hi) + " (is " + QString::number(v, 'g', 9) + ")";
        // Here the whole list is compared without a filter. The bad value must give exactly one
        // message, and the rest of the profile, with both features switched on, must give none.
        EXPECT_EQ(withValue(c.key, v).unusableSettings(), QStringList {expected});
    }
}

// The widget that shows the setting, its kind of field and how a value goes there and back.
TEST_P(SettingRows, DialogField)
{
    const SettingCase& c = GetParam();
    // Checked before the early return, so it holds in both directions: a shown setting must be
    // bound to the dialog, and an unshown one must not be.
    EXPECT_EQ(FrmSlicer::boundKeys().contains(c.key), c.kind != Kind::Unshown);
    if (c.kind == Kind::Unshown)
        return;
    QWidget* w = dialog->findChild<QWidget*>(c.widget);
    // A renamed or removed widget ends this row here, before the casts below use the pointer.
    ASSERT_NE(w, nullptr) << c.widget;
    const SlicerParams defaults;
    QJsonValue value;
    switch (c.kind) {
    case Kind::Number:
    case Kind::Percent: {
        auto* spin = qobject_cast<QDoubleSpinBox*>(w);
        ASSERT_NE(spin, nullptr);
        EXPECT_EQ(spin->suffix(), c.suffix);
        const bool percent = c.kind == Kind::Percent;
        // The test value comes from the box's own maximum and not from the table's range, so it
        // can always be shown. A percent box shows hundredths of what the profile stores: a
        // maximum of 150 is stored as 1.5.
        const float stored = percent ? float(spin->maximum() / 100) : float(spin->maximum());
        dialog->setParams(withValue(c.key, double(stored), false));
        // Exact equality works although the value went through float, because QDoubleSpinBox
        // rounds to its decimals and clamps to its range. A stored 1.2 is about 1.20000005 as a
        // float, comes to 120.000005 as a percentage and is shown as 120.
        EXPECT_EQ(spin->value(), spin->maximum());
        // Repeats the arithmetic expected of the dialog step by step, because the next comparison
        // is exact. The factor is 0.01 as a float, slightly less than 0.01. A box value of 120
        // gives 1.19999997, and the nearest float is about 1.19999993, while 120 / 100 would give
        // 1.20000005. Dividing here would therefore fail for such values.
        const float back = percent ? float(spin->value() * double(0.01f)) : float(spin->value());
        EXPECT_EQ(valueOf(dialog->getParams(), c.key).toDouble(), double(back));
        break;
    }
    case Kind::Count:
    case Kind::Seconds: {
        auto* spin = qobject_cast<QSpinBox*>(w);
        ASSERT_NE(spin, nullptr);
        EXPECT_EQ(spin->suffix(), c.suffix);
        // whole seconds are truncated toward zero
        const double stored = c.kind == Kind::Seconds ? spin->maximum() - 0.5 : spin->maximum();
        // With a maximum of 50, a Seconds box is given 49.5 and must show 49. Rounding to the
        // nearest second would show 50, so half a second below the maximum tells the two apart. A
        // Count box is given its maximum and shows it unchanged.
        const int shown = c.kind == Kind::Seconds ? spin->maximum() - 1 : spin->maximum();
        dialog->setParams(withValue(c.key, stored, false));
        EXPECT_EQ(spin->value(), shown);
        // The profile gets back what the box shows, so for Seconds the fraction is lost on the
        // way: 49.5 goes in and 49 comes out.
        EXPECT_EQ(valueOf(dialog->getParams(), c.key).toDouble(), double(shown));
        break;
    }
    case Kind::Check:
    case Kind::Group: {
        // The opposite of the default is used, so a dialog that ignores the setting and leaves its
        // widget at the default state cannot pass.
        const bool on = !valueOf(defaults, c.key).toBool();
        dialog->setParams(withValue(c.key, on, false));
        // The value travels the same way for both kinds and only the widget class differs. The
        // class cannot be told from the widget's name: chFanEnable is a group box in the table.
        if (c.kind == Kind::Check) {
            auto* check = qobject_cast<QCheckBox*>(w);
            ASSERT_NE(check, nullptr);
            EXPECT_EQ(check->isChecked(), on);
        } else {
            auto* box = qobject_cast<QGroupBox*>(w);
            ASSERT_NE(box, nullptr);
            // The group box must really offer a switch, since the user has no other way to change
            // the setting in it.
            EXPECT_TRUE(box->isCheckable());
            EXPECT_EQ(box->isChecked(), on);
        }
        EXPECT_EQ(valueOf(dialog->getParams(), c.key).toBool(), on);
        break;
    }
    case Kind::Choice: {
        auto* combo = qobject_cast<QComboBox*>(w);
        ASSERT_NE(combo, nullptr);
        // A choice is stored as the index of its entry. The last entry is used because it differs
        // from the first one wherever there are at least two.
        dialog->setParams(withValue(c.key, combo->count() - 1, false));
        EXPECT_EQ(combo->currentIndex(), combo->count() - 1);
        EXPECT_EQ(valueOf(dialog->getParams(), c.key).toInt(), combo->count() - 1);
        break;
    }
    case Kind::Text: {
        auto* edit = qobject_cast<QPlainTextEdit*>(w);
        ASSERT_NE(edit, nullptr);
        // The text has a line break and a letter outside ASCII, so both must survive the editor
        // and the profile unchanged. The literal holds UTF-8 bytes, hence fromUtf8.
        const QString text = QString::fromUtf8("G1 X1 ; ü\nM84");
        dialog->setParams(withValue(c.key, text, false));
        EXPECT_EQ(edit->toPlainText(), text);
        EXPECT_EQ(valueOf(dialog->getParams(), c.key).toString(), text);
        break;
    }
    // Not reached, since unshown rows return before the switch. With this case every Kind is named
    // and no default is needed, so a compiler can warn when a new kind is left out.
    case Kind::Unshown:
        break;
    }
}

// The switch the preview pane points at when the setting's widget cannot change.
TEST_P(SettingRows, PreviewPaneSwitch)
{
    const SettingCase& c = GetParam();
    if (c.kind != Kind::Unshown) {
        // The pane's map is looked up by widget name and not by setting key. A widget without an
        // entry yields a default-constructed string instead of an error, so shown settings that
        // have no switch are compared as well.
        EXPECT_EQ(pane->fieldControllers.value(c.widget), c.controller);
    }
}

// Runs each TEST_P above once for every row. The lambda puts the key into the test name, as in
// Profile/SettingRows.DialogField/LayerHeight, so a single setting can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Profile, SettingRows, ::testing::ValuesIn(kSettings),
    [](const ::testing::TestParamInfo<SettingCase>& i) { return std::string(i.param.key); });

// Completes PreviewPaneSwitch, which only looks up widgets that have a row in kSettings. The
// pane's map also has entries for others, such as bHShellLock, tbRaft and seInfillThickness, and a
// change to those would go unnoticed there.
TEST(SettingTable, PreviewPaneSwitchTable)
{
    // This test is outside the SettingRows fixture and cannot use its shared pane, so it makes its
    // own.
    ZVPreviewManager pane;
    std::map<std::string, std::string> actual;
    // Copying into a std::map of standard strings makes the comparison independent of the order in
    // which the pane's container is walked, and lets GoogleTest print readable entries on failure.
    for (auto it = pane.fieldControllers.cbegin(); it != pane.fieldControllers.cend(); ++it)
        actual[it.key().toStdString()] = it.value().toStdString();
    // The maps must match entirely, so an extra entry in the pane fails just like a missing or
    // changed one. A switch added to the pane has to be added to kControllers, and to its row in
    // kSettings if the widget shows a setting.
    EXPECT_EQ(actual, kControllers);
}

} // namespace
