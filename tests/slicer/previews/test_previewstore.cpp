/*
 * Checks how preview recipes are read, written and chosen among their sources: the stored settings
 * text, the shipped resource and the built-in list. Parameterised rows feed one recipe at a time
 * to a PreviewStore, while larger tests send a whole store through toJson() and fromJson() and
 * compare the recipes. Reading merges into what the store already holds, so several tests fill it
 * first and then look for what must stay. The load-order rows change the program's shared settings
 * and put a value back afterwards. Some tests create widgets, which need a QApplication to exist
 * beforehand.
 */
#include "common/utils.h"
#include "common/zvsettings.h"
#include "slicer/params/PrinterPreset.h"
#include "slicer/previews/PreviewList.h"
#include "slicer/previews/PreviewStore.h"
#include "tests/testutil.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Wraps the members of one recipe under its key: "K" with "\"topLayer\": 3" gives {"K":
// {"topLayer": 3}}. The two-string form of arg() replaces both places in one pass, so a percent
// sign in the key cannot disturb the body.
QString member(const QString& key, const QString& body) { return QString("{\"%1\": {%2}}").arg(key, body); }

struct SegTypeCase
{
    const char* name;
    const char* body; // members of one recipe
    int segTypes; // as read
};

class PreviewsJsonSegTypes : public testing::TestWithParam<SegTypeCase>
{
};

// The style decides how the same member is read. The text "7" gives 7 under style 1, where it
// names nothing and is taken as a number, but 0 under style 0, which does not look at it.
TEST_P(PreviewsJsonSegTypes, ReadsTheHighlightByStyle)
{
    PreviewStore store;
    store.fromJson(member("K", GetParam().body));
    EXPECT_EQ(store.getPreview("K").segTypes, GetParam().segTypes);
}

// The last expected value is the lowest int, which -9000000000000 is clamped to. It is written as
// a subtraction because 2147483648 does not fit an int, so negating it would not give an int
// constant.
INSTANTIATE_TEST_SUITE_P(Rows, PreviewsJsonSegTypes,
    testing::Values(
        // style 1 looks the name up
        SegTypeCase {"Style1Name", "\"gcodeStyle\": 1, \"segTypes\": \"stSkirtAndRaft\"", 19},
        // style 1 reads a text that names nothing as a number
        SegTypeCase {"Style1Number", "\"gcodeStyle\": 1, \"segTypes\": \"7\"", 7},
        // style 1 with a text that is neither gives 0
        SegTypeCase {"Style1Garbage", "\"gcodeStyle\": 1, \"segTypes\": \"stNoSuch\"", 0},
        // the separator entry is a name too
        SegTypeCase {"Style1Separator", "\"gcodeStyle\": 1, \"segTypes\": \"---------------------------\"", 16},
        // style 0 never reads the member
        SegTypeCase {"Style0Name", "\"gcodeStyle\": 0, \"segTypes\": \"stSkirtAndRaft\"", 0},
        SegTypeCase {"Style0Number", "\"gcodeStyle\": 0, \"segTypes\": \"7\"", 0},
        // other styles read a number
        SegTypeCase {"Style2Number", "\"gcodeStyle\": 2, \"segTypes\": \"1\"", 1},
        // a missing style reads as 0
        SegTypeCase {"NoStyle", "\"segTypes\": \"5\"", 0},
        // numbers beyond int are clamped, not converted with an undefined result
        SegTypeCase {"Style2Huge", "\"gcodeStyle\": 2, \"segTypes\": 1e300", 2147483647},
        SegTypeCase {"Style2HugeInteger", "\"gcodeStyle\": 2, \"segTypes\": -9000000000000", -2147483647 - 1}),
    [](const testing::TestParamInfo<SegTypeCase>& i) { return std::string(i.param.name); });

TEST(PreviewsJson, SeparatorIsWrittenAsHyphensAndReadBack)
{
    QWidget field;
    PreviewStore store;
    // toJson() leaves out keys without a widget, so the key needs one to be written at all.
    store.previews["K"].widget = &field;
    store.previews["K"].preview.gcodeStyle = 1;
    store.previews["K"].preview.segTypes = 16;
    const QString json = store.toJson(nullptr);
    EXPECT_EQ(QJsonDocument::fromJson(json.toUtf8()).object()["K"].toObject()["segTypes"].toString(), QString(27, '-'));
    // A fresh store, so the 16 can only come from the text.
    PreviewStore back;
    back.fromJson(json);
    EXPECT_EQ(back.getPreview("K").segTypes, 16);
}

TEST(PreviewsJson, BadTextChangesNothing)
{
    PreviewStore store;
    // A good recipe is read first, so that a bad text that cleared or overwrote it would be
    // noticed.
    store.fromJson(member("K", "\"objName\": \"circle\", \"gcodeStyle\": 1, \"topLayer\": 3"));
    const Preview before = store.getPreview("K");
    for (const char* bad : {"", "{", "[1, 2]", "{\"K\": 5}", "{\"K\": \"text\"}", "nul\0l", "{\"K\": {\"objName\": "})
        store.fromJson(QString::fromUtf8(bad));
    EXPECT_EQ(store.getPreview("K"), before);
    EXPECT_EQ(store.getPreview("K").objName, "circle");
    // None of the texts may add a key either.
    EXPECT_EQ(store.previews.size(), 1);
}

