/*
 * Checks how slicer presets are read from the form state, edited, renamed, removed and written
 * back. The fixture clears the two state entries, "Presets" and "CurrentPreset", before each test.
 * Most tests then write JSON text there, load a fresh SlicerPresetsManager from it and compare its
 * map, current preset and change flag with what is expected. The parameterised cases do the same
 * for stores holding reserved preset names in several languages, loading under one language and
 * reloading under another. The last tests cover the full save and load round trip, the shared
 * instance and the path from the form state into the settings.
 */
#include "slicer/params/SlicerPresets.h"

#include "common/zvsettings.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTranslator>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const QString kDefault = "Default Preset";

// A reserved preset's name in a shipped catalogue.
QString nameIn(const char* lang, const char* key)
{
    // Asks its own catalogue directly instead of going through QCoreApplication, so the result
    // does not depend on which language is installed at the moment. Stored and expected names can
    // therefore be built before or during a RunLanguage.
    QTranslator catalogue;
    EXPECT_TRUE(catalogue.load(QString(":/res/lang/zv_") + lang)) << lang;
    const QString name = catalogue.translate("QObject", key);
    EXPECT_FALSE(name.isEmpty()) << lang << " " << key;
    // A translation equal to the key would make the language cases pass without testing anything,
    // as the stored name would already be the key.
    EXPECT_NE(name, key) << lang << " " << key;
    return name;
}

// The language of a run: its shipped catalogue installed for the life of the object ("en" has none).
class RunLanguage
{
public:
    explicit RunLanguage(const char* lang)
    {
        if (QString(lang) != "en") {
            EXPECT_TRUE(catalogue.load(QString(":/res/lang/zv_") + lang)) << lang;
            // Qt keeps a pointer to the translator, not a copy, so the catalogue has to be a
            // member that lives as long as the installation. Qt also searches the translator
            // installed last first, which lets a nested RunLanguage override an outer one.
            QCoreApplication::installTranslator(&catalogue);
        }
    }
    // Runs for "en" too, where nothing was installed; removing an unknown translator merely
    // returns false.
    ~RunLanguage() { QCoreApplication::removeTranslator(&catalogue); }

private:
    QTranslator catalogue;
};

// One preset in its stored form, an object with "Key" and "Value". The name passes through the
// SlicerPreset constructor, which replaces forbidden characters, so "a/b" is already "a_b" in the
// object.
QJsonObject presetObject(const QString& key, const SlicerParams& p = SlicerParams())
{
    return SlicerPreset(key, p).toJsonObject();
}

// Keeps the order of the list and allows duplicate names, both of which matter to the collision
// and language cases.
QString presetsText(const QList<QJsonObject>& presets)
{
    QJsonArray a;
    for (const QJsonObject& o : presets)
        a.append(o);
    return QString::fromUtf8(QJsonDocument(a).toJson());
}

// Default settings with one field altered, which is enough to tell presets apart. The default
// height is 0.2, so withLayerHeight(0.2f) equals a plain SlicerParams.
SlicerParams withLayerHeight(float h)
{
    SlicerParams p;
    p.LayerHeight = h;
    return p;
}

// Every case starts from a form-state store without presets.
class SlicerPresetsStore : public ::testing::Test
{
protected:
    // The state entries are shared by the whole process, so without this a test would load what
    // the previous one left behind.
    void SetUp() override { setState("", ""); }

    static void setState(const QString& presets, const QString& current)
    {
        slicerPresetsStateWrite("Presets", presets);
        slicerPresetsStateWrite("CurrentPreset", current);
    }

    // Returns a manager separate from SlicerPresetsManager::instance(), so a test can change it
    // freely. Only the state entries are shared between the two.
    static SlicerPresetsManager loaded()
    {
        SlicerPresetsManager m;
        m.load();
        return m;
    }

