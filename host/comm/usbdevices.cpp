/*
 * Lists the serial ports found under a settable device tree, keeps a table of those that belong to
 * two known USB devices, and signals when ttys or USB devices come and go. listSerialPorts walks
 * from each tty up to its USB device to fill an entry; MCom filters those entries into its table,
 * which the fw functions query through one shared instance. UsbDeviceWatch works apart from the
 * table: it only emits changed(), and the table stays as it was until fwUSBDeviceEvent rebuilds
 * it.
 */
#include "host/comm/usbdevices.h"

#include "host/comm/hostlog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSocketNotifier>
#include <QTimer>

#include <linux/netlink.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

DeviceRoots gRoots;
MCom* mCom = nullptr;

// Made on first use and kept until the process ends. The check takes no lock, so calls from two
// threads could make two tables.
MCom& theCom()
{
    if (!mCom)
        mCom = new MCom;
    return *mCom;
}

// Attribute files are a line of text; a tree that serves anything longer gets its first bytes read only.
QString readAttribute(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.read(256)).trimmed();
}

// Parses an id such as "04d8" to 0x04D8. A missing or empty file, text that is not hex, or a value
// above 0xFFFF gives false and leaves id untouched.
bool readHexId(const QString& path, uint16_t& id)
{
    bool ok = false;
    const uint value = readAttribute(path).toUInt(&ok, 16);
    if (!ok || value > 0xFFFF)
        return false;
    id = uint16_t(value);
    return true;
}

// The tty classes the enumeration reads; empty when the tree has none that can be listed.
QString ttyClassDir() { return gRoots.sysRoot + "/class/tty"; }

bool listTtyNames(QStringList& names)
{
    const QFileInfo info(ttyClassDir());
    if (!info.isDir() || !info.isReadable())
        return false;
    // Class entries are links into the device tree; a dangling one still names a tty.
    names = QDir(ttyClassDir()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    // A readable folder without entries is still a success; only a tree that cannot be listed
    // gives false.
    return true;
}

// Fills the USB fields from the first folder above the tty that has both ids: the USB device itself (its
// interfaces and the tty lie below it). The walk stops at the tree's root.
void readUsbParent(const QString& ttyPath, const QString& stopAt, SerialPortEntry& e)
{
    // A link that loops or leaves the tree names no device of it.
    const QString canonical = QFileInfo(ttyPath).canonicalFilePath();
    // The added "/" makes the prefix match whole folder names: with a root of "/sys", a path under
    // "/sysother" is refused.
    if (canonical.isEmpty() || stopAt.isEmpty() || !canonical.startsWith(stopAt + "/"))
        return;
    QDir dir(canonical);
    // Ends at the root by comparing path lengths, which works because the path is known to start
    // with stopAt; the depth limit is a second bound.
    for (int depth = 0; depth < 64 && dir.absolutePath().size() > stopAt.size(); ++depth) {
        uint16_t vid = 0, pid = 0;
        // An interface folder such as "1-2.3:1.0" has no idVendor, so the walk goes on to its
        // parent "1-2.3", whose name becomes the location.
        if (readHexId(dir.filePath("idVendor"), vid) && readHexId(dir.filePath("idProduct"), pid)) {
            e.vendorId = vid;
            e.productId = pid;
            e.location = dir.dirName();
            e.description = readAttribute(dir.filePath("product"));
            e.manufacturer = readAttribute(dir.filePath("manufacturer"));
            e.serialNumber = readAttribute(dir.filePath("serial"));
            return;
        }
        if (!dir.cdUp())
            return;
    }
}

} // namespace

void setDeviceRoots(const DeviceRoots& roots) { gRoots = roots; }

DeviceRoots deviceRoots() { return gRoots; }

QString serialDevicePath(const QString& portName)
{
    return portName.contains('/') ? portName : gRoots.devDir + "/" + portName;
}

