/*
 * Checks how the program's language is stored, loaded and switched, and how HTML texts of widgets
 * are collected and translated in place. Most cases store an id under "Language", call
 * multilangInit to load its catalogue, then look at window titles, message boxes or labels. The
 * translator, the current id, the collector and the settings are shared by the whole process, so
 * the fixture puts them back after each case. Rich texts need the order collect, load a language,
 * updateWithTranslated.
 */
#include "slicer/app/Translator.h"

#include "common/guihelpers.h"
#include "common/utils.h"
#include "common/zvsettings.h"
#include "slicer/app/FrmUpdater.h"
#include "slicer/app/RichTextCollector.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMessageBox>

#include <gtest/gtest.h>

namespace {

// Every case starts like a fresh run: no language yet, the German test catalogue in place of the shipped.
class Languages : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setCatalogueFolder(TEST_LANG_DIR);
        // Boxes are noted as "title|text" instead of being shown, so no case waits for a click.
        // The lambda holds this, so TearDown must take it out before the fixture goes.
        setMessageBoxRunner([this](QMessageBox& box) {
            boxes << box.windowTitle() + "|" + box.text();
            return nullptr;
        });
    }
    void TearDown() override
    {
        setMessageBoxRunner({});
        // Taken out of the application before it is emptied, so the next case finds neither an
        // installed translator nor old messages.
        QCoreApplication::removeTranslator(&translator);
        translator.load(QString());
        translator.langId.clear();
        multilangCurrent.clear();
        setCatalogueFolder(":/res/lang/");
        ZVRichTextCollector::clearHtmlWidgets();
        // An update for the language already applied does nothing, so an id left here could make
        // the next case's German update do nothing.
        ZVRichTextCollector::currentLangId.clear();
        ini.access()->remove("Language");
    }
    // Builds a new form for each call, so the title shows the language in force at that moment.
    static QString newWindowTitle() { return FrmUpdater().windowTitle(); }
    QStringList boxes;
};

TEST_F(Languages, AnotherLanguageIsStoredForTheNextStartAndTheRunKeepsItsOwn)
{
    iniWrite("Language", QString("de"));
    multilangInit();
    EXPECT_EQ(multilangCurrentLang(), "de");
    EXPECT_EQ(translator.langId, "de");
    EXPECT_EQ(newWindowTitle(), "Zyvane-Aktualisierung");

    multilangSelect("hu");
    EXPECT_EQ(
        boxes, QStringList {"Sprache geändert|The selected language will be activated at the next program startup."});
    EXPECT_EQ(iniRead("Language", QString()), "hu");
    EXPECT_EQ(multilangCurrentLang(), "hu");
    // windows built after the change are still in the run's language
    EXPECT_EQ(newWindowTitle(), "Zyvane-Aktualisierung");
    EXPECT_EQ(translated("QObject", "Language changed"), "Sprache geändert");

    // picking the starting one again is another change: told and stored once more
    multilangSelect("de");
    // The pick is compared with the last one, "hu", not with the German the run still shows, so
    // "de" counts as a change and brings a second box.
    EXPECT_EQ(boxes.size(), 2);
    EXPECT_EQ(iniRead("Language", QString()), "de");
}

TEST_F(Languages, PickingTheLanguageInUseReloadsWithoutAWord)
{
    iniWrite("Language", QString("de"));
    multilangInit();
    multilangSelect("de");
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(newWindowTitle(), "Zyvane-Aktualisierung");
}

TEST_F(Languages, LanguageWithoutCatalogueShowsEnglish)
{
    iniWrite("Language", QString("es"));
    multilangInit();
    EXPECT_EQ(multilangCurrentLang(), "es");
    // The id is taken over even though no catalogue loads; lookups then fall back to the English
    // source text.
    EXPECT_EQ(translator.langId, "es");
    EXPECT_EQ(newWindowTitle(), "Zyvane updater");
    EXPECT_EQ(translated("QObject", "Language changed"), "Language changed");
}

TEST_F(Languages, EmptyStoredLanguageMakesTheNextPickTheFirst)
{
    iniWrite("Language", QString(""));
    multilangInit();
    EXPECT_EQ(multilangCurrentLang(), "");
    multilangSelect("de");
    EXPECT_TRUE(boxes.isEmpty());
    // The default "unchanged" would come back if the key were missing, so this proves the empty
    // value is still stored: the first pick loads German at once but does not save it.
    EXPECT_EQ(iniRead("Language", QString("unchanged")), "");
    EXPECT_EQ(newWindowTitle(), "Zyvane-Aktualisierung");
}

TEST_F(Languages, ShippedCatalogues)
{
    setCatalogueFolder(":/res/lang/");
    for (const char* id : {"de", "hu", "ru"}) {
        ZVTranslator t;
        EXPECT_TRUE(t.loadForLangid(id)) << id;
        EXPECT_FALSE(t.isEmpty()) << id;
        QCoreApplication::removeTranslator(&t);
    }
    ZVTranslator tr;
    // Turkish has a catalogue that loads but holds no messages, while Spanish below has none and
    // fails to load.
    EXPECT_TRUE(tr.loadForLangid("tr"));
    EXPECT_TRUE(tr.isEmpty());
    QCoreApplication::removeTranslator(&tr);
    ZVTranslator es;
    EXPECT_FALSE(es.loadForLangid("es"));
    EXPECT_EQ(es.langId, "es");
    ZVTranslator de;
    de.loadForLangid("de");
    EXPECT_EQ(de.translate("FrmUpdater", "The local version is up to date."), "Die lokale Version ist aktuell.");
    QCoreApplication::removeTranslator(&de);
}

