/*
 * Serves the interface texts from one global translator. multilangInit passes the stored id to
 * multilangSelect, which loads and installs its catalogue through loadForLangid; a differing id
 * picked later is announced and stored instead. translated asks the same object directly, without
 * going through the application.
 */
#include "slicer/app/Translator.h"

#include "common/guihelpers.h"
#include "common/zvsettings.h"
#include "slicer/app/FrmMain.h"

#include <QCoreApplication>
#include <QMessageBox>

ZVTranslator translator;
QString multilangCurrent;

namespace {

QString& catalogueFolder()
{
    static QString folder = ":/res/lang/";
    return folder;
}

void installAgain()
{
    // Qt does not check for a translator already installed, so taking it out first keeps it from
    // being listed twice.
    QCoreApplication::removeTranslator(&translator);
    QCoreApplication::installTranslator(&translator);
}

} // namespace

void setCatalogueFolder(const QString& folder) { catalogueFolder() = folder; }

ZVTranslator::ZVTranslator()
    : QTranslator(nullptr)
{
}

ZVTranslator::~ZVTranslator() = default;

bool ZVTranslator::loadForLangid(const QString& id)
{
    const bool loaded = load(catalogueFolder() + "zv_" + id);
    if (loaded)
        installAgain();
    langId = id;
    return loaded;
}

void multilangInit() { multilangSelect(iniRead("Language", QString("en"))); }

void multilangSelect(const QString& id)
{
    // An empty current id marks the first call of the run, which loads without showing the box.
    if (!multilangCurrent.isEmpty() && multilangCurrent != id) {
        multilangCurrent = id;
        // The run's translator stays installed: windows built after the change keep the run's language
        // instead of falling back to English.
        QMessageBox box(QMessageBox::Information, QObject::tr("Language changed"),
            QObject::tr("The selected language will be activated at the next program startup."), QMessageBox::Ok,
            frmMain);
        runMessageBox(box);
        iniWrite("Language", id);
        return;
    }
    multilangCurrent = id;
    // Removed first, so that a failed load leaves the English source texts showing.
    QCoreApplication::removeTranslator(&translator);
    translator.loadForLangid(id);
}

QString multilangCurrentLang() { return multilangCurrent; }

QString translated(const QString& context, const QString& text)
{
    const QString t = translator.translate(context.toUtf8().constData(), text.toUtf8().constData(), nullptr, -1);
    return t.isEmpty() ? text : t;
}
