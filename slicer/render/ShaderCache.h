#pragma once
// The shader program cache: render lists ask for their program by shader name (base name and
// "/"-separated flags, Part of the preprocessor's language) on every draw. Programs are built once per GL
// context and canonical name from the resource pair base + ".vsh" and base + ".fsh" (a file of that name
// in the program folder takes their place), preprocessed for the flags, compiled behind a version prefix
// that fits the context:
//   desktop OpenGL: "#version 120\r\n" and, with _GLST::hasShader4, "#extension GL_EXT_gpu_shader4 : enable\r\n";
//   OpenGL ES:      "#version 100\r\nprecision highp float;\r\n".
// A context's programs are deleted when the context is destroyed, so a later context at the same address
// builds its own. GUI thread only, with the context to draw in current.

#include <QHash>
#include <QString>
#include <QStringList>

class QOpenGLContext;
class QOpenGLShaderProgram;

// The base name followed by the flags in ascending order (QString comparison), joined with "/"; empty
// parts and repeated flags stay. "GCodeVTF/simple/notShader4" gives "GCodeVTF/notShader4/simple".
QString sortShaderName(const QString& name);

// The linked program of the canonical name for the current context, built on the first request. A cache
// hit makes no GL call. Failures are internal errors: the preprocessor's, a missing source file, and the
// compile and link report "Shader compile error [" + canonical name + "]" followed by the compiler's log
// lines, each error line followed by ">" and the source line it names. Nothing is cached on failure.
QOpenGLShaderProgram* getShaderProgram(const QString& name);

// The current context forgets its program of the canonical name, so that the next request builds it
// again; only names recorded in shaderProgramNames are forgotten. The forgotten program stays valid (a
// render list may still hold it) until its context is destroyed.
void unloadShaderProgram(const QString& name);

// Per context (its address) the canonical names and their programs.
extern QHash<quintptr, QHash<QString, QOpenGLShaderProgram*>> shaderPrograms;
// One entry for each build that was started, in any context, successful or not.
extern QStringList shaderProgramNames;

// The text put before both stages of a program for the context (above).
QByteArray shaderVersionPrefix(const QOpenGLContext* context);

// The report of a failed build: the first line names the program, then the log's lines. Error lines of
// the forms "ERROR: 0:L:" (after a "Vertex shader failed" or "Fragment shader failed" line) and
// "0:L(C): error" (Mesa, which names no stage: the stage that failed, failedStageText) are followed by ">"
// and line L + lineShift of that stage's compiled text, and an empty line. lineShift mends the compiler's
// count where it differs from the compiled text's. The scan ends at a line beginning with "*** ".
QString shaderCompileReport(const QString& canonicalName, const QString& log, const QByteArray& vertexText,
    const QByteArray& fragmentText, const QByteArray& failedStageText, int lineShift = 0);
