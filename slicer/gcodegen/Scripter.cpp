/*
 * Runs the user's layer script and gathers the G-code it asks for. setProgram stores the source;
 * evalLayerScript then empties the line lists, publishes the layer's globals and evaluates the
 * program. While it runs, native functions take the engine pointer as the Scripter it is and
 * append to pendingLines or footerLines, which joinScriptLines and joinScriptFooter turn into
 * bytes. Those must be fetched before the next evaluation, which empties both lists.
 */
#include "slicer/gcodegen/Scripter.h"

#include "common/strnum.h"
#include "common/utils.h"

#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QScriptContext>

#include <cmath>

namespace {

// The cast is unchecked: it holds because Scripter's constructor registers the functions below on
// the engine itself.
Scripter* scripterOf(QScriptEngine* engine) { return static_cast<Scripter*>(engine); }

QByteArray intLine(const char* prefix, int value, const char* comment)
{
    QByteArray line(prefix);
    appendInt(line, value);
    line += comment;
    return line;
}

// A whole number of degrees within 0..max, else a script error naming the function.
bool checkedTemp(QScriptContext* ctx, const char* name, int max, int& out)
{
    double v = ctx->argument(0).toNumber();
    // Written as a negated range so that NaN fails too: a missing argument or a text that is no
    // number converts to NaN, for which both comparisons are false.
    if (!(v >= 0 && v <= max)) {
        ctx->throwError(Scripter::tr("SlicerScript Error: %1 out of range (0..%2)").arg(name).arg(max));
        return false;
    }
    // Cuts off the fraction, so 59.9 gives 59; the range was tested on the uncut value, so 200.5
    // is refused for a maximum of 200.
    out = int(v);
    return true;
}

QScriptValue jsAddLine(QScriptContext* ctx, QScriptEngine* engine)
{
    scripterOf(engine)->pendingLines.append(ctx->argument(0).toString().toUtf8());
    return engine->undefinedValue();
}

QScriptValue jsAddFooter(QScriptContext* ctx, QScriptEngine* engine)
{
    scripterOf(engine)->footerLines.append(ctx->argument(0).toString().toUtf8());
    return engine->undefinedValue();
}

QScriptValue jsZPassed(QScriptContext* ctx, QScriptEngine* engine)
{
    Scripter* s = scripterOf(engine);
    // Narrowed to float like z and prevZ: 0.7 as a float is slightly less than 0.7 as a double, so
    // a layer at 0.7 would otherwise miss a test for 0.7.
    float h = float(ctx->argument(0).toNumber());
    // Holds for the step that reaches h: going from 0.2 to 0.4, zPassed(0.4) is true; on the next
    // layer prevZ is 0.4 and it is false again.
    return QScriptValue(s->z >= h && h > s->prevZ);
}

QScriptValue jsSetBedTemp(QScriptContext* ctx, QScriptEngine* engine)
{
    int t;
    if (!checkedTemp(ctx, "setBedTemp", 200, t))
        return engine->undefinedValue();
    scripterOf(engine)->pendingLines.append(intLine("M140 S", t, " ;set bed temp, noWait"));
    return engine->undefinedValue();
}

QScriptValue jsSetHeadTemp(QScriptContext* ctx, QScriptEngine* engine)
{
    int t;
    if (!checkedTemp(ctx, "setHeadTemp", 400, t))
        return engine->undefinedValue();
    scripterOf(engine)->pendingLines.append(intLine("M104 S", t, " ;set head temp, noWait"));
    return engine->undefinedValue();
}

QScriptValue jsSetFan(QScriptContext* ctx, QScriptEngine* engine)
{
    float p = float(ctx->argument(0).toNumber());
    if (!(p >= 0 && p <= 100)) {
        ctx->throwError(Scripter::tr("SlicerScript Error: setFan out of range (0..100)"));
        return engine->undefinedValue();
    }
    // Maps percent to 0..255, rounded: 50 gives 127.5 and so 128.
    int s = int(std::lround(p * 255 / 100));
    scripterOf(engine)->pendingLines.append(intLine("M106 S", s, " ;set fan speed"));
    return engine->undefinedValue();
}

QScriptValue jsPause(QScriptContext*, QScriptEngine* engine)
{
    scripterOf(engine)->pendingLines.append("G197 ;pause Orvex");
    return engine->undefinedValue();
}

QByteArray joinLines(const QList<QByteArray>& lines)
{
    QByteArray joined;
    for (int i = 0; i < lines.size(); ++i) {
        if (i)
            joined += '\n';
        joined += lines[i];
    }
    return adjustNewLine(joined, true);
}

} // namespace