    // All presets get default settings and no current one is stored, so the last name in key order
    // becomes current, whatever the order of the list.
    static SlicerPresetsManager withPresets(const QStringList& names)
    {
        QList<QJsonObject> objects;
        for (const QString& n : names)
            objects.append(presetObject(n));
        setState(presetsText(objects), "");
        return loaded();
    }
};

} // namespace

TEST_F(SlicerPresetsStore, FirstStartHoldsOnlyTheDefaultPreset)
{
    const SlicerPresetsManager m = loaded();
    EXPECT_EQ(m.mPresets.keys(), QStringList({kDefault}));
    EXPECT_EQ(m.mCurrent.name, kDefault);
    EXPECT_FALSE(m.mChanged);
    EXPECT_TRUE(SlicerParams::equals(m.mCurrent.params, SlicerParams()));
    // The two value maps mirror the current settings and the stored preset they are compared with;
    // they agree as long as nothing is edited.
    EXPECT_EQ(m.mCurrentValues, SlicerParams().toVariantMap());
    EXPECT_EQ(m.mStoredValues, m.mCurrentValues);
}

TEST_F(SlicerPresetsStore, UnreadableStateFallsBackToTheDefaultPreset)
{
    struct Case
    {
        const char* what;
        QString presets;
        QString current;
    };
    // Whenever the current preset cannot be matched to a stored one, its settings are dropped with
    // it: "Gone" brings 0.3, yet the result has the default 0.2. In that case "A" and "B" are
    // readable, and the default preset is still chosen over them.
    const Case cases[] = {
        {"presets not JSON", "[{", ""},
        {"presets an object", "{\"Key\":\"A\"}", ""},
        {"current not stored", presetsText({presetObject("A"), presetObject("B")}),
            QJsonDocument(presetObject("Gone", withLayerHeight(0.3f))).toJson()},
        {"no presets but a current one", "", QJsonDocument(presetObject("Foo")).toJson()},
        {"current not JSON, no presets", "", "nonsense"},
    };
    for (const Case& c : cases) {
        setState(c.presets, c.current);
        const SlicerPresetsManager m = loaded();
        EXPECT_TRUE(m.mPresets.contains(kDefault)) << c.what;
        EXPECT_EQ(m.mCurrent.name, kDefault) << c.what;
        EXPECT_FALSE(m.mChanged) << c.what;
        EXPECT_TRUE(SlicerParams::equals(m.mCurrent.params, SlicerParams())) << c.what;
    }
}

// The fallback must reuse a stored default preset, not overwrite it with factory settings. Here
// 0.1 survives, and the size of 2 shows that "Gone" was not added.
TEST_F(SlicerPresetsStore, StoredDefaultPresetKeepsItsSettingsOnFallback)
{
    setState(presetsText({presetObject(kDefault, withLayerHeight(0.1f)), presetObject("Z")}),
        QJsonDocument(presetObject("Gone")).toJson());
    const SlicerPresetsManager m = loaded();
    EXPECT_EQ(m.mCurrent.name, kDefault);
    EXPECT_EQ(m.mCurrent.params.LayerHeight, 0.1f);
    EXPECT_EQ(m.mPresets.size(), 2);
}

TEST_F(SlicerPresetsStore, LastPresetBecomesCurrentWithoutCurrentText)
{
    const SlicerPresetsManager m = withPresets({"Alpha", "beta"});
    EXPECT_EQ(m.mCurrent.name, "beta"); // lower case sorts after upper case
    EXPECT_FALSE(m.mChanged);
}

