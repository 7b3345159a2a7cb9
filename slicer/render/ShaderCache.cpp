#include "slicer/render/ShaderCache.h"

#include "common/utils.h"
#include "slicer/render/GLState.h"
#include "slicer/render/ShaderPrecompile.h"

#include <QOpenGLContext>
#include <QOpenGLShaderProgram>
#include <QRegExp>

#include <algorithm>

QHash<quintptr, QHash<QString, QOpenGLShaderProgram*>> shaderPrograms;
QStringList shaderProgramNames;

namespace {

// Error lines of compiler logs: "ERROR: 0:L: ..." after a line naming the stage, and Mesa's "0:L(C): error: ...".
const char* const kStagedError = "ERROR: (\\d+):(\\d+):";
const char* const kMesaError = "^(\\d+):(\\d+)\\(\\d+\\): error";

// Programs a context forgot through unloadShaderProgram: a render list may still draw with them, so they
// live until their context goes.
QHash<quintptr, QList<QOpenGLShaderProgram*>> retiredPrograms;

void dropContextPrograms(quintptr key)
{
    qDeleteAll(shaderPrograms.take(key));
    qDeleteAll(retiredPrograms.take(key));
}

// Whether the flags after the base name are in order already: the common case, answered without
// building a list.
bool flagsSorted(const QString& name)
{
    QStringRef previous;
    int start = name.indexOf('/');
    if (start < 0)
        return true;
    bool first = true;
    while (start >= 0) {
        const int next = name.indexOf('/', start + 1);
        const QStringRef flag = name.midRef(start + 1, next < 0 ? -1 : next - start - 1);
        if (!first && QStringRef::compare(flag, previous) < 0)
            return false;
        previous = flag;
        first = false;
        start = next;
    }
    return true;
}

QByteArray stageText(const QByteArray& prefix, const QString& canonicalName, const QString& fileName)
{
    QByteArray source = resRead(fileName, true, 0, -1);
    shaderPrecompile(canonicalName.toLatin1(), source);
    return prefix + source;
}

// The line number of the first compiler error in a log of either form; 0 when there is none.
int firstErrorLine(const QString& log)
{
    QRegExp staged(kStagedError), mesa(kMesaError);
    for (const QString& line : log.split('\n')) {
        if (staged.indexIn(line) == 0)
            return staged.cap(2).toInt();
        if (mesa.indexIn(line) == 0)
            return mesa.cap(2).toInt();
    }
    return 0;
}

// Qt puts its own lines and a "#line" directive behind the version line, and compilers read that
// directive with different semantics (Mesa's ES compiler counts one line fewer than its desktop one). A
// probe with an error on a known line tells how the current one counts.
int compilerLineShift(QOpenGLShader::ShaderType stage, const QByteArray& prefix)
{
    const QByteArray probe = prefix + "void main()\n{\n    zvLineProbe;\n}\n";
    QOpenGLShader shader(stage);
    if (shader.compileSourceCode(probe))
        return 0;
    const int reported = firstErrorLine(shader.log());
    return reported > 0 ? prefix.count('\n') + 3 - reported : 0;
}

QString sourceLine(const QByteArray& text, int line)
{
    const QList<QByteArray> lines = text.split('\n');
    if (line < 1 || line > lines.size())
        return QString();
    QByteArray l = lines[line - 1];
    if (l.endsWith('\r'))
        l.chop(1);
    return ">" + QString::fromLatin1(l);
}

} // namespace

QByteArray shaderVersionPrefix(const QOpenGLContext* context)
{
    if (context->isOpenGLES())
        return "#version 100\r\nprecision highp float;\r\n";
    QByteArray prefix = "#version 120\r\n";
    if (_GLST::hasShader4)
        prefix += "#extension GL_EXT_gpu_shader4 : enable\r\n";
    return prefix;
}