QVector<SerialPortEntry> listSerialPorts(bool* ok)
{
    QStringList names;
    const bool listed = listTtyNames(names);
    if (ok)
        *ok = listed;
    QVector<SerialPortEntry> ports;
    if (!listed)
        return ports;
    // Resolved once here because readUsbParent compares it with canonical tty paths; a root that
    // is itself a link would otherwise match none.
    const QString stopAt = QFileInfo(gRoots.sysRoot).canonicalFilePath();
    for (const QString& name : names) {
        const QString ttyPath = ttyClassDir() + "/" + name;
        // Virtual terminals and pseudo-terminals have no device.
        if (!QFileInfo(ttyPath + "/device").exists())
            continue;
        SerialPortEntry e;
        e.portName = name;
        readUsbParent(ttyPath, stopAt, e);
        // The kernel lists every possible legacy UART whether or not one is fitted; they are no ports to offer.
        if (!e.isUsb() && QFileInfo(ttyPath + "/device/driver").canonicalFilePath().endsWith("/serial8250"))
            continue;
        ports << e;
    }
    return ports;
}

bool serialPortBusy(const QString& portName)
{
    // The lock that an open serial port takes, named after its device path.
    QString name = serialDevicePath(portName);
    // The lock name drops "/dev/" and flattens the rest: "/dev/ttyACM0" gives "LCK..ttyACM0" and
    // "/dev/pts/3" gives "LCK..pts_3".
    if (name.startsWith("/dev/"))
        name.remove(0, 5);
    name.replace('/', '_');
    // The first writable folder decides the answer; the later ones are not looked at.
    for (const char* dir : {"/var/lock", "/run/lock", "/tmp"}) {
        if (!QFileInfo(QString(dir)).isWritable())
            continue;
        QLockFile lock(QString(dir) + "/LCK.." + name);
        if (lock.tryLock(0)) {
            lock.unlock();
            return false;
        }
        // Only a lock held by someone else means busy; a failure such as missing permission
        // reports the port as free.
        return lock.error() == QLockFile::LockFailedError;
    }
    return false;
}

bool MCom::isOrvex(uint16_t vendorId, uint16_t productId)
{
    return (vendorId == 0x04D8 && productId == 0x000A) || (vendorId == 0x03EB && productId == 0x6124);
}

void MCom::CreateDeviceList()
{
    bool ok = false;
    const QVector<SerialPortEntry> ports = listSerialPorts(&ok);
    // Returning before the clear is what keeps the previous table when the tree cannot be read.
    if (!ok) {
        qCDebug(lcSerial) << "fatal: cannot list" << ttyClassDir();
        return;
    }
    mComTable.clear();
    for (const SerialPortEntry& e : ports) {
        if (!e.isUsb() || !isOrvex(e.vendorId, e.productId))
            continue;
        qCDebug(lcSerial) << "port" << e.portName << "location" << e.location << e.vendorId << e.productId;
        AddDevice(e.portName, e.vendorId, e.productId, e.location);
    }
}

void MCom::DeviceChangeNotification()
{
    qCDebug(lcSerial) << "MCom::DeviceChangeNotification";
    CreateDeviceList();
}

bool MCom::AddDevice(const QString& portName, uint16_t vendorId, uint16_t productId, const QString& location)
{
    if (portName.isEmpty() || !isOrvex(vendorId, productId))
        return false;
    qCDebug(lcSerial) << "AddDevice" << portName << QString::number(vendorId, 16).toUpper()
                      << QString::number(productId, 16).toUpper() << location;
    // emplace leaves an existing entry alone and reports false through second, so the first device
    // entered under a name stays.
    return mComTable.emplace(portName, MComEntry {portName, vendorId, productId, location}).second;
}

QSet<QString> MCom::getPortList(uint16_t vendorId, uint16_t productId) const
{
    QSet<QString> ports;
    for (const auto& [key, e] : mComTable)
        if (e.vendorId == vendorId && e.productId == productId)
            ports << e.portName;
    return ports;
}

QString MCom::getHWLocationOfPort(const QString& portName) const
{
    // The suffix test lets "/dev/ttyACM1" find the key "ttyACM1".
    for (const auto& [key, e] : mComTable)
        if (portName.endsWith(key))
            return e.location;
    return {};
}

