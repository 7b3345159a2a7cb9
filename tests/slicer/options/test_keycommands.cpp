#include "common/zvsettings.h"
#include "slicer/options/FrmOptions.h"
#include "tests/testutil.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// ---- Binding texts ----

struct BindingCase
{
    const char* label;
    const char* text; // as given at registration or stored
    QStringList keys;
    const char* display;
    const char* stored;
};

const BindingCase kBindingCases[] = {
    // default key texts are written with blanks after the commas
    {"defaultText", "4, Ctrl+P", {"4", "Ctrl+P"}, "4; Ctrl+P", "4,Ctrl+P"},
    {"storedText", "2,U", {"2", "U"}, "2; U", "2,U"},
    // empty parts vanish
    {"emptyParts", ",, Ctrl+Z ,,", {"Ctrl+Z"}, "Ctrl+Z", "Ctrl+Z"},
    {"empty", "", {}, "", ""},
    {"blanksOnly", "   ", {}, "", ""},
    // a blank inside a key string is dropped too
    {"innerBlank", "Ctrl + Shift + O", {"Ctrl+Shift+O"}, "Ctrl+Shift+O", "Ctrl+Shift+O"},
};

class BindingText : public ::testing::TestWithParam<BindingCase>
{
};

TEST_P(BindingText, ReadShownAndStored)
{
    const BindingCase& c = GetParam();
    const QStringList keys = keyListFromText(c.text);
    EXPECT_EQ(keys, c.keys);
    EXPECT_EQ(keyListDisplayText(keys), c.display);
    EXPECT_EQ(keyListStoredText(keys), c.stored);
}

INSTANTIATE_TEST_SUITE_P(Cases, BindingText, ::testing::ValuesIn(kBindingCases),
    [](const ::testing::TestParamInfo<BindingCase>& i) { return caseName(i.param.label); });

// ---- Registry and dispatch ----

class KeyCommands : public ::testing::Test
{
protected:
    void SetUp() override { theSettings.setValue("keyboardPresets", QByteArray()); }
    void TearDown() override { theSettings.setValue("keyboardPresets", QByteArray()); }

    // Registers a command that logs its id when run and runs only while *enabled holds.
    void add(FrmOptions& o, const QString& id, const char* keys, const bool* enabled = nullptr)
    {
        o.addHidField(
            id, id, keys, [this, id] { ran << id; }, [enabled] { return !enabled || *enabled; });
    }

    QStringList ran;
};

TEST_F(KeyCommands, TheFirstRegisteredCommandOfAKeyRunsWhenEnabled)
{
    FrmOptions o;
    bool printEnabled = true;
    o.addHidLabel("File", "File");
    add(o, "Print", "4, Ctrl+P", &printEnabled);
    add(o, "Preview", "Ctrl+P");
    EXPECT_TRUE(o.processKeyCommands("Ctrl+P"));
    EXPECT_TRUE(o.processKeyCommands("4"));
    EXPECT_EQ(ran, (QStringList {"Print", "Print"}));
    // A disabled command is not run and the key is not handled, also not by a later holder.
    printEnabled = false;
    EXPECT_FALSE(o.processKeyCommands("Ctrl+P"));
    EXPECT_EQ(ran.size(), 2);
    // Key strings compare exactly.
    EXPECT_FALSE(o.processKeyCommands("ctrl+p"));
    EXPECT_FALSE(o.processKeyCommands(""));
    EXPECT_FALSE(o.processKeyCommands("F12"));
    EXPECT_EQ(o.shortcuts("Print"), "4,Ctrl+P");
    EXPECT_EQ(o.hidFieldText("Print"), "4; Ctrl+P");
    EXPECT_EQ(o.shortcuts("Nothing"), "");
    EXPECT_EQ(o.shortcuts("File"), ""); // a section is no command
    EXPECT_EQ(o.shortcuts(""), "");
}

TEST_F(KeyCommands, ReRegisteringAnIdReplacesItsCommand)
{
    FrmOptions o;
    add(o, "Undo", "Ctrl+Z");
    o.addHidField(
        "Undo", "Undo", "Ctrl+Z", [this] { ran << "second"; }, [] { return true; });
    EXPECT_TRUE(o.processKeyCommands("Ctrl+Z"));
    EXPECT_EQ(ran, QStringList {"second"});
}

