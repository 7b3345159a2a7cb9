/*
 * Checks the settings record as a whole: names and types, defaults, the JSON and variant forms,
 * the tolerant comparison, the raft layer count and the check that refuses unusable values. The
 * helpers changeEverything and forEachNumber expand SlicerParamsList.h, so a setting added to that
 * list is reached without editing them. A test usually starts from a default record, makes a
 * change or a read, and then compares toVariantList forms or looks at the messages of
 * unusableSettings. In the case tables a small function does the change or the inspection.
 */
#include "slicer/params/SlicerParams.h"

#include <QJsonArray>
#include <QSet>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// Written out here instead of being taken from a record, so that a changed default shows up as a
// failure. Its length is 164 bytes: 61 for the header line and 21, 20, 21, 20 and 21 for the rows.
const QByteArray kDefaultRaft = "Type;LayerHeight;FillDensity;Angle;ExtrusionAdjust;RaftSpeed\n"
                                "1;0.3;0.10;90;1;10.0\n"
                                "1;0.3;0.30;0;1;40.0\n"
                                "1;0.3;1.00;90;1;40.0\n"
                                "1;0.3;1.00;0;1;40.0\n"
                                "1;0.2;1.00;90;1;40.0\n";

// Changes every setting of a record away from its default.
void changeEverything(SlicerParams& p)
{
// The list header expands X once per setting. The macro can name bump before it is declared
// because it is expanded only at the include, which has to stay below the struct.
#define X(kind, name, def) bump(p.name);
    struct
    {
        // Tripling and adding moves a zero as well as other values: 0 becomes 1.5 and 0.2 becomes
        // 2.1. A float default of -0.75 would stay where it is.
        void operator()(float& v) const { v = v * 3 + 1.5f; }
        // No whole number maps to itself here, since v = 3v + 7 needs v = -3.5. A count of 3
        // becomes 16.
        void operator()(qint32& v) const { v = v * 3 + 7; }
        void operator()(bool& v) const { v = !v; }
        void operator()(QByteArray& v) const { v += "changed"; }
    } bump;
#include "slicer/params/SlicerParamsList.h"
#undef X
}

} // namespace

TEST(SlicerParamsRecord, NamesAreDistinctAndInRecordOrder)
{
    const QStringList names = SlicerParams::paramNames();
    ASSERT_EQ(names.size(), 163);
    // A set drops duplicates, so an equal size proves the names distinct.
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), 163);
    EXPECT_EQ(names[0], "ExtrusionWidth");
    EXPECT_EQ(names[101], "RaftConfig");
    EXPECT_EQ(names[162], "MinHairWidth");
    EXPECT_EQ(names, SlicerParams::paramNames());
    // The index found by searching and the stored one must agree. A setting inserted before
    // RaftConfig moves both, and the positions tested here with them.
    EXPECT_EQ(SlicerParams::findRaftConfigIndex(), 101);
    EXPECT_EQ(SlicerParams::mRaftConfigIndex, 101);
}

TEST(SlicerParamsRecord, TypesCountAsListed)
{
    // The list follows the order of paramNames, so index 101 is the raft table here too.
    const QList<QVariant> list = SlicerParams().toVariantList();
    ASSERT_EQ(list.size(), 163);
    int floats = 0, bools = 0, ints = 0, texts = 0;
    for (const QVariant& v : list) {
        // Each value must keep its own type in the variant; a float widened to double, for
        // instance, ends in the default branch. The four counts below add up to 163.
        switch (v.userType()) {
        case QMetaType::Float:
            ++floats;
            break;
        case QMetaType::Bool:
            ++bools;
            break;
        case QMetaType::Int:
            ++ints;
            break;
        case QMetaType::QByteArray:
            ++texts;
            break;
        default:
            ADD_FAILURE() << "unexpected type " << v.typeName();
        }
    }
    EXPECT_EQ(floats, 80);
    EXPECT_EQ(bools, 44);
    EXPECT_EQ(ints, 35);
    EXPECT_EQ(texts, 4);
    EXPECT_EQ(list[101].toByteArray(), kDefaultRaft);
}

TEST(SlicerParamsRecord, Defaults)
{
    const SlicerParams p;
    EXPECT_EQ(p.RaftConfig.size(), 164);
    EXPECT_EQ(p.RaftConfig, kDefaultRaft);
    EXPECT_TRUE(p.RaftConfig.startsWith("Type;LayerHeight;FillDensity;Angle;ExtrusionAdjust;RaftSpeed\n"
                                        "1;0.3;0.10;90;1;10.0\n"));
    EXPECT_TRUE(p.GCodeHeader.isEmpty() && p.GCodeFooter.isEmpty() && p.LayerScript.isEmpty());
    EXPECT_EQ(p.ExtrusionWidth, 0.4f);
    // The decimal value of the float nearest to 0.4, which shows that the setting is held in
    // single precision.
    EXPECT_EQ(double(p.ExtrusionWidth), 0.4000000059604644775390625);
    EXPECT_EQ(p.HShellCnt, 3);
    EXPECT_EQ(p.HShellCntBottom, 3);
    EXPECT_EQ(p.IslandHopping, 2);
    EXPECT_EQ(p.LeadInOutAngle, 15);
    EXPECT_TRUE(p.DisableOrvexAccel);
    EXPECT_FALSE(p.VaseMode);
    EXPECT_EQ(p.MinHairWidth, 0.125f);
}