Scripter::Scripter()
{
    // The engine breaks into long-running code this often (also loops without statements, which no
    // agent sees) by processing the thread's events; the watch below aborts the evaluation there.
    setProcessEventsInterval(kWatchIntervalMs);
    QScriptValue global = globalObject();
    // The second argument is the function's length property, not a check: a call without arguments
    // still arrives, and argument(0) is then undefined.
    global.setProperty("addLine", newFunction(jsAddLine, 1));
    global.setProperty("addFooter", newFunction(jsAddFooter, 1));
    global.setProperty("zPassed", newFunction(jsZPassed, 1));
    global.setProperty("setBedTemp", newFunction(jsSetBedTemp, 1));
    global.setProperty("setHeadTemp", newFunction(jsSetHeadTemp, 1));
    global.setProperty("setFan", newFunction(jsSetFan, 1));
    global.setProperty("pause", newFunction(jsPause, 0));
}

Scripter::~Scripter() = default;

void Scripter::setProgram(const QByteArray& layerScript)
{
    int nul = layerScript.indexOf('\0');
    QByteArray bytes = nul < 0 ? layerScript : layerScript.left(nul);
    program = QScriptProgram(QString::fromLatin1(bytes), QString(), 1);
}

void Scripter::evalLayerScript(int layerIdx_, float z_)
{
    clearExceptions();
    pendingLines.clear();
    footerLines.clear();
    layerIdx = layerIdx_;
    // Must come before z is overwritten, or both heights would be equal and zPassed would hold for
    // no height.
    prevZ = z;
    z = z_;

    QScriptValue global = globalObject();
    // Set afresh for each layer, so a script that assigned to one of these names does not disturb
    // the next layer. Other global variables last, since the engine is kept.
    global.setProperty("layerIdx", QScriptValue(layerIdx));
    global.setProperty("layerCnt", QScriptValue(layerCnt));
    global.setProperty("raftLayerCnt", QScriptValue(raftLayerCnt));
    global.setProperty("raftHeight", QScriptValue(double(raftHeight)));
    global.setProperty("z", QScriptValue(double(z)));

    // Placed after the resets: without a script the lists still end up empty and the heights move
    // on.
    if (program.isNull() || program.sourceCode().trimmed().isEmpty())
        return;
    // Slicing threads are often not Qt threads: give this one an event dispatcher so that the engine's
    // periodic event processing reaches the watch.
    if (!QAbstractEventDispatcher::instance())
        QEventLoop ensureDispatcher;
    bool timedOut = false, cancelled = false;
    QElapsedTimer clock;
    clock.start();
    QMetaObject::Connection watch = connect(
        QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, this,
        [&] {
            // Once a flag is set, further wake-ups do nothing, so at most one of the two is set;
            // the time limit is tested first and wins when both apply.
            if (timedOut || cancelled || !isEvaluating())
                return;
            if (clock.elapsed() > timeLimitMs)
                timedOut = true;
            else if (cancelTest && cancelTest())
                cancelled = true;
            else
                return;
            abortEvaluation();
        },
        Qt::DirectConnection);
    evaluate(program);
    // The lambda refers to locals of this call, so the connection must be gone before the method
    // returns.
    disconnect(watch);

    // A stopped or failed evaluation leaves the lines added so far in the lists; what is cleared
    // is the exception, so that the engine goes on without one.
    if (timedOut) {
        clearExceptions();
        errorList.append(QStringLiteral("LayerScript Exception: ")
            + tr("script stopped after %1 ms on layer %2 (time limit)").arg(timeLimitMs).arg(layerIdx));
        return;
    }
    if (cancelled) {
        clearExceptions();
        return;
    }
    if (hasUncaughtException()) {
        QString text = uncaughtExceptionBacktrace().join("/");
        if (!text.isEmpty())
            text += ": ";
        text += uncaughtException().toString();
        clearExceptions();
        errorList.append(QStringLiteral("LayerScript Exception: ") + text);
    }
}

QByteArray joinScriptLines(const Scripter& script) { return joinLines(script.pendingLines); }

QByteArray joinScriptFooter(const Scripter& script) { return joinLines(script.footerLines); }
