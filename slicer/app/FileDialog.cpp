/*
 * Turns a file type into a caption, a filter list and a folder key, runs the common library's
 * dialog with them and keeps the chosen paths. All of it meets in doit, which open and save merely
 * call with different arguments. The filter texts of filterOf are also input: allFiltersOf splits
 * them and collects their patterns. The result lives in the object until the next dialog clears
 * it, so callers must copy what they need before another one runs.
 */
#include "slicer/app/FileDialog.h"

#include "common/filedialogs.h"
#include "common/utils.h"
#include "slicer/options/FrmOptions.h"

#include <QObject>
#include <QRegularExpression>

// Shared by all callers, and also the object through which the static allFiltersOf reaches
// filterOf.
FileDialog fileDialog;

namespace {

// The options' G-code extensions as "*"-patterns separated by blanks; while there is no options dialog the
// extensions the program takes for G-code then, so that a save always has an extension to give a name.
QString gcodeFilterPatterns()
{
    // The list ".gcode|.zcode|.gco" would give "*.gcode *.gco": .zcode is left out in any letter
    // case.
    QStringList patterns;
    for (const QString& ext : gcodeExtList().split('|', Qt::SkipEmptyParts))
        if (ext.compare(".zcode", Qt::CaseInsensitive) != 0)
            patterns << "*" + ext;
    return patterns.join(' ');
}

QString folderKeyOf(FileType type)
{
    // One common key makes all dialogs share a folder; otherwise each kind of file has its own.
    return FileDialog::onePathForEverything() ? "unified" : FileDialog::pathKeyOf(type);
}

} // namespace

bool FileDialog::onePathForEverything() { return !frmOptions || !frmOptions->useDifferentPaths(); }

// Unlike titleOf and filterOf this raises nothing for other values, because doit's hook also
// passes in whatever type fileTypeOf finds for a path.
QString FileDialog::pathKeyOf(FileType type)
{
    switch (type) {
    case ftProject:
        return QObject::tr("Zyvane project");
    case ftSlicerPreset:
        return QObject::tr("Slicer preset");
    case ftPrinterPreset:
        return QObject::tr("Printer preset");
    case ftGCode:
        return QObject::tr("gcode");
    case ftModel:
        return QObject::tr("model");
    case ftDxf:
        return QObject::tr("dxf");
    default:
        return QString();
    }
}

// Not reached when the caller brings its own title; a wrong type is then caught by filterOf
// instead.
QString FileDialog::titleOf(FileType type, bool save) const
{
    switch (type) {
    case ftProject:
        return save ? QObject::tr("Save Zyvane Project") : QObject::tr("Open Zyvane Project");
    case ftSlicerPreset:
        return save ? QObject::tr("Export Zyvane Slicer Preset") : QObject::tr("Import Zyvane Slicer Preset");
    case ftPrinterPreset:
        return save ? QObject::tr("Export Zyvane Printer Preset") : QObject::tr("Import Zyvane Printer Preset");
    case ftGCode:
        return save ? QObject::tr("Save GCode") : QObject::tr("Open GCode");
    case ftModel:
        return save ? QObject::tr("Export 3D Object") : QObject::tr("Open 3D Object(s)");
    case ftDxf:
        return save ? QObject::tr("Export Dxf") : QObject::tr("Can't import dxf");
    default:
        raiseError("FileDialog::titleOf() invalid enum");
    }
}

// Entries must keep the form "name (patterns)" with ";;" between them and blanks between patterns,
// since allFiltersOf takes them apart by these marks.
QString FileDialog::filterOf(FileType type, bool save) const
{
    switch (type) {
    case ftProject:
        return QObject::tr("Zyvane Project") + " (*.zvprj)";
    case ftSlicerPreset:
        return QObject::tr("Zyvane Slicer Preset") + " (*.zvsp)";
    case ftPrinterPreset:
        return QObject::tr("Zyvane Printer Preset") + " (*.zvpp)";
    case ftGCode:
        return QObject::tr("GCode files") + " (" + gcodeFilterPatterns() + ")";
    case ftModel:
        if (save)
            return "STL (*.stl);;Wavefront OBJ (*.obj)";
        return QObject::tr("3D formats") + " (*.stl *.obj *.3mf);; " + QObject::tr("Heightmap sources") + " (*.png)";
    case ftDxf:
        return QObject::tr("Dxf File") + " (*.dxf)";
    default:
        raiseError("FileDialog::filterOf() invalid enum");
    }
}