TEST(SlicerParamsRecord, SetDefaultsRestoresEverything)
{
    SlicerParams p;
    changeEverything(p);
    // Makes sure the record really differs first; otherwise the check after setDefaults would
    // prove nothing.
    EXPECT_FALSE(SlicerParams::equals(p, SlicerParams()));
    EXPECT_NE(p.toVariantList(), SlicerParams().toVariantList());
    p.setDefaults();
    EXPECT_EQ(p.toVariantList(), SlicerParams().toVariantList());
}

TEST(SlicerParamsRecord, CopiesKeepTheirOwnTexts)
{
    SlicerParams a;
    a.GCodeHeader = "G28";
    SlicerParams b = a;
    // QByteArray shares its data between copies until one is written to, so this append must give
    // b its own text and leave a alone.
    b.GCodeHeader.append(" X");
    b.RaftConfig.clear();
    EXPECT_EQ(a.GCodeHeader, "G28");
    EXPECT_EQ(a.RaftConfig, kDefaultRaft);

    SlicerParams c;
    // In memory the two counts are independent. The bottom count follows the top count only when
    // JSON is read without a usable bottom count.
    c.HShellCnt = 7;
    EXPECT_EQ(c.HShellCntBottom, 3);
    c.HShellCntBottom = 1;
    EXPECT_EQ(c.HShellCnt, 7);
}

TEST(SlicerParamsRecord, StripBlanksToUtf8)
{
    // Blanks and tabs go, line ends stay, because they separate the rows of a raft table.
    EXPECT_EQ(stripBlanksToUtf8("a b\tc\r\n"), QByteArray("abc\r\n"));
    EXPECT_TRUE(stripBlanksToUtf8("").isEmpty());
    // A null pointer is accepted and gives an empty text.
    EXPECT_TRUE(stripBlanksToUtf8(nullptr).isEmpty());
    // The degree sign takes two bytes in UTF-8, and both must survive the removal of the blank
    // before it.
    EXPECT_EQ(stripBlanksToUtf8("90 \xC2\xB0"), QByteArray("90\xC2\xB0"));
}

// ---- JSON form ----

TEST(SlicerParamsJson, DefaultRoundTripsWithSortedKeys)
{
    const SlicerParams def;
    const QByteArray text = def.toJsonBytes();
    EXPECT_TRUE(text.startsWith("{\n    \""));
    EXPECT_TRUE(text.endsWith("}\n"));

    // Keys in ascending order, one member per line.
    QStringList keys;
    for (const QByteArray& line : text.split('\n')) {
        // Four blanks and a quote come before each name, so the name starts at position 5 and runs
        // up to the quote and colon.
        if (line.startsWith("    \""))
            keys.append(QString::fromUtf8(line.mid(5, line.indexOf("\":") - 5)));
    }
    ASSERT_EQ(keys.size(), 163);
    QStringList sorted = keys;
    sorted.sort(Qt::CaseSensitive);
    EXPECT_EQ(keys, sorted);
    EXPECT_EQ(keys.indexOf("DisableOrvexAccel"), 17);
    const int at = text.indexOf("\"DisableOrvexAccel\":");
    EXPECT_GE(at, 0);
    EXPECT_LT(at, 2048);

    const SlicerParams back(text);
    EXPECT_EQ(back.toVariantList(), def.toVariantList());
}

TEST(SlicerParamsJson, ChangedRecordRoundTripsExactly)
{
    SlicerParams p;
    changeEverything(p);
    // Reading strips blanks from the raft table, so a table that contained some would come back
    // different and fail the comparison.
    p.RaftConfig = "Type;LayerHeight\n1;0.3\n"; // no blanks: reads back unchanged
    // A non-ASCII letter, a line end and a tab have to pass through JSON escaping unharmed.
    p.GCodeHeader = "G28 ; home \xC3\xA4\n\tM104";
    p.LayerHeight = 0.1234567f;
    p.AccelMax = 1e30f;
    const SlicerParams back(p.toJsonBytes());
    EXPECT_EQ(back.toVariantList(), p.toVariantList());
}

struct JsonReadCase
{
    const char* what;
    QByteArray json;
    // Tells whether the record that was read is as expected; it may look at one setting or at the
    // whole record.
    std::function<bool(const SlicerParams&)> expect;
};

void PrintTo(const JsonReadCase& c, std::ostream* os) { *os << c.what; }

class SlicerParamsJsonRead : public ::testing::TestWithParam<JsonReadCase>
{
};

TEST_P(SlicerParamsJsonRead, Reads)
{
    SlicerParams p;
    changeEverything(p); // nothing before the read survives it
    // Reading begins from the defaults, not from the present values, so members missing from the
    // text end at their default.
    p.fromJsonBytes(GetParam().json);
    EXPECT_TRUE(GetParam().expect(p)) << GetParam().what;
}

bool allDefaults(const SlicerParams& p) { return p.toVariantList() == SlicerParams().toVariantList(); }

