#pragma once
// Command line, child processes, desktop-integration hooks and small text, line-end, colour and index
// helpers. The hooks are empty on this platform; callers call them at fixed points regardless.

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// ---- Command line (QCoreApplication::arguments, read on every call) ----
int paramCount(); // arguments after the program's own path
// Argument index (0 is the program's path); the default when the index is out of range.
QString paramStr(int index, const QString& defaultValue = QString());
int paramInt(int index, int defaultValue); // decimal; the default when it does not convert

// Starts program with arguments (no shell in between), waits at most 30 s, then closes it, which ends it
// when still running. A program that does not start is not reported.
void run(const QString& program, const QStringList& arguments);

// ---- Desktop-integration hooks (empty on this platform) ----
void FuckingSetForegroundWindow(int windowId); // brings a window to the front where the platform allows
void shellExec(const QString& path);
void associateFile(const QString& a, const QString& b, const QStringList& list);
void associateFile(const QStringList& extensions);
bool checkFileAssociation(const QString& a, const QString& b); // false
bool checkFileAssociation(const QString& extension); // false

// ---- Text and numbers ----
QString padLeft(const QString& text, QChar fill, int width); // never cuts
QString padRight(const QString& text, QChar fill, int width); // never cuts
QString firstWord(const QString& text); // text before the first blank
QString doubleBackslash(const QString& text); // every "\" and "/" becomes two backslashes
// Bytes up to the first NUL, LF or CR; empty for a null pointer.
QByteArray extractLine(const char* text);
// CR LF line ends: without any LF, CRs are line ends; otherwise CRs are dropped. With terminate, a
// non-empty text that does not end with a line end gains CR LF.
QByteArray adjustNewLine(QByteArray text, bool terminate);
void removeLastNewLine(QString& text); // one trailing CR LF, or else one trailing LF
void removeLastNewLine(QByteArray& text);
int getStrSuffix(const QString& text); // trailing decimal digits (never the first character); -1 when none
int signedMod(int a, int n); // a mod n in 0..n-1 for negative a too; n > 0
quint32 swapRB(quint32 color); // 0xAARRGGBB gives 0xAABBGGRR
int grayLevel(int rgb); // (R >> 2) + (G >> 1) + (B >> 2)
bool beginsWith(const char* text, const char* prefix);
