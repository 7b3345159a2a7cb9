// The keyboard-command registry on its own: registration order, dispatch, binding and rebinding with the
// conflict rule, the reset, and the stored bindings written and read back, corrupt ones included.

#include "common/zvsettings.h"
#include "slicer/commands/CommandRegistry.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

class Registry : public ::testing::Test
{
protected:
    void SetUp() override
    {
        commands.addSection("File", "File");
        add("Save", "Ctrl+S");
        add("Undo", "Ctrl+Z");
        add("Print", "4, Ctrl+P");
        add("Split", "Alt+Shift+S");
        add("Preview", "Alt+Shift+S"); // the same default: the earlier registered one runs
    }

    void add(const QString& id, const char* keys)
    {
        commands.addCommand(
            id, id + " caption", keys, [this, id] { ran << id; }, [this, id] { return !disabled.contains(id); });
    }
    int row(const QString& id) const { return commands.rowOf(id); }
    QString keys(const QString& id) const { return commands.shortcuts(id); }

    ZVSettings settings; // never initialised: nothing reaches a file
    CommandRegistry commands {settings};
    QStringList ran;
    QStringList disabled;
};

TEST_F(Registry, KeepsRegistrationOrderAndDispatchesToTheFirstEnabledBinding)
{
    ASSERT_EQ(commands.rows().size(), 6);
    EXPECT_TRUE(commands.rows()[0].section);
    EXPECT_EQ(commands.rows()[3].caption, "Print caption");
    EXPECT_EQ(commands.rows()[3].defaults, QStringList({"4", "Ctrl+P"}));
    EXPECT_EQ(row("File"), -1); // a section is no command
    EXPECT_EQ(keys("Print"), "4,Ctrl+P");
    EXPECT_EQ(keys("Nothing"), "");

    EXPECT_TRUE(commands.run("Ctrl+P"));
    EXPECT_TRUE(commands.run("Alt+Shift+S"));
    EXPECT_FALSE(commands.run("ctrl+p")); // case counts
    EXPECT_FALSE(commands.run(""));
    EXPECT_EQ(ran, QStringList({"Print", "Split"}));

    // A disabled command is found but does not run; the later holder of its key does not step in.
    disabled << "Split";
    EXPECT_NE(commands.commandFor("Alt+Shift+S", false), nullptr);
    EXPECT_EQ(commands.commandFor("Alt+Shift+S", true), nullptr);
    EXPECT_FALSE(commands.run("Alt+Shift+S"));
    EXPECT_EQ(ran.size(), 2);
}

TEST_F(Registry, BindingTakesTheKeyFromTheFirstOtherHolderOnly)
{
    QSignalSpy changed(&commands, &CommandRegistry::keysChanged);
    QString lostLast;
    // Rebinding Ctrl+S to Undo leaves Save unbound, and says so.
    ASSERT_TRUE(commands.bind(row("Undo"), "Ctrl+S", &lostLast));
    EXPECT_EQ(keys("Undo"), "Ctrl+Z,Ctrl+S");
    EXPECT_EQ(keys("Save"), "");
    EXPECT_EQ(lostLast, "Save");
    EXPECT_EQ(changed.size(), 2); // Save's row and Undo's row
    ASSERT_TRUE(commands.run("Ctrl+S"));
    EXPECT_EQ(ran, QStringList("Undo"));

    // A holder that keeps another key is not reported.
    lostLast.clear();
    ASSERT_TRUE(commands.bind(row("Undo"), "4", &lostLast));
    EXPECT_EQ(keys("Print"), "Ctrl+P");
    EXPECT_TRUE(lostLast.isNull());

    // Of two holders only the first loses the key; the second still runs it.
    ASSERT_TRUE(commands.bind(row("Save"), "Alt+Shift+S"));
    EXPECT_EQ(keys("Split"), "");
    EXPECT_EQ(keys("Preview"), "Alt+Shift+S");
    ran.clear();
    ASSERT_TRUE(commands.run("Alt+Shift+S"));
    EXPECT_EQ(ran, QStringList("Save"));

    // Nothing changes for an empty key or one the command holds already.
    changed.clear();
    EXPECT_FALSE(commands.bind(row("Undo"), "Ctrl+Z"));
    EXPECT_FALSE(commands.bind(row("Undo"), ""));
    EXPECT_TRUE(changed.isEmpty());

    commands.unbind(row("Undo"), "Ctrl+Z");
    EXPECT_EQ(keys("Undo"), "Ctrl+S,4");
    commands.unbindLast(row("Undo"));
    EXPECT_EQ(keys("Undo"), "Ctrl+S");
    EXPECT_TRUE(commands.setKeys("Undo", " Ctrl+Y , ,F5 "));
    EXPECT_EQ(keys("Undo"), "Ctrl+Y,F5");
    EXPECT_FALSE(commands.setKeys("Nothing", "F6"));
}

