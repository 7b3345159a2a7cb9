#pragma once
// The slicer process from start to end (the program's main calls zyvaneMain), and the pieces of its
// start-up that stand alone.

#include <QString>
#include <QStringList>

class QApplication;

int zyvaneMain(int argc, char** argv);

// Point size of a stored "FrmOptions.cbFontSize" text: "Extra Large" 18, "Large" 14, "Medium" 12,
// "Small" 10, anything else 8.
int fontPointSize(const QString& name);
// The look of the run: the dark theme, its font at the stored size with font scaling, else at its own size.
void applyLook(QApplication& app, bool fontScaling);
// Whether any argument, the program's path included, contains the text, ignoring case.
bool argumentContains(int argc, char** argv, const char* text);
// The answer to "/getRenderingApi" or "/setRenderingApi 0|1" (the exit status, 255 for a bad request);
// -1 when the arguments are not exactly one of them.
int answerRenderingApiSwitches(const QStringList& arguments);
// The surface the program's views ask for: four samples a pixel. Widgets made afterwards take it.
void useProgramSurfaceFormat();
// Whether a desktop OpenGL context of version 3.0 or later can be made; false when none can be made at all.
bool hasOpenGL30();
