#include "common/texthelpers.h"
#include "common/utils.h"
#include "common/zvsettings.h"
#include "slicer/dialogs/FrmSlicer.h"
#include "slicer/previews/HintStore.h"
#include "tests/testutil.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTranslator>
#include <gtest/gtest.h>

// Readable values in failure messages.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// A catalogue of context "Hint" held in memory: the real translation road without a compiled file.
class HintCatalogue : public QTranslator
{
public:
    QHash<QString, QString> texts;
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        return QByteArray(context) == "Hint" ? texts.value(QString::fromUtf8(source)) : QString();
    }
    bool isEmpty() const override { return false; }
};

struct InstalledCatalogue
{
    HintCatalogue catalogue;
    explicit InstalledCatalogue(QHash<QString, QString> texts)
    {
        catalogue.texts = std::move(texts);
        QCoreApplication::installTranslator(&catalogue);
    }
    ~InstalledCatalogue() { QCoreApplication::removeTranslator(&catalogue); }
};

HintStore storeWithNames(const QStringList& names)
{
    HintStore s;
    for (const QString& n : names)
        s.addFieldName(n);
    s.fieldNameSupersets = buildUpStringHashMap(s.fieldNames);
    return s;
}

struct HtmlCase
{
    const char* name;
    const char* markup;
    const char* html;
};

class HintHtml : public testing::TestWithParam<HtmlCase>
{
};

TEST_P(HintHtml, MarkupBecomesHeadingAndParagraphs)
{
    const HintStore s = storeWithNames({"Layer Height", "Height", "Infill Density"});
    EXPECT_EQ(s.hintTextToHtml(QString::fromUtf8(GetParam().markup)), QString::fromUtf8(GetParam().html));
}

INSTANTIATE_TEST_SUITE_P(Rows, HintHtml,
    testing::Values(
        // a heading without names and one line, nothing between the elements
        HtmlCase {"PlainHeading", "Layers\nThinner is finer.", "<h2>Layers</h2><p>Thinner is finer.</p>"},
        // a heading that holds a field name
        HtmlCase {"NamedHeading", "About Layer Height", "<h3>About Layer Height</h3>"},
        // only the longer of two nested names is marked
        HtmlCase {"LongerNameWins", "T\nLayer Height: mm", "<h2>T</h2><p><b>Layer Height</b>: mm</p>"},
        // a name whose longer names are absent is found twice and marked twice
        HtmlCase {"ContainedNameAloneNests", "T\nHeight: 3", "<h2>T</h2><p><b><b>Height</b></b>: 3</p>"},
        // a name that no other contains is marked once
        HtmlCase {"UncontainedName", "T\nInfill Density: 0.2", "<h2>T</h2><p><b>Infill Density</b>: 0.2</p>"},
        // a print-order title counts as a field name
        // (untranslated, titles keep the colon of their source text)
        HtmlCase {"PrintOrderTitle", "T\n[perims] -> [fills, loops]: first",
            "<h2>T</h2><p><b>[perims] -> [fills, loops]:</b> first</p>"},
        // empty lines stay empty paragraphs, an empty text stays empty
        HtmlCase {"EmptyLine", "T\n\nx", "<h2>T</h2><p></p><p>x</p>"}, HtmlCase {"Empty", "", ""}),
    [](const testing::TestParamInfo<HtmlCase>& i) { return std::string(i.param.name); });

// The editor's rendering is one heading level larger, keeps empty lines as breaks and marks every name
// found, so a shorter name ends up marked inside the longer one.
TEST(Hints, EditorRenderingMarksEveryName)
{
    const HintStore s = storeWithNames({"Layer Height", "Height"});
    QString text = "T\n\nLayer Height: x";
    s.highLightFieldNames(text);
    EXPECT_EQ(text, "<h1>T</h1><br /><p><b>Layer <b>Height</b></b>: x</p>");
    text = "About Height";
    s.highLightFieldNames(text);
    EXPECT_EQ(text, "<h2>About Height</h2>");
}

