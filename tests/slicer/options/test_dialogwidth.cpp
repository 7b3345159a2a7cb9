// The Options dialog opens as wide as its widest page, in the program's look and in each language: choosing
// another tab never widens it, and no page asks for more than it is given. Each page is saved as
// options_width_<language>_<page>.png.

#include "optionstest.h"
#include "tests/testutil.h"

#include "common/guihelpers.h"
#include "slicer/options/FrmOptions.h"

#include <QApplication>
#include <QLayout>
#include <QStyle>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTest>
#include <QTranslator>

namespace {

struct Language
{
    const char* name;
    const char* id; // none: the form's own English
};

class DialogWidth : public ::testing::TestWithParam<Language>
{
protected:
    // The program's look (its style and font) and the language's catalogue; the test program's own look again
    // afterwards.
    void SetUp() override
    {
        clearOptionStores();
        styleBefore = QApplication::style()->objectName();
        fontBefore = QApplication::font();
        paletteBefore = QApplication::palette();
        setDarkTheme(*qApp);
        if (GetParam().id) {
            ASSERT_TRUE(catalogue.load(QString(":/res/lang/zv_") + GetParam().id));
            QCoreApplication::installTranslator(&catalogue);
        }
    }
    void TearDown() override
    {
        QCoreApplication::removeTranslator(&catalogue);
        qApp->setStyleSheet(QString());
        QApplication::setStyle(QStyleFactory::create(styleBefore));
        QApplication::setFont(fontBefore);
        QApplication::setPalette(paletteBefore);
        clearOptionStores();
    }

    QTranslator catalogue;
    QString styleBefore;
    QFont fontBefore;
    QPalette paletteBefore;
};

TEST_P(DialogWidth, OpensAsWideAsItsWidestPage)
{
    FrmOptions o;
    bool ran = false;
    o.execHook = [&](FrmOptions& d) {
        ran = true;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        QTest::qWait(50);
        const QSize opened = d.size();
        auto* tabs = childOf<QTabWidget>(d, "tabWidget");
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            // Time for a page shown the first time to pass its size up, and for the dialog to follow.
            QTest::qWait(100);
            const QString page = tabs->widget(i)->objectName();
            saveScreen(d, QString("width_%1_%2").arg(GetParam().name, page));
            EXPECT_EQ(d.size(), opened) << page.toStdString();
            const QSize needs = d.layout()->totalMinimumSize();
            EXPECT_GE(d.width(), needs.width()) << page.toStdString();
        }
        d.accept();
    };
    o.exec();
    EXPECT_TRUE(ran);
}

const Language kLanguages[] = {
    {"en", nullptr},
    {"de", "de"},
    // the widest: the printer page takes more than the form's width
    {"ru", "ru"},
};
INSTANTIATE_TEST_SUITE_P(
    Languages, DialogWidth, ::testing::ValuesIn(kLanguages), [](const auto& i) { return caseName(i.param.name); });

} // namespace