TEST_F(SlicerPresetsStore, CollidingNamesAllGetTheirOwnKey)
{
    SlicerPresetMap map;
    QJsonArray a;
    // Entries are taken in array order and the first keeps its name; later ones gain "_" until no
    // key matches, ignoring letter case. The lower-case "x" finds X, X_ and X__ taken in turn and
    // ends as "x___".
    a.append(presetObject("X", withLayerHeight(0.1f)));
    a.append(presetObject("X", withLayerHeight(0.2f)));
    a.append(presetObject("X", withLayerHeight(0.3f)));
    a.append(presetObject("x", withLayerHeight(0.4f)));
    a.append(presetObject("a/b:c?d\"e"));
    a.append(QJsonValue(5)); // not an object: empty name
    a.append(QJsonObject {{"Key", "NoValue"}}); // missing value: default settings
    a.append(QJsonObject {{"Key", "Bad"}, {"Value", 3}}); // unreadable value: default settings
    SlicerPresetsManager::parsePresets(map, QJsonDocument(a).toJson());

    // Keys come in code point order, which puts upper case before "_" and "_" before lower case.
    EXPECT_EQ(map.keys(), QStringList({"", "Bad", "NoValue", "X", "X_", "X__", "a_b_c_d_e", "x___"}));
    EXPECT_EQ(map["X"].params.LayerHeight, 0.1f);
    EXPECT_EQ(map["X_"].params.LayerHeight, 0.2f);
    EXPECT_EQ(map["X__"].params.LayerHeight, 0.3f);
    EXPECT_EQ(map["x___"].params.LayerHeight, 0.4f);
    // The name inside each preset has to follow its key when a collision renames it, or later
    // lookups by mCurrent.name would miss the map entry.
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        EXPECT_EQ(it.key(), it->name);
    EXPECT_TRUE(SlicerParams::equals(map["Bad"].params, SlicerParams()));

    // The target map is emptied even when the text cannot be read, so old entries never mix with a
    // new load.
    SlicerPresetMap none;
    none.insert("old", SlicerPreset());
    SlicerPresetsManager::parsePresets(none, "not json");
    EXPECT_TRUE(none.isEmpty());
}

TEST_F(SlicerPresetsStore, SanitisingAndPresetObjects)
{
    // Eight different characters become "_", while "|" is kept.
    EXPECT_EQ(SlicerPreset::sanitizeName("a\\b/c:d*e?f\"g<h>i|j"), "a_b_c_d_e_f_g_h_i|j");
    const SlicerPreset p("my/preset", withLayerHeight(0.3f));
    EXPECT_EQ(p.name, "my_preset");
    const QJsonObject o = p.toJsonObject();
    EXPECT_EQ(o.value("Key").toString(), "my_preset");
    // "Value" is a string that itself holds the JSON text of the settings, not a nested object.
    // Readers have to parse twice.
    EXPECT_EQ(o.value("Value").toString().toUtf8(), p.params.toJsonBytes());

    SlicerPreset q;
    q.fromJsonBytes("[1]"); // not an object: unchanged
    EXPECT_EQ(q.name, kDefault);
    q.fromJsonBytes(QJsonDocument(o).toJson());
    EXPECT_EQ(q.name, "my_preset");
    // Compared exactly, so the float must come through the JSON text without losing precision.
    EXPECT_EQ(q.params.LayerHeight, 0.3f);
}

TEST_F(SlicerPresetsStore, EditedCurrentPresetIsFlaggedAfterLoad)
{
    // The current entry carries its own settings beside the stored preset of the same name: 0.3
    // against the default 0.2 in "Foo". The change flag is not stored but follows from that
    // difference on load.
    setState(presetsText({presetObject("Foo"), presetObject("Zed")}),
        QJsonDocument(presetObject("Foo", withLayerHeight(0.3f))).toJson());
    SlicerPresetsManager m = loaded();
    EXPECT_TRUE(m.mChanged);
    EXPECT_EQ(m.mCurrent.params.LayerHeight, 0.3f);
    EXPECT_EQ(m.displayNames(), QStringList({"Foo*", "Zed"}));
    EXPECT_EQ(m.mStoredValues.value("LayerHeight").toFloat(), 0.2f);
    EXPECT_EQ(m.mCurrentValues.value("LayerHeight").toFloat(), 0.3f);

    // Settings equal to the current ones leave the flag set; equal to the stored preset clear it.
    m.setCurrentParams(withLayerHeight(0.3f));
    EXPECT_TRUE(m.mChanged);
    m.setCurrentParams(SlicerParams());
    EXPECT_FALSE(m.mChanged);
    EXPECT_EQ(m.mCurrent.name, "Foo");
    m.setCurrentParams(withLayerHeight(0.25f));
    EXPECT_TRUE(m.mChanged);
    // Editing touches only the current settings. The stored side stays at 0.2 and remains the
    // reference for the flag until the preset itself is replaced.
    EXPECT_EQ(m.mStoredValues.value("LayerHeight").toFloat(), 0.2f);
}

