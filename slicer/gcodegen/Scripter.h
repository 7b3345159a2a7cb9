#pragma once
// The per-layer user script of a slicing job (the profile's LayerScript).
//
// Before a layer's moves are written the script runs once with the globals layerIdx, layerCnt,
// raftLayerCnt, raftHeight and z, and may add G-code lines through addLine, addFooter, setBedTemp,
// setHeadTemp, setFan and pause, or test the height with zPassed.
//
// The script is user code, so every evaluation runs under a time limit and stops when the job's cancel
// test says so. Errors never stop slicing: each failed evaluation appends one text to errors(), which
// collects them for the whole job. One engine per job; it is used by one thread at a time.

#include <QByteArray>
#include <QList>
#include <QScriptEngine>
#include <QScriptProgram>
#include <QStringList>

#include <functional>

class Scripter : public QScriptEngine
{
    Q_OBJECT
public:
    Scripter();
    ~Scripter() override;

    // The job's program: the LayerScript bytes up to the first zero byte, read as Latin-1.
    void setProgram(const QByteArray& layerScript);

    // Runs the script for one layer: the pending and footer lines start empty, the previous height
    // becomes the one of the last evaluation. A failure is appended to errors().
    void evalLayerScript(int layerIdx, float z);

    // Milliseconds one evaluation may take before it is stopped with an error (default 2000).
    void setTimeLimit(int ms) { timeLimitMs = ms; }
    // Polled while the script runs; true stops the evaluation without recording an error.
    void setCancelTest(std::function<bool()> test) { cancelTest = std::move(test); }

    const QStringList& errors() const { return errorList; }
    void clearErrors() { errorList.clear(); }

    int layerCnt = 0; // object layers of the job
    int raftLayerCnt = 0;
    float raftHeight = 0; // top of the raft layer being written (of the whole raft for object layers)
    int layerIdx = 0;
    float z = 0;
    float prevZ = -9999;
    QList<QByteArray> pendingLines; // for the start of the layer, without line ends
    QList<QByteArray> footerLines; // for the end of the layer
    QScriptProgram program;

private:
    static constexpr int kWatchIntervalMs = 50;
    int timeLimitMs = 2000;
    std::function<bool()> cancelTest;
    QStringList errorList;
};

// The script's lines, joined with LF and normalised to CR LF with a final CR LF; empty for no lines.
QByteArray joinScriptLines(const Scripter& script);
QByteArray joinScriptFooter(const Scripter& script);