TEST_F(KeyCommands, StoredBindingsApplyOnceAndUnknownIdsAreIgnored)
{
    theSettings.setValue("keyboardPresets",
        QJsonDocument(QJsonObject {{"Undo", "Ctrl+Y,Alt+Z"}, {"Redo", ""}, {"Gone", "F1"}, {"Count", 4}}).toJson());
    FrmOptions o;
    add(o, "Undo", "Ctrl+Z");
    add(o, "Redo", "Ctrl+Shift+Z");
    add(o, "Save", "Ctrl+S");
    add(o, "Count", "5");
    o.loadHidSettings();
    EXPECT_EQ(o.shortcuts("Undo"), "Ctrl+Y,Alt+Z");
    EXPECT_EQ(o.shortcuts("Redo"), ""); // stored unbound
    EXPECT_EQ(o.shortcuts("Save"), "Ctrl+S"); // absent: its default
    EXPECT_EQ(o.shortcuts("Count"), "4"); // a hand-edited number reads as its text
    EXPECT_FALSE(o.processKeyCommands("Ctrl+Z"));
    EXPECT_TRUE(o.processKeyCommands("Alt+Z"));

    o.setShortcut("Undo", "Ctrl+Z");
    o.loadHidSettings(); // later calls change nothing
    EXPECT_EQ(o.shortcuts("Undo"), "Ctrl+Z");
    o.resetHidDefaults();
    EXPECT_EQ(o.shortcuts("Redo"), "Ctrl+Shift+Z");
}

struct BadStoreCase
{
    const char* label;
    QByteArray stored;
};

const BadStoreCase kBadStoreCases[] = {
    {"empty", ""},
    {"truncated", "{\"Undo\": \"Ctrl+Y"},
    {"notJson", "\x01\x02 binary \xff"},
    {"array", "[\"Undo\", \"Ctrl+Y\"]"},
    {"nullValue", "{\"Undo\": null}"},
    {"listValue", "{\"Undo\": [\"Ctrl+Y\"]}"},
};

class UnreadableStore : public KeyCommands, public ::testing::WithParamInterface<BadStoreCase>
{
};

// Unreadable stored text leaves the defaults in force and is not written over by a run that never loaded.
TEST_P(UnreadableStore, KeepsTheDefaults)
{
    theSettings.setValue("keyboardPresets", GetParam().stored);
    {
        FrmOptions o;
        add(o, "Undo", "Ctrl+Z");
        o.loadHidSettings();
        EXPECT_EQ(o.shortcuts("Undo"), "Ctrl+Z");
        EXPECT_TRUE(o.processKeyCommands("Ctrl+Z"));
    }
    {
        FrmOptions notLoaded;
    }
    const QJsonObject written
        = QJsonDocument::fromJson(theSettings.value("keyboardPresets", "").toByteArray()).object();
    EXPECT_EQ(written.value("Undo").toString(), "Ctrl+Z");
}

INSTANTIATE_TEST_SUITE_P(Cases, UnreadableStore, ::testing::ValuesIn(kBadStoreCases),
    [](const ::testing::TestParamInfo<BadStoreCase>& i) { return caseName(i.param.label); });

TEST_F(KeyCommands, BindingsAreStoredByIdWhenTheDialogGoes)
{
    {
        FrmOptions o;
        add(o, "Undo", "Ctrl+Z");
        add(o, "Print", "4, Ctrl+P");
        add(o, "Quiet", "");
        o.loadHidSettings();
    }
    const QJsonObject written
        = QJsonDocument::fromJson(theSettings.value("keyboardPresets", "").toByteArray()).object();
    EXPECT_EQ(written, (QJsonObject {{"Undo", "Ctrl+Z"}, {"Print", "4,Ctrl+P"}, {"Quiet", ""}}));
    FrmOptions again;
    add(again, "Print", "P");
    again.loadHidSettings();
    EXPECT_EQ(again.shortcuts("Print"), "4,Ctrl+P");
}

} // namespace
