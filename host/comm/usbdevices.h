#pragma once
// Serial ports and the USB devices behind them, read from the kernel's device tree (sysfs) without libudev:
// every tty of the tty class that has a device, and for one under a USB device that device's ids, its maker
// and product texts and its location, the sysfs name of the USB device ("1-2.3": bus and port chain), which
// stays the same for one physical USB port while the tty name may change when the device re-enumerates.
//
// The USB table of the host keeps the ports of the two devices the host drives (a printer's serial interface
// and the boot loader of a printer being updated); the printer list finds a printer again by its location.
//
// Both roots (the device tree and the devices folder the ports are opened in) are settable: tests build a
// small tree whose ttys point at pseudo-terminals.

#include <QObject>
#include <QSet>
#include <QString>
#include <QVector>

#include <cstdint>
#include <map>

class QSocketNotifier;
class QTimer;

struct DeviceRoots
{
    QString sysRoot = "/sys"; // holds class/tty
    QString devDir = "/dev"; // a port name is opened as devDir + "/" + name
};
void setDeviceRoots(const DeviceRoots& roots);
DeviceRoots deviceRoots();
// The device a port name opens: a name with a "/" is a path of its own, else a node of the devices folder.
QString serialDevicePath(const QString& portName);

// One serial port as the enumeration gives it. The USB fields stay empty (ids 0) for other ports.
struct SerialPortEntry
{
    QString portName; // the tty name, "ttyACM0"
    QString description; // the USB product text
    QString manufacturer;
    QString serialNumber;
    uint16_t vendorId = 0, productId = 0;
    QString location; // the USB device's sysfs name; empty for a port not on USB
    bool isUsb() const { return !location.isEmpty(); }
};
// The serial ports under the roots, ordered by name. A tree without a readable tty class gives an empty list
// and *ok false. Bounded by the tree: each property file read is capped, each walk up stops at the root.
QVector<SerialPortEntry> listSerialPorts(bool* ok = nullptr);
// Whether another process holds the port's lock file (the one serial ports take when opened).
bool serialPortBusy(const QString& portName);

struct MComEntry
{
    QString portName;
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    QString location;
};

// The host's USB table: the ports of recognised devices, keyed by port name in plain code-unit order.
class MCom
{
public:
    void CreateDeviceList(); // rebuilds the table; a tree that cannot be read keeps the previous one
    void DeviceChangeNotification();
    // False for an empty name, an id pair that isOrvex refuses, or a name already entered (the first wins).
    bool AddDevice(const QString& portName, uint16_t vendorId, uint16_t productId, const QString& location);
    QSet<QString> getPortList(uint16_t vendorId, uint16_t productId) const;
    // The location of the first key (ascending) that portName ends with, case-sensitive, so a device path finds
    // the entry of its bare name; empty when none.
    QString getHWLocationOfPort(const QString& portName) const;
    // 04D8:000A, a printer's serial interface, and 03EB:6124, the boot loader of its controller.
    static bool isOrvex(uint16_t vendorId, uint16_t productId);

    std::map<QString, MComEntry> mComTable;
};

// The one table of the program, made on first use. GUI thread only.
void fwUSBDeviceEvent();
QSet<QString> fwGetPorts(uint16_t vendorId, uint16_t productId);
QString fwGetPortLocation(const QString& portName);

// Tells when serial ports or USB devices come or go: the kernel's uevent netlink socket, watched on the
// thread that made the watch; where that socket cannot be had (or kernelEvents is false), a 1 s poll of the
// tty list. A burst of events gives one changed() per wake-up.
class UsbDeviceWatch : public QObject
{
    Q_OBJECT
public:
    explicit UsbDeviceWatch(QObject* parent = nullptr, bool kernelEvents = true);
    // Reads uevent messages from a datagram socket that is already open (and now owned by the watch).
    UsbDeviceWatch(int eventSocket, QObject* parent);
    ~UsbDeviceWatch() override;
    bool usesKernelEvents() const { return mSocket >= 0; }

Q_SIGNALS:
    void changed();

private:
    void watchSocket();
    void readKernelEvents();
    void poll();

    int mSocket = -1;
    QSocketNotifier* mNotifier = nullptr;
    QTimer* mPollTimer = nullptr;
    QString mLastTtys;
};

// Whether one kernel uevent (ACTION@devpath, then zero-separated KEY=VALUE fields) adds or removes a tty or
// a USB device.
bool isSerialDeviceEvent(const QByteArray& message);