TEST_F(Registry, ResetBringsBackEveryDefault)
{
    commands.bind(row("Undo"), "Ctrl+S");
    commands.setKeys("Print", "");
    commands.resetToDefaults();
    for (const char* id : {"Save", "Undo", "Print", "Split", "Preview"})
        EXPECT_EQ(commands.rows()[row(id)].keys, commands.rows()[row(id)].defaults) << id;
    EXPECT_TRUE(commands.run("Ctrl+S"));
    EXPECT_EQ(ran, QStringList("Save"));
}

TEST_F(Registry, StoredBindingsAreReadBackByTheNextRun)
{
    commands.bind(row("Undo"), "Ctrl+S");
    commands.setKeys("Print", "F5");
    commands.store();
    const QJsonObject stored = QJsonDocument::fromJson(settings.value("keyboardPresets", "").toByteArray()).object();
    EXPECT_EQ(stored.value("Save").toString(), ""); // unbound is stored as such
    EXPECT_EQ(stored.value("Undo").toString(), "Ctrl+Z,Ctrl+S");
    EXPECT_FALSE(stored.contains("File"));

    CommandRegistry next(settings);
    QSignalSpy loaded(&next, &CommandRegistry::bindingsLoaded);
    next.addCommand("Save", "Save", "Ctrl+S", [] {}, [] { return true; });
    next.addCommand("Undo", "Undo", "Ctrl+Z", [] {}, [] { return true; });
    next.addCommand("Print", "Print", "4, Ctrl+P", [] {}, [] { return true; });
    next.addCommand("New", "New", "Ctrl+N", [] {}, [] { return true; }); // absent: keeps its default
    next.load();
    EXPECT_TRUE(next.loaded());
    EXPECT_EQ(loaded.size(), 1);
    EXPECT_EQ(next.shortcuts("Save"), "");
    EXPECT_EQ(next.shortcuts("Undo"), "Ctrl+Z,Ctrl+S");
    EXPECT_EQ(next.shortcuts("Print"), "F5");
    EXPECT_EQ(next.shortcuts("New"), "Ctrl+N");

    // Loading happens once: a later call keeps the bindings made since.
    next.setKeys("Undo", "Ctrl+Z");
    next.load();
    EXPECT_EQ(next.shortcuts("Undo"), "Ctrl+Z");
    EXPECT_EQ(loaded.size(), 1);
}

struct CorruptCase
{
    const char* name;
    const char* stored;
    const char* undoKeys; // after loading; the default is Ctrl+Z
    const char* printKeys; // the default is 4,Ctrl+P
};

void PrintTo(const CorruptCase& c, std::ostream* os) { *os << c.name; }

class CorruptStore : public Registry, public ::testing::WithParamInterface<CorruptCase>
{
};

TEST_P(CorruptStore, KeepsWhatItCannotReadAtItsDefault)
{
    const CorruptCase& c = GetParam();
    settings.setValue("keyboardPresets", QByteArray(c.stored));
    commands.load();
    EXPECT_TRUE(commands.loaded());
    EXPECT_EQ(keys("Undo"), c.undoKeys);
    EXPECT_EQ(keys("Print"), c.printKeys);
    EXPECT_EQ(keys("Save"), "Ctrl+S");
}

const CorruptCase corruptCases[] = {
    {"Empty", "", "Ctrl+Z", "4,Ctrl+P"},
    {"Truncated", R"({"Undo": "F1", "Print": "F)", "Ctrl+Z", "4,Ctrl+P"},
    {"NotJson", "Undo=F1", "Ctrl+Z", "4,Ctrl+P"},
    {"AnArray", R"(["Undo", "F1"])", "Ctrl+Z", "4,Ctrl+P"},
    // Values that are no text: a number reads as its text, anything else is skipped.
    {"NumberValue", R"({"Undo": 7})", "7", "4,Ctrl+P"},
    {"ObjectAndNullValues", R"({"Undo": {"k": "F1"}, "Print": null})", "Ctrl+Z", "4,Ctrl+P"},
    {"UnknownIdsIgnored", R"({"Gone": "Ctrl+Z", "Print": "F9"})", "Ctrl+Z", "F9"},
    {"BlanksAndEmptyParts", R"({"Undo": " , Ctrl+Y ,, "})", "Ctrl+Y", "4,Ctrl+P"},
};

INSTANTIATE_TEST_SUITE_P(Bindings, CorruptStore, ::testing::ValuesIn(corruptCases),
    [](const ::testing::TestParamInfo<CorruptCase>& info) { return std::string(info.param.name); });

} // namespace