QString FileDialog::allFiltersOf(FileType type, bool save, bool anyType)
{
    const FileDialog& self = fileDialog;
    // A save offers the type's own filters alone, without a combined entry.
    if (save)
        return self.filterOf(type, true);
    QStringList list = self.filterOf(type, false).split(";;", Qt::KeepEmptyParts);
    if (anyType) {
        // Relies on the enum running without gaps from ftProject to ftModel, each value known to
        // filterOf. The type asked for is skipped, as its filters already lead the list.
        for (int other = ftProject; other <= ftModel; ++other)
            if (other != type)
                list += self.filterOf(FileType(other), false).split(";;", Qt::KeepEmptyParts);
        list << QObject::tr("Compressed files ") + "(*.zip)";
    }
    // A project dialog without anyType has one entry and stays as it is; a model dialog has two
    // and gains "Any files (*.stl *.obj *.3mf *.png)".
    if (list.size() > 1) {
        // The greedy start runs to the last opening parenthesis, so one inside a translated name
        // does no harm: "Objects (3D) (*.stl)" yields "*.stl".
        static const QRegularExpression lastParentheses(".*\\((.+)\\)");
        QStringList patterns;
        for (const QString& entry : list) {
            const QRegularExpressionMatch m = lastParentheses.match(entry);
            if (m.hasMatch())
                patterns << m.captured(1);
        }
        list << QObject::tr("Any files") + " (" + patterns.join(' ') + ")";
    }
    return list.join(";;");
}

bool FileDialog::doit(FileType type, bool save, bool anyType, const QString& name, const QString& title)
{
    // Checked before any dialog shows, so a wrong caller fails without asking the user anything.
    const QString caption = title.isEmpty() ? titleOf(type, save) : title;
    const QString filters = allFiltersOf(type, save, anyType);
    const QString key = folderKeyOf(type);
    // Emptied before the dialog runs, so that a cancelled one cannot leave the previous choice to
    // be read.
    fileNames.clear();
    fileName.clear();
    if (save) {
        fileName = getSaveFileName(parent, caption, name, filters, key);
        if (!fileName.isEmpty())
            fileNames << fileName;
    } else {
        // Gives the folder key by a path's own type, which with anyType can differ from the type
        // asked for.
        const FolderKeyHook keyOfFile = [](const QString& path) { return folderKeyOf(fileTypeOf(path)); };
        fileNames = getOpenFileNameMulti(parent, caption, QString(), filters, key, keyOfFile);
        // Archives are expanded before the first name is taken, so the type check below sees a
        // member and not the archive. The list may be empty, after a cancel for one.
        fileList_lookInsideZipFiles(fileNames);
        fileName = fileNames.isEmpty() ? QString() : fileNames.first();
    }
    // A save name needs no such check: the save dialog's rule gives it an extension of the type's filter.
    if (!save && !anyType && !fileName.isEmpty() && fileTypeOf(fileName) != type) {
        // Both are emptied, so a caller that reads only the list also sees a cancelled dialog.
        fileName.clear();
        fileNames.clear();
    }
    return !fileName.isEmpty();
}

bool FileDialog::open(FileType type, bool anyType) { return doit(type, false, anyType, QString(), QString()); }

bool FileDialog::save(FileType type, const QString& name, const QString& title)
{
    // The false for anyType has no effect on a save: allFiltersOf returns before it looks at it,
    // and doit's type check is for opening only.
    return doit(type, true, false, name, title);
}