// Text that is no JSON object leaves a default record. Names are matched with case, so "hshellcnt"
// is unknown. An int must be whole and fit 32 bits: 4.0 is taken, while 2.5 and 3000000000 keep
// the default 2. A float is narrowed, so 1e300, which a double can hold, becomes infinity instead
// of the default.
INSTANTIATE_TEST_SUITE_P(Cases, SlicerParamsJsonRead,
    ::testing::Values(JsonReadCase {"empty text", "", allDefaults},
        JsonReadCase {"not JSON", "{\"HShellCnt\":", allDefaults}, JsonReadCase {"an array", "[]", allDefaults},
        JsonReadCase {"empty object", "{}", allDefaults},
        JsonReadCase {"unknown members", "{\"Foo\":1,\"hshellcnt\":9}", allDefaults},
        // A missing bottom count follows the top count.
        JsonReadCase {"top count only", "{\"HShellCnt\":5}",
            [](const SlicerParams& p) { return p.HShellCnt == 5 && p.HShellCntBottom == 5; }},
        JsonReadCase {"negative bottom count", "{\"HShellCnt\":4,\"HShellCntBottom\":-2}",
            [](const SlicerParams& p) { return p.HShellCnt == 4 && p.HShellCntBottom == 4; }},
        JsonReadCase {"zero bottom count", "{\"HShellCnt\":4,\"HShellCntBottom\":0}",
            [](const SlicerParams& p) { return p.HShellCntBottom == 0; }},
        JsonReadCase {"bottom count given as text", "{\"HShellCnt\":6,\"HShellCntBottom\":\"1\"}",
            [](const SlicerParams& p) { return p.HShellCntBottom == 6; }},
        // Wrong kinds keep the default.
        JsonReadCase {
            "int with fraction", "{\"VShellCnt\":2.5}", [](const SlicerParams& p) { return p.VShellCnt == 2; }},
        JsonReadCase {
            "int as whole double", "{\"VShellCnt\":4.0}", [](const SlicerParams& p) { return p.VShellCnt == 4; }},
        JsonReadCase {
            "int beyond 32 bits", "{\"VShellCnt\":3000000000}", [](const SlicerParams& p) { return p.VShellCnt == 2; }},
        JsonReadCase {"negative int", "{\"VShellCnt\":-2147483648}",
            [](const SlicerParams& p) { return p.VShellCnt == std::numeric_limits<qint32>::min(); }},
        JsonReadCase {"flag as number", "{\"VaseMode\":1}", [](const SlicerParams& p) { return !p.VaseMode; }},
        JsonReadCase {"flag", "{\"VaseMode\":true}", [](const SlicerParams& p) { return p.VaseMode; }},
        JsonReadCase {
            "float as text", "{\"LayerHeight\":\"0.3\"}", [](const SlicerParams& p) { return p.LayerHeight == 0.2f; }},
        JsonReadCase {
            "float null", "{\"LayerHeight\":null}", [](const SlicerParams& p) { return p.LayerHeight == 0.2f; }},
        JsonReadCase {
            "float narrowed", "{\"LayerHeight\":0.3}", [](const SlicerParams& p) { return p.LayerHeight == 0.3f; }},
        JsonReadCase {
            "float from integer", "{\"DrawSpeed\":75}", [](const SlicerParams& p) { return p.DrawSpeed == 75.0f; }},
        JsonReadCase {"float beyond single range", "{\"DrawSpeed\":1e300}",
            [](const SlicerParams& p) { return std::isinf(p.DrawSpeed); }},
        // Beyond the double range the whole document is unreadable (the driver reports it as such).
        JsonReadCase {"number beyond double range", "{\"DrawSpeed\":1e400}", allDefaults},
        JsonReadCase {
            "text as number", "{\"GCodeHeader\":5}", [](const SlicerParams& p) { return p.GCodeHeader.isEmpty(); }},
        JsonReadCase {"text cut at NUL", "{\"GCodeHeader\":\"G28\\u0000M104\"}",
            [](const SlicerParams& p) { return p.GCodeHeader == "G28"; }},
        // Only the raft table loses its blanks and tabs.
        JsonReadCase {"raft blanks removed", "{\"RaftConfig\":\"Type ;\\tLayerHeight\\r\\n 1 ; 0.3\\n\"}",
            [](const SlicerParams& p) { return p.RaftConfig == "Type;LayerHeight\r\n1;0.3\n"; }},
        JsonReadCase {"header keeps blanks", "{\"GCodeHeader\":\"G28 X\\tY\"}",
            [](const SlicerParams& p) { return p.GCodeHeader == "G28 X\tY"; }}),
    [](const ::testing::TestParamInfo<JsonReadCase>& info) {
        QString n = QString::fromLatin1(info.param.what);
        // GoogleTest accepts only letters, digits and underscores in a case name, and the names
        // must differ within the suite.
        n.replace(' ', '_');
        return n.toStdString();
    });

TEST(SlicerParamsJson, NonFiniteFloatsAreWrittenAsNull)
{
    SlicerParams p;
    // JSON has no form for NaN or infinity, so both are written as null, and null reads back as
    // the default: 0.2 and 60 below.
    p.LayerHeight = std::numeric_limits<float>::quiet_NaN();
    p.DrawSpeed = std::numeric_limits<float>::infinity();
    const QJsonObject o = p.toJsonObject();
    EXPECT_TRUE(o.value("LayerHeight").isNull());
    EXPECT_TRUE(o.value("DrawSpeed").isNull());
    const SlicerParams back(p.toJsonBytes());
    EXPECT_EQ(back.LayerHeight, 0.2f);
    EXPECT_EQ(back.DrawSpeed, 60.0f);
    // The null members are still present in the object; none of them is left out.
    EXPECT_EQ(o.size(), 163);
    EXPECT_EQ(p.toJson().object(), o);
}

