/*
 * Turns a firmware container into four checked sections and runs one board's update with them on a
 * pool thread. The constructor that takes a port verifies the container, gives the worker its
 * sections and a progress callback, selects its starting state and only then launches the task.
 * Progress comes back through report(), which stores it and emits stateChanged on the calling
 * thread. runWorker() turns the worker's result code or exception into a status text and a failure
 * kind, and Run() emits finished() after that.
 */
#include "host/comm/FWUpdater.h"

#include "common/checksum.h"
#include "common/signalstack.h"
#include "host/comm/hostlog.h"

#include <QFile>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <exception>
#include <string>

namespace {

// Assembles four bytes as little-endian, highest byte first: 00 02 00 00 gives 0x200, or 512. A
// set top bit makes the result negative, which loadFirmWare() refuses. The caller must make sure
// that offset + 3 lies inside the array.
qint32 int32At(const QByteArray& bytes, int offset)
{
    quint32 v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | quint8(bytes[offset + i]);
    return qint32(v);
}

} // namespace

// Outside any namespace: the resource's initialiser is declared where it is named.
static QByteArray readApplet()
{
    // The applet's resource lives in a static library: registered here, where it is needed.
    Q_INIT_RESOURCE(bootloader);
    QFile f(":/bootloader4.flash");
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void FWUpdater::unscramble(QByteArray& container, int length)
{
    // The stored checksum doubles as the key. The loop stops before it, so the key is the same
    // before and after a pass, and a second call undoes the first.
    const int tail = container.size() - 4;
    const quint8 key[4] = {
        quint8(container[tail]), quint8(container[tail + 1]), quint8(container[tail + 2]), quint8(container[tail + 3])};
    char* p = container.data() + kHeaderSize;
    // The key repeats every 4 bytes and the table every 256: payload byte 5 is combined with
    // key[1] and the low byte of entry 5.
    for (int i = 0; i < length; ++i)
        p[i] = char(quint8(p[i]) ^ key[i % 4] ^ quint8(crc32TableEntry(quint8(i % 256))));
}

bool FWUpdater::loadFirmWare()
{
    mApplet = readApplet();
    for (QByteArray& s : mSection)
        s.clear();
    // Unscrambling works in place, so it gets a copy: mContainer stays as it was and the load can
    // be repeated.
    QByteArray copy = mContainer;
    // The section table ends at 68 + 4 * 8 = 100, so this check keeps the reads below inside the
    // data.
    if (copy.size() < 100)
        return false;
    qint32 offset[kSections], length[kSections];
    // 64 bits wide, because four lengths near the 32-bit limit would overflow an int and could
    // slip past the size check.
    qint64 total = 0;
    for (int k = 0; k < kSections; ++k) {
        offset[k] = int32At(copy, 68 + 8 * k);
        length[k] = int32At(copy, 72 + 8 * k);
        if (offset[k] < 0 || length[k] < 0)
            return false;
        total += length[k];
    }
    // The payload and the checksum must be there: nothing is grown or read beyond the file.
    if (copy.size() < kHeaderSize + total + 4)
        return false;
    const int payload = int(total);
    unscramble(copy, payload);
    // Offsets count from the start of the file, header included. A section that starts at or past
    // the end stays empty, and one that runs over it is cut.
    for (int k = 0; k < kSections; ++k)
        if (offset[k] < copy.size())
            mSection[k] = copy.mid(offset[k], int(std::min<qint64>(length[k], copy.size() - offset[k])));
    // The checksum covers the plain payload, so it can be compared only after unscramble().
    const quint32 stored = quint32(int32At(copy, copy.size() - 4));
    return crc32(copy.constData(), kHeaderSize + payload) == stored;
}

FWUpdater::FWUpdater(const QByteArray& container, QObject* parent)
    : QObject(parent)
    , mContainer(container)
{
    mValid = loadFirmWare();
}

FWUpdater::FWUpdater(bool displayPath, const QString& portName, const QByteArray& container, int* hardwareId,
    QObject* parent, int expectedVersion)
    : QObject(parent)
    , mContainer(container)
{
    qCDebug(lcFw) << "FWUpdater"
                  << "k   onstructor";
    setStatus("");
    mValid = loadFirmWare();
    if (!mValid) {
        mRange = 1;
        mValue = 0;
        // Emitted during construction, before a caller can connect: the caller learns of it from
        // valid() and status().
        setStatus("Crc error loading firmware");
        return;
    }
    mWorker.Init(mApplet, hardwareId, mSection[0], mSection[1], mSection[2], mSection[3],
        [this](const QString& text, int range, int value) { report(text, range, value); });
    mWorker.SetMode(0);
    mWorker.setExpectedVersion(expectedVersion);
    if (displayPath)
        mWorker.Start(mWORKER::STAT_DISPLAY_GUARD, portName, true);
    else
        mWorker.Start(mWORKER::STAT_START_WORK, portName, false);
    mTask = QtConcurrent::run([this] {
        // A pool thread has no signal stack of its own: the fault handler needs one for this task's faults too.
        const ThreadSignalStack signalStack;
        Run();
    });
    qCDebug(lcFw) << "fwupdater constructor";
}

FWUpdater::~FWUpdater()
{
    qCDebug(lcFw) << "~FWUpdater"
                  << "destuctor";
    // This does not cancel anything: destroying the object during an update blocks the calling
    // thread until the run ends.
    mTask.waitForFinished();
}

bool FWUpdater::working() const { return mTask.isRunning(); }

void FWUpdater::setStatus(const QString& text)
{
    mStatus = text;
    Q_EMIT stateChanged(mStatus, mRange, mValue);
}

// A range or value of -1 keeps the stored one, and the text "NULL" suppresses the signal. So
// ("NULL", 40, -1) only stores 40, which listeners receive with the next real status.
void FWUpdater::report(const QString& text, int range, int value)
{
    if (range != -1)
        mRange = range;
    if (value != -1)
        mValue = value;
    if (text != "NULL")
        setStatus(text);
}

void FWUpdater::Run()
{
    runWorker();
    // Last: whoever waits for the update reads done() and status() when this arrives.
    Q_EMIT finished();
}

void FWUpdater::runWorker()
{
    // Whatever ends the run, the update ends with a status that says so: never a silent or successful look.
    QString failure;
    try {
        mWorker.Run();
        if (mWorker.lastResult() == 0) {
            mDone = true;
            return;
        }
        failure = QString("Programming failed (%1)").arg(mWorker.lastResult());
        mFailure = mWorker.lastResult() == SAM_BA::ResultNoHardwareId ? Failure::NoHardwareId : Failure::Other;
    } catch (const QString& text) {
        failure = text;
    } catch (const std::string& text) {
        failure = QString::fromStdString(text);
    } catch (const char* text) {
        qCDebug(lcFw) << "yay, exception" << text;
        failure = QString::fromUtf8(text);
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    } catch (...) {
        failure = "Unknown error";
    }
    // A result code has already set its kind above. An exception leaves None, and the kind is then
    // taken from the start of its text, so the messages thrown in SAM_BA must keep these opening
    // words. "Read timeout!" matches none of them and becomes Other.
    if (mFailure == Failure::None) {
        mFailure = failure.startsWith("Failed to write flash") || failure.startsWith("Flash verify failed")
            ? Failure::NotStored
            : failure.startsWith("The main firmware reports version") ? Failure::OldProgram
            : failure.startsWith("No version answer")                 ? Failure::NoAnswer
                                                                      : Failure::Other;
    }
    qCWarning(lcFw) << "firmware update failed:" << failure;
    setStatus(failure.isEmpty() ? QString("Unknown error") : failure);
}
