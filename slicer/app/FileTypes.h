#pragma once
// The type of every file the slicer is given (dialog, drop, command line, "open " message): by the
// extension when it is one of the program's, otherwise by the file's first bytes. Nothing is cached and no
// function reports an error: a missing or unreadable file simply matches nothing.

#include <QByteArray>
#include <QString>

enum FileType : qint32 {
    ftNone = 0, // unknown, or a zip archive
    ftProject = 1, // ".zvprj"
    ftSlicerPreset = 2, // ".zvsp"
    ftPrinterPreset = 3, // ".zvpp"
    ftGCode = 4, // the G-code extensions and ".zcode"
    ftModel = 5, // ".stl", ".obj", ".3mf", ".png"
    ftDxf = 6, // ".dxf"
};

// The program's version, the one place it is written.
constexpr char kProgramVersion[] = "1.21.1";

// "Zyvane 1.21.1 x64 beta #<build number>  ", shown by the options and developer windows and sent with the
// usage statistics.
QString sProgramTitle();

// The options' G-code extensions in their order (".gco|.gcode" while there is no options dialog), "|" separated,
// then ".zcode".
QString gcodeExtList();

// By the extension of a path or of a bare extension such as ".stl", ignoring case; no file access.
FileType fileTypeOf_noDetect(QString name);
// An extension with its dot guessed from at most the first 2048 bytes of a file and its size; "" when
// nothing fits. Reads only the bytes given, whatever fileSize claims.
QString detectFileExtByData(const QByteArray& head, qint64 fileSize);
QString detectFileExtByData(QString path);
// ".zip" for an archive (never for ".3mf"), else the program's own extension in lower case, else the guess.
QString detectFileExt(QString path);
FileType fileTypeOf(QString path);

bool fileIsProject(QString path);
bool fileIsSettings(QString path);
bool fileIsPrinterPreset(QString path);
bool fileIsGCode(QString path);
bool fileIsObject(QString path);