// ---- Variant forms and comparison ----

TEST(SlicerParamsVariants, MapRoundTripKeepsIslandHopping)
{
    SlicerParams a;
    changeEverything(a);
    const QMap<QString, QVariant> map = a.toVariantMap();
    EXPECT_EQ(map.size(), 163);
    // A QMap returns its keys sorted, so the names, which come in record order, are sorted before
    // the comparison.
    EXPECT_EQ(QStringList(map.keys()), [] {
        QStringList n = SlicerParams::paramNames();
        n.sort();
        return n;
    }());

    SlicerParams b;
    // The map holds 13 for IslandHopping (2 * 3 + 7), so the 1 that remains shows that
    // fromVariantMap passes over this setting.
    b.IslandHopping = 1;
    b.fromVariantMap(map);
    EXPECT_EQ(b.IslandHopping, 1);
    // Makes the one skipped setting equal, so that the rest can be compared in a single step.
    b.IslandHopping = a.IslandHopping;
    EXPECT_EQ(b.toVariantList(), a.toVariantList());
}

TEST(SlicerParamsVariants, EmptyMapClearsAllButIslandHopping)
{
    SlicerParams p;
    // A name missing from the map gives zero, false or an empty text, not the default as in the
    // JSON form. A caller therefore needs a complete map.
    p.fromVariantMap({});
    EXPECT_EQ(p.IslandHopping, 2);
    EXPECT_EQ(p.ExtrusionWidth, 0.0f);
    EXPECT_EQ(p.HShellCnt, 0);
    EXPECT_FALSE(p.HShellEnabled);
    EXPECT_TRUE(p.RaftConfig.isEmpty());

    // The variant's own conversion: digits in a text give a number.
    p.fromVariantMap({{"LayerHeight", QVariant(QString("0.3"))}});
    // The JSON form refuses a number given as text and keeps 0.2; the variant form converts it.
    EXPECT_EQ(p.LayerHeight, 0.3f);
}

struct EqualsCase
{
    const char* what;
    std::function<void(SlicerParams&)> change;
    // The expected result of comparing the changed record with a default one.
    bool equal;
};

void PrintTo(const EqualsCase& c, std::ostream* os) { *os << c.what; }

class SlicerParamsEquals : public ::testing::TestWithParam<EqualsCase>
{
};

TEST_P(SlicerParamsEquals, ComparesToDefault)
{
    SlicerParams p;
    GetParam().change(p);
    EXPECT_EQ(SlicerParams::equals(p, SlicerParams()), GetParam().equal) << GetParam().what;
    // The comparison must give the same answer with its arguments swapped.
    EXPECT_EQ(SlicerParams::equals(SlicerParams(), p), GetParam().equal) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Cases, SlicerParamsEquals,
    ::testing::Values(EqualsCase {"itself", [](SlicerParams&) {}, true},
        EqualsCase {"0.2 vs 0.20001", [](SlicerParams& p) { p.LayerHeight = 0.20001f; }, true},
        EqualsCase {"0.2 vs 0.2002", [](SlicerParams& p) { p.LayerHeight = 0.2002f; }, false},
        EqualsCase {"200 vs 200.01", [](SlicerParams& p) { p.SkirtMinLength = 250.01f; }, true},
        EqualsCase {"NaN", [](SlicerParams& p) { p.LayerHeight = std::nanf(""); }, false},
        EqualsCase {"int", [](SlicerParams& p) { p.HShellCnt = 4; }, false},
        EqualsCase {"flag", [](SlicerParams& p) { p.VaseMode = true; }, false},
        EqualsCase {"header case", [](SlicerParams& p) { p.GCodeHeader = "g28"; }, false},
        EqualsCase {"raft cell 0.1 for 0.10",
            [](SlicerParams& p) { p.RaftConfig.replace("1;0.3;0.10;90", "1;0.3;0.1;90"); }, true},
        EqualsCase {"raft cell changed",
            [](SlicerParams& p) { p.RaftConfig.replace("1;0.3;0.10;90", "1;0.3;0.20;90"); }, false}));

struct RaftEqCase
{
    const char* a;
    const char* b;
    bool equal;
};

void PrintTo(const RaftEqCase& c, std::ostream* os) { *os << '"' << c.a << "\" vs \"" << c.b << '"'; }

class RaftConfigEquals : public ::testing::TestWithParam<RaftEqCase>
{
};

TEST_P(RaftConfigEquals, CellByCell)
{
    const RaftEqCase& c = GetParam();
    // Both texts are passed as they are, without the removal of blanks that reading from JSON
    // does; that is why a leading blank matters in the cases below.
    EXPECT_EQ(SlicerParams::raftConfigEquals(QByteArray(c.a), QByteArray(c.b)), c.equal) << c.a << " | " << c.b;
}