struct UnpackCase
{
    const char* name;
    const char* fieldName;
    bool unpacked;
    const char* first;
    const char* second;
};

class HintUnpack : public testing::TestWithParam<UnpackCase>
{
};

TEST_P(HintUnpack, SplitsNamesWithASlash)
{
    QString first, second;
    EXPECT_EQ(HintStore::unpackFieldNames(GetParam().fieldName, first, second), GetParam().unpacked);
    if (GetParam().unpacked) {
        EXPECT_EQ(first, GetParam().first);
        EXPECT_EQ(second, GetParam().second);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, HintUnpack,
    testing::Values(
        // the lead-in rule
        UnpackCase {"LeadInOut", "LeadIn/Out Length", true, "LeadIn Length", "LeadOut Length"},
        // first word split
        UnpackCase {"FirstWord", "Top/Bottom Count", true, "Top Count", "Bottom Count"},
        // second word split
        UnpackCase {"SecondWord", "Fan Speed/Percent", true, "Fan Speed", "Fan Percent"},
        // longer names take the two halves of the first word
        UnpackCase {"LongName", "Min/Max layer time s", true, "Min", "Max"},
        // no slash, or one word, is not unpacked
        UnpackCase {"NoSlash", "Layer Height", false, "", ""},
        UnpackCase {"OneWordLeadIn", "LeadIn/Out", false, "", ""},
        UnpackCase {"ThreeParts", "A/B/C x y", false, "", ""}),
    [](const testing::TestParamInfo<UnpackCase>& i) { return std::string(i.param.name); });

TEST(Hints, AddingANameAlsoAddsItsHalvesOnce)
{
    HintStore s;
    s.addFieldName("LeadIn/Out Length");
    s.addFieldName("LeadIn/Out Length");
    EXPECT_EQ(s.fieldNames, QStringList({"LeadIn/Out Length", "LeadIn Length", "LeadOut Length"}));
}

struct MarkerCase
{
    const char* name;
    const char* text; // a hand-written marker-form text
    const char* key;
    const char* hint; // what the key holds afterwards
};

class HintMarkerForm : public testing::TestWithParam<MarkerCase>
{
};

TEST_P(HintMarkerForm, IsTranslatedAndLoaded)
{
    InstalledCatalogue de({{"<h2>Speed</h2><p>Fast</p>", "<h2>Tempo</h2><p>Schnell</p>"}});
    HintStore s;
    s.hints["Other"] = "kept";
    s.hintsFromJson(QString::fromUtf8(GetParam().text));
    EXPECT_EQ(s.hints.value(GetParam().key), QString::fromUtf8(GetParam().hint));
    EXPECT_EQ(s.hints.value("Other"), "kept");
}

INSTANTIATE_TEST_SUITE_P(Rows, HintMarkerForm,
    testing::Values(
        // a translated text; the last key only closes the list
        MarkerCase {"Translated", "{\n\"A\":QT_TRANSLATE_NOOP(\"Hint\",\"<h2>Speed</h2><p>Fast</p>\")<\n\"end\":0\n}",
            "A", "Tempo\nSchnell\n"},
        // a text without translation stays as it is
        MarkerCase {
            "Untranslated", "{\n\"A\":QT_TRANSLATE_NOOP(\"Hint\",\"<h2>Slow</h2>\")<\n\"end\":0\n}", "A", "Slow\n"},
        // a quote and a backslash inside a hint do not block the others
        MarkerCase {"QuoteInside",
            "{\n\"A\":QT_TRANSLATE_NOOP(\"Hint\",\"<h2>Say \"hi\" \\ now</h2>\")<\n"
            "\"B\":QT_TRANSLATE_NOOP(\"Hint\",\"<h2>Speed</h2><p>Fast</p>\")<\n\"end\":0\n}",
            "A", "Say \"hi\" \\ now\n"},
        MarkerCase {"NextAfterQuote",
            "{\n\"A\":QT_TRANSLATE_NOOP(\"Hint\",\"<h2>Say \"hi\"</h2>\")<\n"
            "\"B\":QT_TRANSLATE_NOOP(\"Hint\",\"<h2>Speed</h2><p>Fast</p>\")<\n\"end\":0\n}",
            "B", "Tempo\nSchnell\n"}),
    [](const testing::TestParamInfo<MarkerCase>& i) { return std::string(i.param.name); });

TEST(Hints, PlainJsonOverwritesItsKeysAndBadTextChangesNothing)
{
    HintStore s;
    s.hints["A"] = "old";
    s.hints["B"] = "kept";
    s.hintsFromJson("{\"A\": \"<h2>new</h2>\", \"C\": 5}");
    EXPECT_EQ(s.hints["A"], "<h2>new</h2>");
    EXPECT_EQ(s.hints["B"], "kept");
    EXPECT_EQ(s.hints["C"], "");
    const auto before = s.hints;
    for (const char* bad : {"{", "[\"A\"]", "{\"A\": }", "\"A\": \"x\"}"})
        s.hintsFromJson(bad);
    EXPECT_EQ(s.hints, before);
    // A marker call without its end is dropped; what comes before it still loads.
    s.hintsFromJson("{\n\"B\":QT_TRANSLATE_NOOP(\"Hint\",\"<h2>two</h2>\")<\n\"C\":QT_TRANSLATE_NOOP(\"Hint\",\"three");
    EXPECT_EQ(s.hints["A"], "<h2>new</h2>");
    EXPECT_EQ(s.hints["B"], "two\n");
}

TEST(Hints, WritingKeepsHtmlAndConvertsMarkup)
{
    HintStore s = storeWithNames({"Layer Height"});
    s.hints["Html"] = "<h2>Fixed</h2><p>as \"is\"</p>";
    s.hints["Markup"] = "Layers\nLayer Height: mm";
    s.hints["Empty"] = "";
    s.hints[""] = "no key";
    QString source;
    const QString json = s.hintsToJson(source);
    const QJsonObject o = QJsonDocument::fromJson(json.toUtf8()).object();
    EXPECT_EQ(o.keys(), QStringList({"Empty", "Html", "Markup"}));
    EXPECT_EQ(o["Html"].toString(), s.hints["Html"]);
    EXPECT_EQ(o["Markup"].toString(), "<h2>Layers</h2><p><b>Layer Height</b>: mm</p>");
    EXPECT_TRUE(source.contains("QT_TRANSLATE_NOOP(\"Hint\",\"<h2>Fixed</h2><p>as \"is\"</p>\");\r"));
    EXPECT_EQ(source.count('\r'), 2);
    HintStore back;
    back.hintsFromJson(json);
    QString again;
    EXPECT_EQ(back.hintsToJson(again), json);
}

TEST(Hints, GetHintTranslatesHeadingTitlesAndBodies)
{
    InstalledCatalogue de({{"Layers", "Schichten"}, {"Layer Height", "Schichthöhe"}, {" thinner is finer", " feiner"}});
    HintStore s;
    s.hints["LayerHeight"] = "Layers\nLayer Height: thinner is finer";
    s.focusedFieldKey = "LayerHeight";
    s.hintChanged = true;
    EXPECT_EQ(s.getHint(""), QString::fromUtf8("Schichten\nSchichthöhe: feiner"));
    EXPECT_FALSE(s.hintChanged);
    EXPECT_EQ(s.getHint("Absent"), "");
}

TEST(Hints, ShippedResourceAndLoadOrder)
{
    const QVariant saved = theSettings.values().value("Hints");
    theSettings.setValue("Hints", "EMPTY");
    HintStore shipped;
    shipped.load({}, nullptr);
    EXPECT_EQ(shipped.hints.size(), 177);
    EXPECT_TRUE(shipped.hints.contains("dummy"));
    int html = 0;
    for (const QString& h : shipped.hints)
        html += h.startsWith("<h3>") || h.startsWith("<h2>");
    EXPECT_EQ(html, 161);
    EXPECT_FALSE(shipped.hints["AccelMax"].isEmpty());
    EXPECT_FALSE(shipped.hints["LayerHeight"].isEmpty());

    theSettings.setValue("Hints", "");
    HintStore fromFile;
    fromFile.load({"A", "B"}, [](const QByteArray& key) { return key == "A" ? QString("<h2>a</h2>") : QString(); });
    EXPECT_EQ(fromFile.hints.value("A"), "<h2>a</h2>");
    EXPECT_TRUE(fromFile.hints.contains("B"));
    theSettings.setValue("Hints", saved.isValid() ? saved : QVariant("EMPTY"));
}

// A small settings dialog: two pages, a labelled field in a group box and a check box.
TEST(Hints, GatheringNamesFromADialogEndsOnItsStartingPage)
{
    QDialog dialog;
    auto* tabs = new QTabWidget(&dialog);
    auto* page1 = new QWidget;
    auto* page2 = new QWidget;
    tabs->addTab(page1, "One");
    tabs->addTab(page2, "Two");
    tabs->setCurrentIndex(1);
    auto* box = new QGroupBox("Layers", page1);
    auto* grid = new QGridLayout(box);
    auto* label = new QLabel("Layer Height");
    auto* edit = new QLineEdit;
    grid->setHorizontalSpacing(4);
    grid->addWidget(label, 0, 0);
    grid->addWidget(edit, 0, 1);
    box->resize(300, 60);
    auto* check = new QCheckBox("Spiral/Vase Mode", page2);
    dialog.resize(400, 200);
    tabs->resize(400, 200);
    dialog.show();
    QHash<QString, PreviewItem> items;
    items["LayerHeight"].widget = edit;
    items["VaseMode"].widget = check;
    HintStore s;
    s.collectFieldNamesFromUI(&dialog, items);
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_TRUE(s.fieldNamesCollected);
    EXPECT_TRUE(s.fieldNames.contains("Layers"));
    EXPECT_TRUE(s.fieldNames.contains("Spiral Mode"));
    EXPECT_EQ(items["LayerHeight"].label, label);
    EXPECT_EQ(items["LayerHeight"].caption, "Layer Height");
    EXPECT_EQ(items["VaseMode"].caption, "Spiral/Vase Mode");
    EXPECT_EQ(s.fieldNameSupersets.value("Spiral Mode"), QStringList());
}

} // namespace

