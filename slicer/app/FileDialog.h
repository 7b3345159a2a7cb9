#pragma once
// Every open and save dialog of the slicer: the title and the name filters of a file type, the key under
// which the last folder is remembered, and the chosen paths for the caller to read right after the call.
// The dialogs go through the common library's runner (common/filedialogs.h), so tests answer them.
// GUI thread only.

#include "slicer/app/FileTypes.h"

#include <QString>
#include <QStringList>

class QWidget;

class FileDialog
{
public:
    QStringList fileNames; // the last dialog's choice, zip archives replaced by their members
    QString fileName; // the first of them; empty when cancelled or refused
    QWidget* parent = nullptr; // stays null: the dialogs are top-level

    // Several files may be chosen. With anyType every type and zip archives are offered and accepted;
    // without it the first file must be of type, else the choice is dropped as if cancelled.
    bool open(FileType type, bool anyType);
    // Suggests name (a bare name is placed in the remembered folder); title "" means titleOf(type, true).
    // The chosen name ends in an extension of the type's filter: one without gets the selected filter's
    // first (for G-code the first of the options' list), as every save dialog does (acceptSaveName).
    bool save(FileType type, const QString& name, const QString& title = QString());

    // "" for a value outside 1..6.
    static QString pathKeyOf(FileType type);
    // Both raise an internal error for a value outside 1..6.
    QString titleOf(FileType type, bool save) const;
    QString filterOf(FileType type, bool save) const;
    // The ";;"-joined filter list of a dialog: when opening with anyType the open filters of types 1..5
    // and archives follow, and whenever there is more than one entry an "Any files" entry closes it.
    static QString allFiltersOf(FileType type, bool save, bool anyType);
    bool doit(FileType type, bool save, bool anyType, const QString& name, const QString& title);
    // True while there is no options dialog or it keeps one folder for every kind of file.
    static bool onePathForEverything();
};

extern FileDialog fileDialog;