// A cell that has the form of a number is compared as one, any other as exact text. Brackets and
// line ends separate cells just as semicolons do: "(1.0)" equals "(1)" because the numbers inside
// are compared, and CR LF counts as two separators against one for LF. The tolerance grows with
// the value: 0.01 is accepted at 200, far more than the 0.0002 refused at 0.2.
INSTANTIATE_TEST_SUITE_P(Cases, RaftConfigEquals,
    ::testing::Values(RaftEqCase {"A;0.10\n", "A;0.1\n", true}, // number forms
        RaftEqCase {"A;PLA\n", "A;pla\n", false}, // text exact
        RaftEqCase {"A;1\r\n", "A;1\n", false}, // CR LF adds a cell
        RaftEqCase {"A;1\n\n", "A;1\n", false}, // extra line end
        RaftEqCase {"+.5;5.;-0.50", "0.5;5;-0.5", true}, // numbers
        RaftEqCase {"1,5", "1.5", false}, // not a number
        RaftEqCase {"x5", "x5.0", false}, RaftEqCase {" 1", "1", false}, // leading blank: text
        RaftEqCase {" 1", " 1", true}, RaftEqCase {"(1.0)", "(1)", true}, // brackets split
        RaftEqCase {"200", "200.01", true}, // relative tolerance
        RaftEqCase {".5.3", ".5.3", true}, // shaped like a number
        RaftEqCase {"", "", true}));

// ---- Raft layer count ----

struct RaftCountCase
{
    const char* what;
    bool enabled;
    // A null array keeps the default table, while an empty one that is not null replaces it.
    QByteArray table;
    int count;
};

void PrintTo(const RaftCountCase& c, std::ostream* os) { *os << c.what; }

class RaftLayerCount : public ::testing::TestWithParam<RaftCountCase>
{
};

TEST_P(RaftLayerCount, CountsNonBlankRows)
{
    SlicerParams p;
    p.RaftEnable = GetParam().enabled;
    // The test must be isNull, not isEmpty, or the cases with an empty table would count the
    // default's rows and give 5 instead of -1.
    if (!GetParam().table.isNull())
        p.RaftConfig = GetParam().table;
    EXPECT_EQ(p.raftLayerCount(), GetParam().count) << GetParam().what;
}

// The count is the non-blank lines less one for the header, so a header alone gives 0 and a table
// without lines gives -1, which callers must expect. A raft that is off gives 0 whatever the
// table. In the NUL case the length is passed because the array would otherwise end at the NUL,
// and the literal is split so that the digit 2 does not become part of the escape. Only H and 1
// come before the NUL, so the count is 1.
INSTANTIATE_TEST_SUITE_P(Cases, RaftLayerCount,
    ::testing::Values(RaftCountCase {"off", false, QByteArray(), 0}, RaftCountCase {"off, empty", false, "", 0},
        RaftCountCase {"default", true, QByteArray(), 5},
        RaftCountCase {"no trailing line end", true, "H\n1\n2\n3\n4\n5", 5},
        RaftCountCase {"CR LF", true, "H\r\n1\r\n2\r\n3\r\n4\r\n5\r\n", 5},
        RaftCountCase {"blank lines", true, "\nH\n \n1\n\t\n2\n3\n\n4\n5\n\n", 5},
        RaftCountCase {"header only", true, "H\n", 0}, RaftCountCase {"empty", true, "", -1},
        RaftCountCase {"blank lines only", true, " \n\r\n\n", -1},
        RaftCountCase {"after NUL ignored", true,
            QByteArray("H\n1\n\0"
                       "2\n3\n",
                10),
            1}));

// ---- The job check ----

TEST(SlicerParamsCheck, DefaultsAreUsable) { EXPECT_TRUE(SlicerParams().unusableSettings().isEmpty()); }

struct CheckCase
{
    // The setting that the message must start with. It is not unique among the cases.
    const char* name;
    std::function<void(SlicerParams&)> change;
};

void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class SlicerParamsCheck : public ::testing::TestWithParam<CheckCase>
{
};

TEST_P(SlicerParamsCheck, NamesTheSetting)
{
    SlicerParams p;
    GetParam().change(p);
    const QStringList problems = p.unusableSettings();
    // Exactly one message: a bad value must not set off further complaints about settings that
    // depend on it.
    ASSERT_EQ(problems.size(), 1) << problems.join(" | ").toStdString();
    EXPECT_TRUE(problems[0].startsWith(GetParam().name)) << problems[0].toStdString();
}