void fwUSBDeviceEvent() { theCom().DeviceChangeNotification(); }

QSet<QString> fwGetPorts(uint16_t vendorId, uint16_t productId) { return theCom().getPortList(vendorId, productId); }

QString fwGetPortLocation(const QString& portName) { return theCom().getHWLocationOfPort(portName); }

bool isSerialDeviceEvent(const QByteArray& message)
{
    const int at = message.indexOf('@');
    const int end = message.indexOf('\0');
    // The "@" must close a non-empty action inside the first field. A message with no "@" gives
    // -1, and one whose "@" comes only after the first zero byte belongs to a later field; both
    // are refused.
    if (at <= 0 || (end >= 0 && at > end))
        return false;
    const QByteArray action = message.left(at);
    // Other actions, such as "change", do not alter which devices exist.
    if (action != "add" && action != "remove" && action != "bind" && action != "unbind")
        return false;
    for (const QByteArray& field : message.split('\0'))
        if (field == "SUBSYSTEM=tty" || field == "SUBSYSTEM=usb")
            return true;
    return false;
}

UsbDeviceWatch::UsbDeviceWatch(QObject* parent, bool kernelEvents)
    : QObject(parent)
{
    if (kernelEvents) {
        mSocket = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, NETLINK_KOBJECT_UEVENT);
        sockaddr_nl addr {};
        addr.nl_family = AF_NETLINK;
        addr.nl_groups = 1; // the kernel's own announcements
        if (mSocket >= 0 && ::bind(mSocket, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
            ::close(mSocket);
            // Back to -1, so that the constructor falls through to polling, usesKernelEvents
            // answers false and the destructor closes nothing.
            mSocket = -1;
        }
    }
    if (mSocket >= 0) {
        watchSocket();
        return;
    }
    qCDebug(lcSerial) << "no kernel device events: the tty list is polled";
    bool ok = false;
    QStringList names;
    ok = listTtyNames(names);
    // The list at the start is the baseline, so the first poll reports only what changed since
    // then.
    mLastTtys = ok ? names.join('\n') : QString();
    mPollTimer = new QTimer(this);
    mPollTimer->setInterval(1000);
    connect(mPollTimer, &QTimer::timeout, this, &UsbDeviceWatch::poll);
    mPollTimer->start();
}

UsbDeviceWatch::UsbDeviceWatch(int eventSocket, QObject* parent)
    : QObject(parent)
    , mSocket(eventSocket)
{
    watchSocket();
}

void UsbDeviceWatch::watchSocket()
{
    mNotifier = new QSocketNotifier(mSocket, QSocketNotifier::Read, this);
    connect(mNotifier, &QSocketNotifier::activated, this, &UsbDeviceWatch::readKernelEvents);
}

UsbDeviceWatch::~UsbDeviceWatch()
{
    // The notifier goes before its descriptor is closed; left to the QObject parent it would
    // outlive the socket and watch a closed number.
    delete mNotifier;
    if (mSocket >= 0)
        ::close(mSocket);
}

void UsbDeviceWatch::readKernelEvents()
{
    // Drains what is queued, a bounded number per wake-up: a flood cannot hold the GUI thread.
    bool relevant = false;
    char buffer[8192];
    for (int i = 0; i < 256; ++i) {
        // Each recv takes one whole datagram, which is one event. An empty queue returns -1 at
        // once instead of blocking, and that ends the loop.
        const ssize_t n = ::recv(mSocket, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n <= 0)
            break;
        relevant = isSerialDeviceEvent(QByteArray(buffer, int(n))) || relevant;
    }
    if (relevant)
        Q_EMIT changed();
}

void UsbDeviceWatch::poll()
{
    QStringList names;
    // A list that cannot be read counts as empty, so losing the tty class after names were seen is
    // reported as a change, and so is its return.
    const QString now = listTtyNames(names) ? names.join('\n') : QString();
    if (now == mLastTtys)
        return;
    mLastTtys = now;
    Q_EMIT changed();
}
