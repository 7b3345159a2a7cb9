// The USB table and the serial-port enumeration on a small device tree, and the device-event watch on its
// two roads (the kernel's uevent socket, the tty-list poll).
#include "host/comm/usbdevices.h"
#include "tests/host/comm/testprinter.h"
#include "tests/host/comm/usbtree.h"
#include "tests/testutil.h"

#include <QTimer>

#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// A literal with its inner zero bytes.
template <size_t N> QByteArray raw(const char (&text)[N]) { return QByteArray(text, int(N - 1)); }

QSet<QString> set(std::initializer_list<const char*> names)
{
    QSet<QString> s;
    for (const char* n : names)
        s << n;
    return s;
}

// A printer at 1-1, one in its boot loader at 1-2.3, a USB serial adapter of another maker at 1-4 and a
// board's own UART. The node targets do not matter for the table.
class Registry : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tree.plug("1-1", 0x04D8, 0x000A, "ttyACM0", "/dev/null");
        tree.plug("1-2.3", 0x03EB, 0x6124, "ttyACM1", "/dev/null");
        tree.plug("1-4", 0x0403, 0x6001, "ttyUSB0", "/dev/null", {"FT232R USB UART", "FTDI", "A50285BI"});
        tree.plugPlain("ttyS0", "/dev/null");
        fwUSBDeviceEvent();
    }
    UsbTree tree;
};

struct IdCase
{
    const char* name;
    uint16_t vendor, product;
    QSet<QString> ports;
};

class RegistryIds : public Registry, public ::testing::WithParamInterface<IdCase>
{
};

TEST_P(RegistryIds, EachPairGivesOnlyItsOwnPorts)
{
    EXPECT_EQ(fwGetPorts(GetParam().vendor, GetParam().product), GetParam().ports);
}

INSTANTIATE_TEST_SUITE_P(Pairs, RegistryIds,
    ::testing::Values(
        // The printer's own serial interface.
        IdCase {"printer", 0x04D8, 0x000A, set({"ttyACM0"})},
        // The boot loader of a printer being updated.
        IdCase {"bootloader", 0x03EB, 0x6124, set({"ttyACM1"})},
        // Another maker's adapter is listed as a port but never enters the table.
        IdCase {"other_maker", 0x0403, 0x6001, {}},
        // The two recognised pairs crossed are no device of the line.
        IdCase {"crossed_pair", 0x04D8, 0x6124, {}}),
    [](const auto& info) { return std::string(info.param.name); });

struct LocationCase
{
    const char* name;
    QString port; // "@" stands for the devices folder
    QString location;
};

class RegistryLocations : public Registry, public ::testing::WithParamInterface<LocationCase>
{
};

TEST_P(RegistryLocations, FoundByNameOrDevicePath)
{
    QString port = GetParam().port;
    port.replace("@", tree.roots.devDir);
    EXPECT_EQ(fwGetPortLocation(port), GetParam().location);
}