namespace {

// The field key of a settings widget: its object name without the lowercase kind prefix.
QString fieldKeyOf(const QString& objectName)
{
    int i = 0;
    while (i < objectName.size() && objectName[i].isLower())
        ++i;
    return i > 0 && i < objectName.size() ? objectName.mid(i) : QString();
}

TEST(Hints, GatheringNamesFromTheSlicingDialogEndsOnItsStartingPage)
{
    FrmSlicer dialog;
    dialog.show();
    auto* tabs = dialog.findChild<QTabWidget*>("tabWidget");
    ASSERT_NE(tabs, nullptr);
    ASSERT_GT(tabs->count(), 1);
    tabs->setCurrentIndex(1);
    QHash<QString, PreviewItem> items;
    for (QWidget* w : dialog.findChildren<QWidget*>()) {
        const QString key = fieldKeyOf(w->objectName());
        if (!key.isEmpty() && (qobject_cast<QLineEdit*>(w) || qobject_cast<QCheckBox*>(w)))
            items[key].widget = w;
    }
    HintStore s;
    s.collectFieldNamesFromUI(&dialog, items);
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_GT(s.fieldNames.size(), 20);
    int captions = 0;
    for (const PreviewItem& item : items)
        captions += !item.caption.isEmpty();
    EXPECT_GT(captions, 10);
    const QStringList before = s.fieldNames;
    s.collectFieldNamesFromUI(&dialog, items);
    EXPECT_EQ(s.fieldNames, before); // gathered once
}

} // namespace