QString sortShaderName(const QString& name)
{
    if (flagsSorted(name))
        return name;
    QStringList parts = name.split('/');
    std::sort(parts.begin() + 1, parts.end());
    return parts.join('/');
}

QString shaderCompileReport(const QString& canonicalName, const QString& log, const QByteArray& vertexText,
    const QByteArray& fragmentText, const QByteArray& failedStageText, int lineShift)
{
    QStringList report {"Shader compile error [" + canonicalName + "]"};
    const QByteArray* current = nullptr;
    for (const QString& line : log.split('\n')) {
        if (line.trimmed().isEmpty())
            continue;
        if (line.startsWith("*** "))
            break;
        report.append(line);
        QRegExp staged(kStagedError), mesa(kMesaError);
        QString quoted;
        if (line.startsWith("Vertex shader failed")) {
            report.append(QString());
            current = &vertexText;
        } else if (line.startsWith("Fragment shader failed")) {
            report.append(QString());
            current = &fragmentText;
        } else if (line.startsWith("ERROR:") && staged.indexIn(line) >= 0) {
            if (current)
                quoted = sourceLine(*current, staged.cap(2).toInt() + lineShift);
        } else if (mesa.indexIn(line) == 0) {
            quoted = sourceLine(current ? *current : failedStageText, mesa.cap(2).toInt() + lineShift);
        }
        if (!quoted.isEmpty())
            report << quoted << QString();
    }
    return report.join("\r\n");
}

QOpenGLShaderProgram* getShaderProgram(const QString& name)
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    const auto key = quintptr(context);
    const QString canonical = sortShaderName(name);
    const auto programs = shaderPrograms.constFind(key);
    if (programs != shaderPrograms.constEnd()) {
        QOpenGLShaderProgram* cached = programs->value(canonical);
        if (cached)
            return cached;
    }

    shaderProgramNames.append(canonical);
    const QByteArray prefix = shaderVersionPrefix(context);
    const QString base = QString::fromLatin1(shaderExtractFileName(canonical.toLatin1()));
    const QByteArray vertexText = stageText(prefix, canonical, base + ".vsh");
    const QByteArray fragmentText = stageText(prefix, canonical, base + ".fsh");

    auto* program = new QOpenGLShaderProgram;
    bool ok = program->addShaderFromSourceCode(QOpenGLShader::Vertex, vertexText);
    const bool vertexOk = ok;
    ok = ok && program->addShaderFromSourceCode(QOpenGLShader::Fragment, fragmentText);
    const bool compiled = ok;
    ok = ok && program->link();
    if (!ok) {
        const QString log = program->log();
        delete program;
        QByteArray failedText;
        int lineShift = 0;
        if (!compiled) {
            const auto stage = vertexOk ? QOpenGLShader::Fragment : QOpenGLShader::Vertex;
            failedText = vertexOk ? fragmentText : vertexText;
            lineShift = compilerLineShift(stage, prefix);
        }
        raiseError(shaderCompileReport(canonical, log, vertexText, fragmentText, failedText, lineShift));
    }

    if (programs == shaderPrograms.constEnd()) {
        // Keyed by address: a context made later at the same address must not find these programs.
        QObject::connect(context, &QOpenGLContext::aboutToBeDestroyed, [key] { dropContextPrograms(key); });
    }
    shaderPrograms[key].insert(canonical, program);
    return program;
}

void unloadShaderProgram(const QString& name)
{
    const QString canonical = sortShaderName(name);
    const auto key = quintptr(QOpenGLContext::currentContext());
    for (int i = shaderProgramNames.size() - 1; i >= 0; --i) {
        if (shaderProgramNames[i] != canonical)
            continue;
        shaderProgramNames.removeAt(i);
        const auto programs = shaderPrograms.find(key);
        if (programs == shaderPrograms.end())
            continue;
        if (QOpenGLShaderProgram* program = programs->take(canonical))
            retiredPrograms[key].append(program);
    }
}
