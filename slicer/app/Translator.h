#pragma once
// The language of the user interface, chosen once per run from the form-state text "Language" (default
// "en"). A language picked later is stored for the next start; the run keeps the catalogue it started with,
// so windows built afterwards stay in one language. Catalogues are ":/res/lang/zv_<id>.qm"; a missing one
// leaves the English source texts. GUI thread only.

#include <QString>
#include <QTranslator>

class ZVTranslator : public QTranslator
{
public:
    ZVTranslator();
    ~ZVTranslator() override;

    // Loads the catalogue of the id and installs this translator when that succeeded; records the id in
    // every case.
    bool loadForLangid(const QString& id);

    QString langId; // the id last passed to loadForLangid
};

extern ZVTranslator translator;
extern QString multilangCurrent; // the run's language id; after a change of choice, the new id

// Once at start-up, before any window: installs the stored language ("Language", default "en").
void multilangInit();
// At start-up (or picking the run's language again): loads and installs that catalogue. A different id:
// tells the user it applies at the next start (box titled "Language changed") and stores it.
void multilangSelect(const QString& id);
QString multilangCurrentLang();
// The text in the run's catalogue, asked of `translator` itself (installed or not); the text when missing.
QString translated(const QString& context, const QString& text);

// The folder the catalogues are loaded from (":/res/lang/"); tests point it at catalogues of their own.
void setCatalogueFolder(const QString& folder);