TEST(PreviewsJson, ReadingKeepsWidgetsAndUnnamedKeys)
{
    QWidget field;
    PreviewStore store;
    store.previews["A"].widget = &field;
    store.previews["A"].caption = "Layer Height";
    store.previews["B"].preview.objName = "circle";
    // Names only "A", so "B" has to keep its recipe. Both large numbers fit an int and must come
    // back exactly: reading applies no narrower range to the layer or the style.
    store.fromJson(member("A", "\"objName\": \"testobj\", \"topLayer\": 45073196, \"gcodeStyle\": 1727144565"));
    EXPECT_EQ(store.previews["A"].widget, &field);
    EXPECT_EQ(store.previews["A"].caption, "Layer Height");
    EXPECT_EQ(store.previews["A"].preview.topLayer, 45073196);
    EXPECT_EQ(store.previews["A"].preview.gcodeStyle, 1727144565);
    EXPECT_EQ(store.previews["B"].preview.objName, "circle");
}

// Every shipped recipe put on a widget, written and read back, keeps its recipe; editor and pane widgets
// and keys without a widget are not written.
TEST(PreviewsJson, WriteThenReadKeepsEveryWidgetKey)
{
    PreviewStore shipped;
    shipped.fromJson(QString::fromUtf8(resRead("DefaultPreviews.json")));
    ASSERT_EQ(shipped.previews.size(), 164);
    QWidget pane;
    QWidget editor;
    editor.setObjectName("ZVPreviewEditor");
    // The field sits two levels below the editor, so looking at the direct parent alone would not
    // find it. The children are declared after their parents and so are destroyed first; a parent
    // destroyed earlier would try to delete them.
    QWidget editorBox(&editor);
    QWidget editorField(&editorBox);
    QWidget field;
    for (auto& item : shipped.previews)
        item.widget = &field;
    // Three keys are added to the 164, one for each reason to be left out, so 167 go in and 164
    // come back.
    shipped.previews["ByPane"].widget = &pane;
    shipped.previews["InEditor"].widget = &editorField;
    shipped.previews["NoWidget"].preview.objName = "circle";
    PreviewStore back;
    back.fromJson(shipped.toJson(&pane));
    EXPECT_EQ(back.previews.size(), 164);
    for (auto it = shipped.previews.cbegin(); it != shipped.previews.cend(); ++it) {
        if (it.value().widget != &field)
            EXPECT_FALSE(back.previews.contains(it.key())) << it.key().toStdString();
        else
            EXPECT_EQ(back.getPreview(it.key()), it.value().preview) << it.key().toStdString();
    }
}

TEST(PreviewsJson, ShippedResourceHoldsTheDocumentedMix)
{
    PreviewStore store;
    store.fromJson(QString::fromUtf8(resRead("DefaultPreviews.json")));
    QMap<QByteArray, int> names;
    int sections = 0;
    for (const auto& item : store.previews) {
        ++names[item.preview.objName];
        // Counts the recipes that carry a section setting, one for each non-empty text.
        sections += !item.preview.is.isEmpty();
    }
    EXPECT_EQ(names["testobj"], 54);
    EXPECT_EQ(names["none"], 38);
    EXPECT_EQ(names["bearing_dual"], 31);
    EXPECT_EQ(names[""], 5);
    EXPECT_EQ(sections, 21);
    EXPECT_EQ(store.getPreview("").objName, "none");
    for (const char* key : {"DrawSpeed", "FirstLayerDrawSpeed", "RetractSpeed", "TravelSpeed", "VerticalSpeed"})
        EXPECT_TRUE(store.getPreview(key).visualizeSpeed()) << key;
}

struct LoadCase
{
    const char* name;
    const char* stored; // the settings value "Previews"; null when there is none
    QByteArray objName; // of "LayerHeight" after loading
};

class PreviewsLoadOrder : public testing::TestWithParam<LoadCase>
{
};

TEST_P(PreviewsLoadOrder, TakesTheFirstSourceThatApplies)
{
    // Kept because the setting is shared with the other tests and outlives this store.
    const QVariant saved = theSettings.values().value("Previews");
    if (GetParam().stored)
        theSettings.setValue("Previews", QString(GetParam().stored));
    else
        theSettings.setValue("Previews", "EMPTY");
    PreviewStore store;
    // Creates the key with an empty recipe. In the row with an empty text nothing replaces it,
    // hence the empty name expected there.
    store.previews["LayerHeight"];
    store.load(PrinterPreset());
    EXPECT_EQ(store.getPreview("LayerHeight").objName, GetParam().objName);
    // If there was no value before, "EMPTY" is left behind, which load() passes over in favour of
    // the shipped resource.
    theSettings.setValue("Previews", saved.isValid() ? saved : QVariant("EMPTY"));
}