// No name function is passed, so GoogleTest numbers the cases. The names could not serve, as
// LayerHeight occurs four times.
INSTANTIATE_TEST_SUITE_P(Cases, SlicerParamsCheck,
    ::testing::Values(CheckCase {"LayerHeight", [](SlicerParams& p) { p.LayerHeight = 0; }},
        CheckCase {"LayerHeight", [](SlicerParams& p) { p.LayerHeight = -0.2f; }},
        CheckCase {"LayerHeight", [](SlicerParams& p) { p.LayerHeight = 1e-6f; }},
        CheckCase {"LayerHeight", [](SlicerParams& p) { p.LayerHeight = std::nanf(""); }},
        CheckCase {"FirstLayerHeight", [](SlicerParams& p) { p.FirstLayerHeight = 0; }},
        CheckCase {"ExtrusionWidth", [](SlicerParams& p) { p.ExtrusionWidth = 0; }},
        CheckCase {"InfillWidth", [](SlicerParams& p) { p.InfillWidth = -1; }},
        CheckCase {"FilamentDiameter", [](SlicerParams& p) { p.FilamentDiameter = 0; }},
        CheckCase {"TravelSpeed", [](SlicerParams& p) { p.TravelSpeed = 0; }},
        CheckCase {"InfillSpeedMult", [](SlicerParams& p) { p.InfillSpeedMult = 0; }},
        CheckCase {"DrawSpeed", [](SlicerParams& p) { p.DrawSpeed = INFINITY; }},
        CheckCase {"AccelTimeStep",
            [](SlicerParams& p) {
                // The acceleration settings are checked only while acceleration is on, so without
                // this line the zero step would go unnoticed.
                p.AccelEnable = true;
                p.AccelTimeStep = 0;
            }},
        CheckCase {"AccelMax",
            [](SlicerParams& p) {
                p.AccelEnable = true;
                p.AccelMax = -5;
            }},
        CheckCase {"VShellCnt", [](SlicerParams& p) { p.VShellCnt = -1; }},
        CheckCase {"BrimCount", [](SlicerParams& p) { p.BrimCount = 2000000000; }},
        CheckCase {"VLHResolution", [](SlicerParams& p) { p.VLHResolution = 100000; }},
        CheckCase {"RaftConfig", [](SlicerParams& p) {
                       p.RaftEnable = true;
                       // The header has no layer height column, so it is the number of rows, 1001,
                       // that is refused, with one message and not one per row.
                       p.RaftConfig = "H\n" + QByteArray("1;0.3\n").repeated(1001);
                   }}));

TEST(SlicerParamsCheck, IgnoresSettingsThatAreSwitchedOff)
{
    SlicerParams p;
    p.AccelTimeStep = 0; // acceleration off
    p.RaftEnable = true;
    // Zero is accepted here only because the raft is on; a negative height is refused even then.
    p.FirstLayerHeight = 0; // the raft sets the first layer
    // Variable layer heights are off in a default record, so neither this nor the resolution below
    // is looked at.
    p.VLHMinLayerHeight = 0;
    p.VLHResolution = -3;
    EXPECT_TRUE(p.unusableSettings().isEmpty()) << p.unusableSettings().join(" | ").toStdString();
}

// ---- Bounds of every number ----

// Visits every numeric setting of a record with its name.
template <class F> void forEachNumber(SlicerParams& p, F&& f)
{
    // The overload is chosen by the type of the setting. The two empty ones are needed because the
    // list also holds flags and texts, and the expansion would not compile without them.
    struct
    {
        F& f;
        void operator()(const char* name, float& v) const { f(name, v); }
        void operator()(const char* name, qint32& v) const { f(name, v); }
        void operator()(const char*, bool&) const { }
        void operator()(const char*, QByteArray&) const { }
    } visit {f};
// The name is passed as text as well, so a caller can pick out one setting and find it in the
// messages.
#define X(kind, name, def) visit(#name, p.name);
#include "slicer/params/SlicerParamsList.h"
#undef X
}

// The record with every optional feature that has settings of its own switched on.
SlicerParams allFeaturesOn()
{
    // Settings of a feature that is off are not checked, so the tests of the bounds start from
    // this record. The raft stays off, which keeps the first layer height under its normal check.
    SlicerParams p;
    p.AccelEnable = true;
    p.VLHEnabled = true;
    p.EarlyExtrusionEnable = true;
    return p;
}

int messagesNaming(const QStringList& problems, const char* name)
{
    int n = 0;
    // The blank after the name keeps a shorter name from matching a longer one: HShellCnt must not
    // count a message about HShellCntBottom.
    for (const QString& m : problems)
        if (m.startsWith(QLatin1String(name) + ' '))
            ++n;
    return n;
}

TEST(SlicerParamsBounds, AllFeaturesOnIsUsable)
{
    // The tests below expect exactly one message per bad value, which holds only if this starting
    // record gives none.
    EXPECT_TRUE(allFeaturesOn().unusableSettings().isEmpty())
        << allFeaturesOn().unusableSettings().join(" | ").toStdString();
}

// Every number, far out on either side, is refused with one message that names it, and only it.
TEST(SlicerParamsBounds, EveryNumberHasAFiniteRange)
{
    int numbers = 0;
    SlicerParams names = allFeaturesOn();
    // The outer visit supplies just names and types; the value of v is not used. For each of them
    // the inner visit finds the setting of the same name in a fresh record and overwrites it, so
    // values never pile up from one round to the next.
    forEachNumber(names, [&](const char* name, auto& v) {
        ++numbers;
        using T = std::decay_t<decltype(v)>;
        // Floats are tried at 1e30 and -1e30, integers at both ends of their 32-bit range.
        const T far[] = {std::is_same<T, float>::value ? T(1e30f) : std::numeric_limits<T>::max(),
            std::is_same<T, float>::value ? T(-1e30f) : std::numeric_limits<T>::min()};
        for (const T value : far) {
            // Below 2 the finer layer steps are off: any lower value is as good as 0.
            if (std::string(name) == "VLHResolution" && value < 0)
                continue;
            SlicerParams p = allFeaturesOn();
            forEachNumber(p, [&](const char* n, auto& w) {
                if (std::string(n) == name)
                    w = decltype(w)(value);
            });
            const QStringList problems = p.unusableSettings();
            // One message in all, and one with this name: together they rule out a second message
            // about another setting.
            EXPECT_EQ(problems.size(), 1)
                << name << " = " << double(value) << ": " << problems.join(" | ").toStdString();
            EXPECT_EQ(messagesNaming(problems, name), 1) << name << " = " << double(value);
        }
    });
    // The floats and integers counted in TypesCountAsListed; it shows that the visit has reached
    // all of them.
    EXPECT_EQ(numbers, 80 + 35);
}

