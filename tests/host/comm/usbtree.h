#pragma once
// A small device tree in a temporary folder, installed as the device roots while it lives: USB devices with
// their ids, texts and location, whose ttys' device nodes point at real terminals (a pty emulator's path),
// and ports not on USB. Plugging and unplugging change the tree as the kernel would.

#include "host/comm/usbdevices.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

// The texts a USB device reports.
struct UsbTexts
{
    QString product = "Orvex printer";
    QString manufacturer = "Helmarin";
    QString serial = "0001";
};

class UsbTree
{
public:
    UsbTree()
    {
        roots.sysRoot = dir.path() + "/sys";
        roots.devDir = dir.path() + "/dev";
        QDir().mkpath(roots.sysRoot + "/class/tty");
        QDir().mkpath(roots.sysRoot + "/devices");
        QDir().mkpath(roots.devDir);
        setDeviceRoots(roots);
    }
    ~UsbTree() { setDeviceRoots({}); }
    UsbTree(const UsbTree&) = delete;
    UsbTree& operator=(const UsbTree&) = delete;

    // A USB device at a location ("1-2.3") with one tty; its node opens the target device.
    void plug(const QString& location, uint16_t vendor, uint16_t product, const QString& tty, const QString& target,
        const UsbTexts& texts = UsbTexts())
    {
        const QString device = roots.sysRoot + "/devices/usb1/" + location;
        write(device + "/idVendor", QString::asprintf("%04x\n", vendor));
        write(device + "/idProduct", QString::asprintf("%04x\n", product));
        write(device + "/product", texts.product + "\n");
        write(device + "/manufacturer", texts.manufacturer + "\n");
        write(device + "/serial", texts.serial + "\n");
        addTty(device + "/" + location + ":1.0", tty, target);
    }
    // A serial port on no USB device (a board's own UART).
    void plugPlain(const QString& tty, const QString& target)
    {
        addTty(roots.sysRoot + "/devices/platform/uart/" + tty + "-host", tty, target);
    }
    // The device at a location goes, with its ttys.
    void unplug(const QString& location, const QString& tty)
    {
        QFile::remove(roots.sysRoot + "/class/tty/" + tty);
        QFile::remove(roots.devDir + "/" + tty);
        QDir(roots.sysRoot + "/devices/usb1/" + location).removeRecursively();
    }

    QTemporaryDir dir;
    DeviceRoots roots;

private:
    static void write(const QString& path, const QString& text)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(text.toUtf8());
    }
    void addTty(const QString& parent, const QString& tty, const QString& target)
    {
        const QString node = parent + "/tty/" + tty;
        QDir().mkpath(node);
        QFile::link(parent, node + "/device");
        QFile::link(node, roots.sysRoot + "/class/tty/" + tty);
        if (!target.isEmpty())
            QFile::link(target, roots.devDir + "/" + tty);
    }
};