// The inherited TearDown empties the collector, so the record counts in these cases start from
// zero.
class RichTexts : public Languages
{
protected:
    // A window of that name holding one label, collected.
    static QLabel* collectLabel(QWidget& window, const char* windowName, const char* labelName, const char* text)
    {
        window.setObjectName(windowName);
        auto* label = new QLabel(text, &window);
        label->setObjectName(labelName);
        ZVRichTextCollector::update(label);
        return label;
    }
};

TEST_F(RichTexts, CollectedLabelComesBackTranslatedRunByRun)
{
    QWidget window;
    window.setObjectName("FrmRichTest");
    auto* rich = new QLabel("<html><body><p>Hello</p><p><b>world</b></p></body></html>", &window);
    rich->setObjectName("lbRich");
    auto* shouting = new QLabel("<HTML><p>Hello</p></HTML>", &window);
    shouting->setObjectName("lbUpper");
    auto* tip = new QLabel("plain", &window);
    tip->setObjectName("lbTip");
    tip->setToolTip("<html>Hello</html>");
    window.show();

    ZVRichTextCollector::update(rich);
    ZVRichTextCollector::update(&window); // nothing twice
    // The first update records the rich label; the second walks the window, skips that label and
    // adds the tooltip. The plain text and the label with upper-case "<HTML>" are not collected,
    // which leaves two.
    ASSERT_EQ(richTextCollector.htmlWidgets.size(), 2);
    EXPECT_EQ(richTextCollector.htmlWidgets[0].getName(), "FrmRichTest.lbRich");
    EXPECT_FALSE(richTextCollector.htmlWidgets[0].isToolTip);
    EXPECT_TRUE(richTextCollector.htmlWidgets[1].isToolTip);

    iniWrite("Language", QString("de"));
    multilangInit();
    ZVRichTextCollector::updateWithTranslated();
    // Each piece of text between tags is looked up by itself, "Hello" and then "world", and the
    // tags stay as they were.
    EXPECT_EQ(rich->text(), "<html><body><p>Hallo</p><p><b>Welt</b></p></body></html>");
    EXPECT_EQ(tip->toolTip(), "<html>Hallo</html>");
    EXPECT_EQ(shouting->text(), "<HTML><p>Hello</p></HTML>");

    // the same language again does nothing; a text changed meanwhile stays
    rich->setText("<html>changed</html>");
    ZVRichTextCollector::updateWithTranslated();
    EXPECT_EQ(rich->text(), "<html>changed</html>");

    // another language starts again from the source, so nothing compounds
    translator.loadForLangid("xx");
    ZVRichTextCollector::updateWithTranslated();
    EXPECT_EQ(rich->text(), "<html><body><p>Hello</p><p><b>world</b></p></body></html>");
}

TEST_F(RichTexts, TranslationSourceIsWrittenBelowTheDataFolder)
{
    QWidget window;
    collectLabel(window, "FrmRichWrite", "lbWrite", "<html><p>Hello</p></html>");
    ASSERT_EQ(richTextCollector.htmlWidgets.size(), 1);
    const QString path = ZVRichTextCollector::translationSourcePath();
    EXPECT_TRUE(path.startsWith(appDataPath()));
    ZVRichTextCollector::writeTranslatebleText();
    const QString text = QString::fromUtf8(fileRead(path));
    // Each text run is written as its own QT_TRANSLATE_NOOP line with the context "Rich", a form
    // that Qt's lupdate can pick up.
    EXPECT_TRUE(text.contains("\r\nQT_TRANSLATE_NOOP(\"Rich\",\"Hello\")")) << text.toStdString();
    EXPECT_TRUE(text.contains("\"FrmRichWrite.lbWrite\"")) << text.toStdString();
}

TEST_F(RichTexts, RecordOfAClosedWindowKeepsItsPlace)
{
    {
        QWidget window;
        collectLabel(window, "FrmGone", "lbGone", "<html>Hello</html>");
    }
    ASSERT_EQ(richTextCollector.htmlWidgets.size(), 1);
    // The label went with its window, but the record stays: it still knows the label's name, while
    // "__" stands in for the window's and the text reads as empty.
    EXPECT_EQ(richTextCollector.htmlWidgets[0].getName(), "__.lbGone");
    EXPECT_EQ(richTextCollector.htmlWidgets[0].getText(), "");
    iniWrite("Language", QString("de"));
    multilangInit();
    ZVRichTextCollector::updateWithTranslated(); // nothing to write back to, and no crash
    EXPECT_TRUE(richTextCollector.toJson().contains("__.lbGone"));
}

} // namespace