// Non-finite values of every float: one message naming the setting.
TEST(SlicerParamsBounds, EveryNonFiniteFloatIsNamedOnce)
{
    SlicerParams names = allFeaturesOn();
    forEachNumber(names, [&](const char* name, auto& v) {
        // Integers have no NaN or infinity. The lambda is still compiled for them, so they are
        // left at run time.
        if (!std::is_same<std::decay_t<decltype(v)>, float>::value)
            return;
        // NaN needs a test of its own, because both "below the minimum" and "above the maximum"
        // are false for it and a plain range check would let it pass.
        for (const float value : {std::nanf(""), INFINITY, -INFINITY}) {
            SlicerParams p = allFeaturesOn();
            forEachNumber(p, [&](const char* n, auto& w) {
                if (std::string(n) == name)
                    w = decltype(w)(value);
            });
            const QStringList problems = p.unusableSettings();
            EXPECT_EQ(problems.size(), 1) << name << " = " << value << ": " << problems.join(" | ").toStdString();
            EXPECT_EQ(messagesNaming(problems, name), 1) << name << " = " << value;
        }
    });
}

struct BoundCase
{
    // Also the name of the test case, so it must be unique and made of letters, digits and
    // underscores.
    const char* label;
    const char* setting; // the setting the one message names; null: the profile is usable
    std::function<void(SlicerParams&)> change;
};

void PrintTo(const BoundCase& c, std::ostream* os) { *os << c.label; }

class SlicerParamsBoundCases : public ::testing::TestWithParam<BoundCase>
{
};

TEST_P(SlicerParamsBoundCases, OneMessageOrUsable)
{
    SlicerParams p;
    GetParam().change(p);
    const QStringList problems = p.unusableSettings();
    // Without a setting name the case expects a usable profile, so there is no message to look
    // into.
    if (!GetParam().setting) {
        EXPECT_TRUE(problems.isEmpty()) << problems.join(" | ").toStdString();
        return;
    }
    ASSERT_EQ(problems.size(), 1) << problems.join(" | ").toStdString();
    EXPECT_TRUE(problems[0].startsWith(QLatin1String(GetParam().setting) + ' ')) << problems[0].toStdString();
}