TEST_F(SlicerPresetsStore, SelectPreset)
{
    SlicerPresetsManager m = withPresets({"A", "C", "B"});
    m.selectPreset("B");
    EXPECT_EQ(m.mCurrent.name, "B");
    m.setCurrentParams(withLayerHeight(0.3f));
    // An unknown name selects the last preset by key, "C" of A, B, C, and neither stays on "B" nor
    // takes the last one listed. The unsaved 0.3 edit is discarded, which clears the flag.
    m.selectPreset("nope");
    EXPECT_EQ(m.mCurrent.name, "C");
    EXPECT_FALSE(m.mChanged);

    // Never loaded, so its map is empty; selecting must create the default preset because there is
    // no last one to fall back on.
    SlicerPresetsManager empty;
    empty.selectPreset("anything");
    EXPECT_EQ(empty.mPresets.keys(), QStringList({kDefault}));
    EXPECT_EQ(empty.mCurrent.name, kDefault);
}

TEST_F(SlicerPresetsStore, Remove)
{
    // The default preset is the only entry here, and removing it is refused with false, as is
    // removing an unknown name.
    SlicerPresetsManager m = loaded();
    EXPECT_FALSE(m.remove(kDefault));
    EXPECT_FALSE(m.remove("other"));
    EXPECT_EQ(m.mPresets.keys(), QStringList({kDefault}));

    // The default preset can go while others exist.
    m.mPresets.insert("A", SlicerPreset("A", withLayerHeight(0.3f)));
    EXPECT_TRUE(m.remove(kDefault));
    EXPECT_EQ(m.mCurrent.name, "A");

    // Removing the lone current preset brings "Default Preset" back.
    EXPECT_TRUE(m.remove("A"));
    EXPECT_EQ(m.mPresets.keys(), QStringList({kDefault}));
    EXPECT_EQ(m.mCurrent.name, kDefault);
    EXPECT_TRUE(SlicerParams::equals(m.mCurrent.params, SlicerParams()));

    // A name that is not stored but is current: nothing removed, yet the last preset is selected.
    SlicerPresetsManager n = withPresets({"P", "Q"});
    n.mCurrent.name = "Ghost";
    EXPECT_FALSE(n.remove("Ghost"));
    EXPECT_EQ(n.mCurrent.name, "Q");

    // Removing another name leaves the current preset and its flag alone.
    n.selectPreset("P");
    n.setCurrentParams(withLayerHeight(0.3f));
    EXPECT_TRUE(n.remove("Q"));
    EXPECT_EQ(n.mCurrent.name, "P");
    EXPECT_TRUE(n.mChanged);
}

TEST_F(SlicerPresetsStore, InsertDefaultPresetReplacesButKeepsTheCurrent)
{
    SlicerPresetsManager m = withPresets({"A"});
    // Put straight into the map with 0.3, so that the return to 0.2 below proves an existing entry
    // is overwritten. The current preset must not move to the new entry.
    m.mPresets.insert(kDefault, SlicerPreset(kDefault, withLayerHeight(0.3f)));
    m.insertDefaultPreset();
    EXPECT_EQ(m.mPresets[kDefault].params.LayerHeight, 0.2f);
    EXPECT_EQ(m.mCurrent.name, "A");
}