INSTANTIATE_TEST_SUITE_P(Rows, PreviewsLoadOrder,
    testing::Values(
        // "EMPTY" (and no value) falls through to the shipped resource
        LoadCase {"StoredEmptyWord", "EMPTY", "testobj"}, LoadCase {"NothingStored", nullptr, "testobj"},
        // an empty text is read and changes nothing
        LoadCase {"StoredEmptyText", "", ""},
        // the user's own copy wins
        LoadCase {"StoredCopy", "{\"LayerHeight\": {\"objName\": \"circle\", \"gcodeStyle\": 1}}", "circle"}),
    [](const testing::TestParamInfo<LoadCase>& i) { return std::string(i.param.name); });

TEST(PreviewList, CopiesEqualTheirSourcesAndUnknownKeysAreEmpty)
{
    EXPECT_EQ(previewList.get("VShellOffset"), previewList.get("HShellCnt"));
    EXPECT_EQ(previewList.get("BrimSize"), previewList.get("SkirtEnable"));
    EXPECT_EQ(previewList.get("HShellDensity"), previewList.get("HShellType"));
    EXPECT_EQ(previewList.get("ExtrusionWidth"), previewList.get("InnerLoopWidth"));
    EXPECT_EQ(previewList.get("MinLayerTime").gcodeStyle, 4);
    EXPECT_EQ(previewList.get("LayerHeight").gcodeStyle, 1);
    // Differs from "HShellCnt" only in case, so the lookup is case-sensitive, and an unknown key
    // gives an empty recipe rather than an error.
    const Preview none = previewList.get("hshellcnt");
    EXPECT_TRUE(none.objName.isEmpty() && none.cam.isEmpty() && none.is.isEmpty());
    // In the list the camera and the section are JSON in Base64, so they are decoded before
    // parsing.
    const QJsonObject cam
        = QJsonDocument::fromJson(QByteArray::fromBase64(previewList.get("MinLayerTime").cam)).object();
    EXPECT_EQ(cam.size(), 20);
    EXPECT_EQ(cam["fovy"].toInt(), 60);
    int listed = 0;
    for (const char* key : {"ExtrusionWidth", "LayerHeight", "HShellCnt", "InfillType", "RaftConfig", "MinLayerTime",
             "RepairCorners", "BrimSize", "InnerHair"}) {
        const Preview p = previewList.get(key);
        listed += p.objName == "testobj";
        EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromBase64(p.is)).object().size(), 7) << key;
    }
    // One for each of the nine keys above.
    EXPECT_EQ(listed, 9);
}

// Without stored text and resource the list fills every key; keys it lacks get the circle's skirt, and an
// older section setting becomes a plane through the origin.
TEST(PreviewList, ConvertsToTheStoreForms)
{
    PreviewStore store;
    // Both keys are created empty for loadFromList() to fill; the second is one that the list does
    // not have.
    store.previews["InfillType"];
    store.previews["NotListed"];
    PrinterPreset printer;
    printer.widthDirection = 1;
    printer.depthDirection = -1;
    store.loadFromList(printer);
    const Preview infill = store.getPreview("InfillType");
    EXPECT_EQ(infill.segTypes, 5);
    // Parsed without decoding, unlike in the test above: the store holds plain JSON where the list
    // holds Base64.
    EXPECT_TRUE(QJsonDocument::fromJson(infill.cam).object().contains("c0"));
    const QJsonObject plane = QJsonDocument::fromJson(infill.is).object();
    EXPECT_EQ(plane["point"].toArray().size(), 3);
    EXPECT_EQ(plane["normal"].toArray()[1].toString().toDouble(), -1.0);
    const Preview fallback = store.getPreview("NotListed");
    EXPECT_EQ(fallback.objName, "circle");
    EXPECT_EQ(fallback.segTypes, 9);
    EXPECT_EQ(fallback.topLayer, 10);
}

TEST(Preview, EqualityIgnoresTravelsAndHeadsAndSpeedNameMatchesAnywhere)
{
    Preview a;
    // Letters on both sides show that the name is searched for inside the text. The capital S
    // further down shows that case matters.
    a.objName = "xspeedVisualisey";
    Preview b = a;
    b.showTravels = true;
    b.dualHead = 2;
    EXPECT_EQ(a, b);
    b.is = "x";
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.visualizeSpeed());
    a.objName = "SpeedVisualise";
    EXPECT_FALSE(a.visualizeSpeed());
    a.gcodeStyle = 1;
    a.segTypes = 5;
    // Under style 1 segTypes is an index into the colour table, so 5 gives clSegType[5].
    EXPECT_EQ(quint32(a.getHighlightedColor()), clSegType[5]);
    // The separator entry of the list, which has no colour.
    a.segTypes = 16;
    EXPECT_EQ(a.getHighlightedColor(), 0);
    // The index is a small number again, so the 0 comes from the style.
    a.gcodeStyle = 7;
    a.segTypes = 1;
    EXPECT_EQ(a.getHighlightedColor(), 0);
}

} // namespace