// The cases come in pairs where a limit matters: a value just refused and a neighbour that must
// stay usable, marked by a null setting. A limit tightened too far fails on the neighbours.
INSTANTIATE_TEST_SUITE_P(Cases, SlicerParamsBoundCases,
    ::testing::Values(
        // Values that made jobs allocate gigabytes or loop for minutes.
        BoundCase {"InfillDensity_1e9", "InfillDensity", [](SlicerParams& p) { p.InfillDensity = 1e9f; }},
        BoundCase {"HShellDensity_1e9", "HShellDensity", [](SlicerParams& p) { p.HShellDensity = 1e9f; }},
        BoundCase {"InfillWidth_1e_minus_9", "InfillWidth", [](SlicerParams& p) { p.InfillWidth = 1e-9f; }},
        BoundCase {"AccelTimeStep_1e_minus_30", "AccelTimeStep",
            [](SlicerParams& p) {
                p.AccelEnable = true;
                p.AccelTimeStep = 1e-30f;
            }},
        BoundCase {"VShellOffset_minus_1e6", "VShellOffset", [](SlicerParams& p) { p.VShellOffset = -1e6f; }},
        BoundCase {"LoopInfillOverlap_1e9", "LoopInfillOverlap", [](SlicerParams& p) { p.LoopInfillOverlap = 1e9f; }},
        BoundCase {"InfillAngle_1e30", "InfillAngle", [](SlicerParams& p) { p.InfillAngle = 1e30f; }},
        BoundCase {"HShellAngleInc_1e30", "HShellAngleInc", [](SlicerParams& p) { p.HShellAngleInc = 1e30f; }},
        BoundCase {"SkirtOffset_1e6", "SkirtOffset", [](SlicerParams& p) { p.SkirtOffset = 1e6f; }},
        BoundCase {"RaftOffset_1e6", "RaftOffset", [](SlicerParams& p) { p.RaftOffset = 1e6f; }},
        BoundCase {"InfillType_out_of_the_list", "InfillType", [](SlicerParams& p) { p.InfillType = 6; }},
        BoundCase {"OrderId_minus_1", "OrderId", [](SlicerParams& p) { p.OrderId = -1; }},
        // An empty layer range slices nothing.
        BoundCase {"LayerRange_empty", "LayerRange_Top",
            [](SlicerParams& p) {
                p.LayerRange_Bottom = 5;
                // Equal ends are already an empty range, so the top must lie above the bottom. The
                // message names the top.
                p.LayerRange_Top = 5;
            }},
        BoundCase {"LayerRange_upside_down", "LayerRange_Top",
            [](SlicerParams& p) {
                p.LayerRange_Bottom = 5;
                p.LayerRange_Top = 1;
            }},
        BoundCase {"LayerRange_Top_NaN", "LayerRange_Top", [](SlicerParams& p) { p.LayerRange_Top = std::nanf(""); }},
        // Finer layer steps below a micrometre: millions of slices of a tall model.
        BoundCase {"VLH_steps_below_a_micrometre", "VLHResolution",
            [](SlicerParams& p) {
                p.VLHEnabled = true;
                p.LayerHeight = 0.05f;
                // 0.05 mm in 51 steps is about 0.00098 mm each, just under a micrometre. The next
                // case divides by 50 and gets 0.001 mm, which is allowed.
                p.VLHResolution = 51;
            }},
        BoundCase {"VLH_steps_of_a_micrometre", nullptr,
            [](SlicerParams& p) {
                p.VLHEnabled = true;
                p.LayerHeight = 0.05f;
                p.VLHResolution = 50;
            }},
        // Raft layers are checked cell by cell, only while the raft is on.
        BoundCase {"RaftConfig_layer_height_1e30", "RaftConfig",
            [](SlicerParams& p) {
                p.RaftEnable = true;
                // The bad height is in the second row, so checking the first row alone would miss
                // it.
                p.RaftConfig = "Type;LayerHeight;RaftSpeed\n1;0.3;40\n2;1e30;40\n";
            }},
        BoundCase {"RaftConfig_speed_0", "RaftConfig",
            [](SlicerParams& p) {
                p.RaftEnable = true;
                p.RaftConfig = "Type;LayerHeight;RaftSpeed\n1;0.3;0\n";
            }},
        BoundCase {"RaftConfig_unbuilt_rows_and_raft_off", nullptr,
            [](SlicerParams& p) {
                p.RaftConfig = "Type;LayerHeight;RaftSpeed\n1;-5;0\n";
                p.RaftEnable = false;
            }},
        BoundCase {"RaftConfig_skipped_types_and_unreadable_cells", nullptr,
            [](SlicerParams& p) {
                p.RaftEnable = true;
                // Types 5 and -1 lie outside the 0 to 3 a raft is built from, so their cells are
                // not checked. The last row is built, but "abc" and "nan" do not read as numbers
                // and fall back to a default.
                p.RaftConfig = "Type;LayerHeight;Angle\n5;1e30;0\n-1;0.3;999\n1;abc;nan\n";
            }},
        // A raft sets the first layer, but a negative height would still stretch the layer stack.
        BoundCase {"FirstLayerHeight_negative_under_raft", "FirstLayerHeight",
            [](SlicerParams& p) {
                p.RaftEnable = true;
                p.FirstLayerHeight = -1e6f;
            }},
        // Sane neighbours: the dialog's extremes, as its percent fields store them, stay usable.
        BoundCase {"dialog_extremes_low", nullptr,
            [](SlicerParams& p) {
                const double percent = 0.00999999977648258; // how the dialog turns a percentage into a fraction
                // The factor is slightly below 0.01, so one percent is stored a little under 0.01.
                // A lower limit of 0.01 compared in double precision would refuse it.
                p.InfillDensity = float(1 * percent);
                p.HShellDensity = float(50 * percent);
                p.InfillWidth = float(50 * percent);
                p.FirstLayerTravelSpeed = float(1 * percent);
                p.ExtrusionWidth = 0.1f;
                p.LayerHeight = 0.025f;
                p.VShellOffset = -1;
                p.LoopInfillOverlap = -2;
                p.InfillAngle = p.HShellAngleInc = -360;
                p.SkirtOffset = p.RaftOffset = 1;
                p.VShellCnt = 1;
                p.FanSpeedPercent = 0;
            }},
        BoundCase {"dialog_extremes_high", nullptr,
            [](SlicerParams& p) {
                const double percent = 0.00999999977648258;
                p.InfillDensity = float(120 * percent);
                p.HShellDensity = float(120 * percent);
                p.InfillWidth = float(150 * percent);
                // The largest factor here: 1000 percent is stored as just under 10.
                p.TopmostShellSpeedMult = float(1000 * percent);
                p.ExtrusionWidth = 10;
                p.LayerHeight = 8;
                p.VShellOffset = 0;
                p.LoopInfillOverlap = 2;
                p.InfillAngle = p.HShellAngleInc = 360;
                p.SkirtOffset = 20;
                p.RaftOffset = 100;
                p.AccelEnable = true;
                // The acceleration limits count only with AccelEnable on, so the line above is
                // needed for this case to test them.
                p.AccelTimeStep = 300;
                p.AccelMax = 4000;
                p.VShellCnt = p.HShellCnt = 99;
                p.FanSpeedPercent = 1;
            }},
        BoundCase {"raft_with_first_layer_0", nullptr,
            [](SlicerParams& p) {
                p.RaftEnable = true;
                // The counterpart of the negative height under a raft: zero passes.
                p.FirstLayerHeight = 0;
            }}),
    [](const ::testing::TestParamInfo<BoundCase>& info) { return std::string(info.param.label); });