TEST_F(SlicerPresetsStore, MakeUniqueName)
{
    SlicerPresetsManager m = withPresets({"Foo", "X (7)", "Bar", "bar (1)", "Big (99999999999)"});
    // A trailing number in brackets is counted up instead of getting a second suffix, so "X (7)"
    // gives "X (8)". 99999999999 does not fit a 32-bit int and is treated as part of the name, so
    // " (1)" is appended. A free name comes back unchanged.
    const struct
    {
        const char* in;
        const char* out;
    } cases[] = {
        {"free", "free"},
        {"foo", "foo (1)"}, // taken in another letter case
        {"X (7)", "X (8)"},
        {"BAR", "BAR (2)"}, // "Bar" and "bar (1)" both taken
        {"Big (99999999999)", "Big (99999999999) (1)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(m.makeUniqueName(c.in), c.out) << c.in;
}

TEST_F(SlicerPresetsStore, CanonicalNameAndReservedNames)
{
    SlicerPresetsManager& m = SlicerPresetsManager::instance();
    // canonicalName is static and looks at the shared instance, so that has to be filled for the
    // test. The copy puts it back afterwards, or later tests would see these presets.
    const SlicerPresetsManager saved = m;
    m = withPresets({"Alpha", "Beta"});
    m.selectPreset("Beta");
    EXPECT_EQ(SlicerPresetsManager::canonicalName("alpha"), "Alpha");
    EXPECT_EQ(SlicerPresetsManager::canonicalName("BETA"), "Beta");
    // A trailing "*", the mark for edited settings in the displayed names, is not part of the name
    // and is dropped.
    EXPECT_EQ(SlicerPresetsManager::canonicalName("Beta*"), "Beta");
    EXPECT_EQ(SlicerPresetsManager::canonicalName("new"), "new");
    m.setCurrentParams(withLayerHeight(0.3f));
    EXPECT_EQ(SlicerPresetsManager::canonicalName("beta"), "beta"); // shown as "Beta*"
    m = saved;

    EXPECT_TRUE(SlicerPresetsManager::isReservedName("Default Preset"));
    EXPECT_TRUE(SlicerPresetsManager::isReservedName("Current Easy Preset"));
    // Reserved names are matched with exact letter case, unlike the collision checks between
    // presets.
    EXPECT_FALSE(SlicerPresetsManager::isReservedName("default preset"));
    EXPECT_FALSE(SlicerPresetsManager::isReservedName("Mine"));
    // Whatever the run's language, no user preset may take a reserved preset's name in another one.
    for (const char* lang : {"de", "hu", "ru"})
        for (const char* key : {"Default Preset", "Current Easy Preset"}) {
            EXPECT_TRUE(SlicerPresetsManager::isReservedName(nameIn(lang, key))) << lang << " " << key;
            // Any translated form leads back to the one English key, which is what allows a store
            // written in one language to be read in another.
            EXPECT_EQ(SlicerPresetsManager::reservedKeyOf(nameIn(lang, key)), key) << lang;
        }
}

// ---- Stores written in other languages ----

namespace {

// A plain C string, unlike kDefault, because it serves both as a translation key for nameIn and as
// an Entry name.
const char* const kEasy = "Current Easy Preset";

// A preset as it is written to the store or expected after loading. The suffix follows the
// translated name, so {"de", kEasy, 0.3f, " (1)"} means the German name with " (1)" behind it.
// lang and name must not be null, since both are dereferenced to test for emptiness.
struct Entry
{
    const char* lang; // the language whose name it is stored under; "" for the name as written
    const char* name;
    float layerHeight;
    const char* suffix = "";
};

struct LanguageCase
{
    // Becomes part of the test name, so it must be unique and made of letters, digits or
    // underscores, as GoogleTest requires.
    const char* name;
    QList<Entry> stored;
    Entry current; // name empty: no current preset stored
    const char* runLang;
    QList<Entry> expected; // keys (or a displaced entry's stored name with its suffix) and their settings
    QString expectedCurrent;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LanguageCase. Without it, failures would print the raw bytes of the struct.
void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.name; }

QString entryName(const Entry& e) { return (*e.lang ? nameIn(e.lang, e.name) : QString(e.name)) + e.suffix; }

class PresetLanguages : public SlicerPresetsStore, public ::testing::WithParamInterface<LanguageCase>
{
};

} // namespace

TEST_P(PresetLanguages, ReservedPresetsAreReadOnceUnderTheirKeys)
{
    const LanguageCase& c = GetParam();
    QList<QJsonObject> objects;
    for (const Entry& e : c.stored)
        objects.append(presetObject(entryName(e), withLayerHeight(e.layerHeight)));
    const QString current = *c.current.name
        ? QString(QJsonDocument(presetObject(entryName(c.current), withLayerHeight(c.current.layerHeight))).toJson())
        : QString();
    setState(presetsText(objects), current);

    // Installed only after the store is written, so the language affects loading and not the
    // stored text.
    const RunLanguage run(c.runLang);
    SlicerPresetsManager m = loaded();
    QStringList keys;
    for (const Entry& e : c.expected) {
        keys << entryName(e);
        // value() returns a default preset for a missing key, which would pass wherever 0.2 is
        // expected. The comparison of all keys below catches that.
        EXPECT_FLOAT_EQ(m.mPresets.value(entryName(e)).params.LayerHeight, e.layerHeight) << e.name;
    }
    // The map lists its keys sorted, while the expected entries stand in any order, and translated
    // names sort differently from their keys.
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(m.mPresets.keys(), keys);
    EXPECT_EQ(m.mCurrent.name, c.expectedCurrent);
    for (auto it = m.mPresets.cbegin(); it != m.mPresets.cend(); ++it)
        EXPECT_EQ(it.key(), it->name);

    // Saved again, the store holds only the keys and reads back the same in any language.
    m.save();
    // Covers the run language without removing it, as the translator installed last is asked
    // first. The objects are destroyed in reverse order, which takes "de" away before the other.
    const RunLanguage other("de");
    const SlicerPresetsManager back = loaded();
    EXPECT_EQ(back.mPresets.keys(), m.mPresets.keys());
    EXPECT_EQ(back.mCurrent.name, m.mCurrent.name);
}

// Where two entries claim one key with different settings, the current one wins, then the one in
// the run's language. In the piled store the Hungarian 0.15 is current and takes the key, while
// the German 0.3 moves to its own name plus " (1)", because the bare German name would still count
// as reserved. With no current preset stored, the expected one is the last key: "Mine" sorts after
// both easy presets, and "default preset_" after "Default Preset".
INSTANTIATE_TEST_SUITE_P(Stores, PresetLanguages,
    ::testing::Values(
        // What an earlier release left after a German start, read in a Hungarian run.
        LanguageCase {"GermanStoreInHungarianRun",
            {{"de", "Default Preset", 0.2f}, {"de", kEasy, 0.3f}, {"", "Mine", 0.1f}}, {"de", kEasy, 0.3f}, "hu",
            {{"", "Default Preset", 0.2f}, {"", kEasy, 0.3f}, {"", "Mine", 0.1f}}, kEasy},
        // German, then Hungarian starts of an earlier release: equal default presets are one; the easy
        // preset in use last wins and the other, holding other settings, stays under a free name.
        LanguageCase {"PiledStoreKeepsTheOneInUse",
            {{"de", "Default Preset", 0.2f}, {"de", kEasy, 0.3f}, {"hu", "Default Preset", 0.2f},
                {"hu", kEasy, 0.15f}, {"", "Mine", 0.1f}},
            {"hu", kEasy, 0.15f}, "ru",
            {{"", "Default Preset", 0.2f}, {"", kEasy, 0.15f}, {"", "Mine", 0.1f},
                {"de", kEasy, 0.3f, " (1)"}},
            kEasy},
        // Without a current one, the entry in the run's language wins.
        LanguageCase {"RunLanguageWinsWithoutACurrentOne",
            {{"", kEasy, 0.2f}, {"de", kEasy, 0.3f}, {"", "Mine", 0.1f}}, {"", "", 0}, "de",
            {{"", kEasy, 0.3f}, {"", "Mine", 0.1f}, {"", kEasy, 0.2f, " (1)"}}, "Mine"},
        // An entry under the key beside a translated one with the same settings: one preset, nothing else.
        LanguageCase {"SameSettingsUnderTwoNamesAreOne",
            {{"", "Default Preset", 0.2f}, {"ru", "Default Preset", 0.2f}, {"ru", kEasy, 0.3f}}, {"", "", 0}, "en",
            {{"", "Default Preset", 0.2f}, {"", kEasy, 0.3f}}, "Default Preset"},
        // A user preset whose name differs from a reserved one in letter case only is kept as the user's,
        // with "_" against the clash as an English store always had it.
        LanguageCase {"LetterCaseIsNoReservedName",
            {{"", "default preset", 0.1f}, {"de", "Default Preset", 0.2f}}, {"", "", 0}, "hu",
            {{"", "Default Preset", 0.2f}, {"", "default preset_", 0.1f}}, "default preset_"}),
    [](const ::testing::TestParamInfo<LanguageCase>& info) { return std::string(info.param.name); });

TEST_F(SlicerPresetsStore, SaveThenLoadRestoresEverything)
{
    SlicerPresetsManager m = withPresets({"A", "B"});
    m.mPresets.insert("C", SlicerPreset("C", withLayerHeight(0.1f)));
    m.selectPreset("A");
    SlicerParams edited;
    // The two bytes are one non-ASCII letter in UTF-8, so the round trip also covers the text
    // encoding.
    edited.GCodeHeader = "G28 ; \xC3\xA4";
    m.setCurrentParams(edited);
    ASSERT_TRUE(m.mChanged);
    m.save();

    const QByteArray presets = slicerPresetsStateRead("Presets").toUtf8();
    EXPECT_TRUE(QJsonDocument::fromJson(presets).isArray());
    EXPECT_EQ(presets, SlicerPresetsManager::presetsToJsonBytes(m.mPresets));

    const SlicerPresetsManager back = loaded();
    // "A" is stored unedited in the list and edited as the current preset. Only because both are
    // saved can the reload find the difference and raise the flag again.
    EXPECT_EQ(back.mPresets.keys(), m.mPresets.keys());
    EXPECT_EQ(back.mPresets["C"].params.LayerHeight, 0.1f);
    EXPECT_EQ(back.mCurrent.name, "A");
    EXPECT_EQ(back.mCurrent.params.GCodeHeader, edited.GCodeHeader);
    EXPECT_TRUE(back.mChanged);
    EXPECT_EQ(back.displayNames(), m.displayNames());
}

TEST_F(SlicerPresetsStore, TheInstanceIsOneLoadedStore)
{
    SlicerPresetsManager& a = SlicerPresetsManager::instance();
    EXPECT_EQ(&a, &SlicerPresetsManager::instance());
    EXPECT_FALSE(a.mPresets.isEmpty());
}

TEST_F(SlicerPresetsStore, PresetsReachTheSettingsThroughTheFormState)
{
    SlicerPresetsManager m = withPresets({"Mine"});
    m.save();
    // Carries the form state on into theSettings, where the next lines read it back as one JSON
    // object under "iniData".
    iniSaveIfChanged();
    const QJsonObject state
        = QJsonDocument::fromJson(theSettings.value("iniData", QString()).toString().toUtf8()).object();
    // These stop the test on failure, since the decoding below needs both entries to be strings.
    ASSERT_TRUE(state.value("Presets").isString());
    ASSERT_TRUE(state.value("CurrentPreset").isString());
    EXPECT_EQ(iniRead("Presets", QString()), state.value("Presets").toString());
    const QJsonObject current = QJsonDocument::fromJson(state.value("CurrentPreset").toString().toUtf8()).object();
    EXPECT_EQ(current.value("Key").toString(), "Mine");
    // The settings lie three levels deep: the JSON of "iniData" holds the "CurrentPreset" text,
    // whose "Value" is again JSON text.
    EXPECT_TRUE(SlicerParams::equals(SlicerParams(current.value("Value").toString().toUtf8()), SlicerParams()));
}