INSTANTIATE_TEST_SUITE_P(Ports, RegistryLocations,
    ::testing::Values(
        // The bare tty name.
        LocationCase {"bare_name", "ttyACM0", "1-1"},
        // The full device path ends with the bare name.
        LocationCase {"device_path", "@/ttyACM0", "1-1"},
        // A hub's port chain is the location as written.
        LocationCase {"behind_a_hub", "ttyACM1", "1-2.3"},
        // Letter case counts.
        LocationCase {"other_case", "TTYACM0", ""},
        // Ports outside the table have no location.
        LocationCase {"other_maker", "ttyUSB0", ""}, LocationCase {"empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Registry, ReEnumerationAsBootLoaderKeepsTheLocation)
{
    tree.unplug("1-1", "ttyACM0");
    tree.plug("1-1", 0x03EB, 0x6124, "ttyACM2", "/dev/null");
    fwUSBDeviceEvent();
    EXPECT_TRUE(fwGetPorts(0x04D8, 0x000A).isEmpty());
    EXPECT_EQ(fwGetPorts(0x03EB, 0x6124), set({"ttyACM1", "ttyACM2"}));
    EXPECT_EQ(fwGetPortLocation("ttyACM2"), "1-1");
    EXPECT_EQ(fwGetPortLocation("ttyACM0"), "");
}

TEST_F(Registry, AnUnreadableTreeKeepsThePreviousTable)
{
    const QString classDir = tree.roots.sysRoot + "/class/tty";
    ASSERT_TRUE(QDir().rename(classDir, classDir + ".gone"));
    fwUSBDeviceEvent();
    EXPECT_EQ(fwGetPorts(0x04D8, 0x000A), set({"ttyACM0"}));
    // A file where the class folder should be.
    QFile f(classDir);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    fwUSBDeviceEvent();
    EXPECT_EQ(fwGetPortLocation("ttyACM1"), "1-2.3");
    // The tree back, with the printer gone: the table follows again.
    QFile::remove(classDir);
    ASSERT_TRUE(QDir().rename(classDir + ".gone", classDir));
    tree.unplug("1-1", "ttyACM0");
    fwUSBDeviceEvent();
    EXPECT_TRUE(fwGetPorts(0x04D8, 0x000A).isEmpty());
}

TEST_F(Registry, EnumerationListsRealPortsWithTheirTexts)
{
    bool ok = false;
    const QVector<SerialPortEntry> ports = listSerialPorts(&ok);
    ASSERT_TRUE(ok);
    QStringList names;
    for (const SerialPortEntry& p : ports)
        names << p.portName;
    EXPECT_EQ(names, QStringList({"ttyACM0", "ttyACM1", "ttyS0", "ttyUSB0"}));
    const SerialPortEntry& adapter = ports[3];
    EXPECT_EQ(adapter.description, "FT232R USB UART");
    EXPECT_EQ(adapter.manufacturer, "FTDI");
    EXPECT_EQ(adapter.serialNumber, "A50285BI");
    EXPECT_EQ(adapter.location, "1-4");
    EXPECT_FALSE(ports[2].isUsb());
    EXPECT_EQ(serialDevicePath("ttyACM0"), tree.roots.devDir + "/ttyACM0");
    EXPECT_EQ(serialDevicePath("/dev/pts/3"), "/dev/pts/3");
}

TEST(RegistryTable, FirstDeviceOfANameWinsAndOnlyTheLinesPairsEnter)
{
    MCom com;
    EXPECT_TRUE(com.AddDevice("ttyACM0", 0x04D8, 0x000A, "1-1"));
    EXPECT_FALSE(com.AddDevice("ttyACM0", 0x03EB, 0x6124, "2-1"));
    EXPECT_FALSE(com.AddDevice("", 0x04D8, 0x000A, "1-2"));
    EXPECT_FALSE(com.AddDevice("ttyUSB0", 0x0403, 0x6001, "1-3"));
    ASSERT_EQ(com.mComTable.size(), 1u);
    EXPECT_EQ(com.mComTable.at("ttyACM0").location, "1-1");
    EXPECT_EQ(com.getPortList(0x04D8, 0x000A), set({"ttyACM0"}));
}

// Trees that are broken or hostile: no entry of them is taken for a recognised device, and the walk ends.
TEST(RegistryBadTree, BrokenEntriesAreNoDevicesAndTheWalkEnds)
{
    UsbTree tree;
    // Ids that are no hexadecimal numbers, or too large for 16 bits, and an endless id file.
    tree.plug("1-1", 0x04D8, 0x000A, "ttyACM0", "/dev/null");
    QFile(tree.roots.sysRoot + "/devices/usb1/1-1/idVendor").remove();
    QFile::link("/dev/zero", tree.roots.sysRoot + "/devices/usb1/1-1/idVendor");
    tree.plug("1-2", 0x04D8, 0x000A, "ttyACM1", "/dev/null");
    QFile v(tree.roots.sysRoot + "/devices/usb1/1-2/idProduct");
    ASSERT_TRUE(v.open(QIODevice::WriteOnly));
    v.write("1000a\n");
    v.close();
    // A class entry that loops onto itself and one that leads out of the tree.
    QFile::link(tree.roots.sysRoot + "/class/tty/ttyLoop", tree.roots.sysRoot + "/class/tty/ttyLoop");
    QFile::link("/proc/self", tree.roots.sysRoot + "/class/tty/ttyOut");
    fwUSBDeviceEvent();
    EXPECT_TRUE(fwGetPorts(0x04D8, 0x000A).isEmpty());
    bool ok = false;
    for (const SerialPortEntry& p : listSerialPorts(&ok))
        EXPECT_FALSE(p.isUsb()) << p.portName.toStdString();
    EXPECT_TRUE(ok);
}

struct EventCase
{
    const char* name;
    QByteArray message;
    bool relevant;
};

class DeviceEvents : public ::testing::TestWithParam<EventCase>
{
};

TEST_P(DeviceEvents, OnlyArrivalsAndRemovalsOfTtysAndUsbDevicesCount)
{
    EXPECT_EQ(isSerialDeviceEvent(GetParam().message), GetParam().relevant);
}

INSTANTIATE_TEST_SUITE_P(Messages, DeviceEvents,
    ::testing::Values(
        // A tty appears.
        EventCase {"tty_added", raw("add@/devices/usb1/1-1/1-1:1.0/tty/ttyACM0\0ACTION=add\0SUBSYSTEM=tty\0"), true},
        // A USB device leaves.
        EventCase {"usb_removed", raw("remove@/devices/usb1/1-1\0ACTION=remove\0SUBSYSTEM=usb\0"), true},
        // Attribute changes do not add or remove ports.
        EventCase {"tty_changed", raw("change@/devices/x/tty/ttyS0\0SUBSYSTEM=tty\0"), false},
        // Other subsystems.
        EventCase {"block_added", raw("add@/devices/x/block/sda\0SUBSYSTEM=block\0"), false},
        // udev's own re-broadcasts carry a header instead of ACTION@path.
        EventCase {"udev_header", raw("libudev\0\xfe\xed\xca\xfe"), false},
        // Nothing and nonsense.
        EventCase {"empty", QByteArray(), false}, EventCase {"no_separator", QByteArray("SUBSYSTEM=tty"), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DeviceWatch, PollNoticesATtyThatComesAndOneThatGoes)
{
    UsbTree tree;
    UsbDeviceWatch watch(nullptr, false);
    ASSERT_FALSE(watch.usesKernelEvents());
    int changes = 0;
    QObject::connect(&watch, &UsbDeviceWatch::changed, [&] { ++changes; });
    tree.plug("1-1", 0x04D8, 0x000A, "ttyACM0", "/dev/null");
    EXPECT_TRUE(waitFor([&] { return changes == 1; }, 3000));
    tree.unplug("1-1", "ttyACM0");
    EXPECT_TRUE(waitFor([&] { return changes == 2; }, 3000));
}

// The socket road: messages as the kernel sends them, through a socket pair instead of the kernel's group,
// which this test must not speak on. Only relevant ones wake the list, a burst once.
TEST(DeviceWatch, SocketMessagesThatAddOrRemovePortsSignal)
{
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0, pair), 0);
    UsbDeviceWatch watch(pair[0], nullptr);
    ASSERT_TRUE(watch.usesKernelEvents());
    int changes = 0;
    QObject::connect(&watch, &UsbDeviceWatch::changed, [&] { ++changes; });
    auto send = [&](const QByteArray& m) { return ::send(pair[1], m.constData(), size_t(m.size()), 0) == m.size(); };

    ASSERT_TRUE(send(raw("change@/devices/x/tty/ttyS0\0SUBSYSTEM=tty\0")));
    waitFor([] { return false; }, 100); // events for a while
    EXPECT_EQ(changes, 0);
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(send(raw("add@/devices/usb1/1-1/1-1:1.0/tty/ttyACM0\0ACTION=add\0SUBSYSTEM=tty\0")));
    EXPECT_TRUE(waitFor([&] { return changes >= 1; }, 3000));
    waitFor([] { return false; }, 100); // events for a while
    EXPECT_EQ(changes, 1);
    ::close(pair[1]);
}

// The kernel's own socket opens here, or the watch falls back to polling; either way it is watched.
TEST(DeviceWatch, DefaultWatchHasARoad)
{
    UsbDeviceWatch watch;
    EXPECT_TRUE(watch.usesKernelEvents() || watch.findChild<QTimer*>() != nullptr);
}

} // namespace
