// The host's printer list on its own, without a main window: the port queries, finding printers by port and
// by USB location, which printers can take a print, the bookkeeping of a closed printer, and the add-printer
// dialog over a list alone.
#include "host/app/FrmAddPrinter.h"
#include "host/app/cprinters.h"
#include "host/comm/cusbprinter.h"
#include "host/comm/cwifiprinter.h"
#include "tests/host/app/screens.h"
#include "tests/host/comm/usbtree.h"
#include "tests/testutil.h"
#include "ui_FrmAddPrinter.h"

#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr short kOrvexVid = 0x04D8, kOrvexPid = 0x000A, kBootVid = 0x03EB, kBootPid = 0x6124;

QStringList column0(QTreeWidget* tree)
{
    QStringList texts;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        texts << tree->topLevelItem(i)->text(0);
    return texts;
}

struct PortKindCase
{
    const char* name;
    const char* port;
    int type; // PrinterTypeOf
};

class ModelPortKinds : public ::testing::TestWithParam<PortKindCase>
{
};

TEST_P(ModelPortKinds, PortsAreKnownByTheirEnding)
{
    cPrinters list;
    list.mOrvexPorts = {"ttyACM0"};
    list.mUpdatePorts = {"ttyACM2"};
    const PortKindCase& c = GetParam();
    EXPECT_EQ(list.PrinterTypeOf(c.port), c.type);
    EXPECT_EQ(list.isOrvex(c.port), c.type == 1);
    EXPECT_EQ(list.isTarnUpdate(c.port), c.type == 2);
    EXPECT_EQ(list.isTarn(c.port), c.type != 0);
}

INSTANTIATE_TEST_SUITE_P(Table, ModelPortKinds,
    ::testing::Values(
        // A present printer's serial interface.
        PortKindCase {"printer", "ttyACM0", 1},
        // The same port under its device path: the ending counts.
        PortKindCase {"device_path", "/dev/ttyACM0", 1},
        // A present boot loader.
        PortKindCase {"boot_loader", "ttyACM2", 2},
        // Another maker's adapter.
        PortKindCase {"other", "ttyUSB0", 0},
        // Letter case is significant at the ending.
        PortKindCase {"other_case", "TTYACM0", 0},
        // A longer number is another port.
        PortKindCase {"longer_number", "ttyACM01", 0},
        // No name.
        PortKindCase {"empty", "", 0}),
    [](const ::testing::TestParamInfo<PortKindCase>& info) { return caseName(info.param.name); });

// Two USB printers (a printer and a boot loader) and a network printer, none connected. The USB printers' serial
// threads are stopped: a link thread takes a link set Online without an open port to Error on its next cycle,
// which would race the states the cases set.
class PrinterModel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (cUSBPrinter* p : {&usb, &boot}) {
            p->mComThread.mStop = true;
            p->mComThread.wait();
        }
        list << &usb << &boot << &wifi;
    }

    cUSBPrinter usb {1, "ttyACM0", kOrvexVid, kOrvexPid, "1-1"};
    cUSBPrinter boot {2, "ttyACM2", kBootVid, kBootPid, "1-3"};
    cWifiPrinter wifi {"192.168.1.20"};
    cPrinters list;
};

TEST_F(PrinterModel, FindsPrintersByPortIgnoringCaseAndByLocation)
{
    EXPECT_EQ(list.byPortName("TTYacm0"), &usb);
    EXPECT_EQ(list.byPortName("192.168.1.20"), &wifi);
    EXPECT_EQ(list.byPortName("ttyACM9"), nullptr);
    EXPECT_EQ(list.printerByLocation("1-3"), &boot);
    EXPECT_EQ(list.printerByLocation("1-9"), nullptr);
    // A printer with no location is never found by one.
    cUSBPrinter plain(0, "ttyS0", kBootVid, kBootPid, "");
    list << &plain;
    EXPECT_EQ(list.printerByLocation(""), nullptr);
}

struct AvailableCase
{
    const char* name;
    std::function<void(cPrinters&, cUSBPrinter&, cWifiPrinter&)> arrange;
    QStringList available;
};

class ModelAvailable : public PrinterModel, public ::testing::WithParamInterface<AvailableCase>
{
};

TEST_P(ModelAvailable, OnlyFreeOnlinePrintersTakeAPrint)
{
    usb.setComState(tComState::Online);
    boot.setComState(tComState::Online);
    wifi.setComState(tComState::Online);
    GetParam().arrange(list, usb, wifi);
    EXPECT_EQ(list.availablePrinterPortNames(), GetParam().available);
    EXPECT_EQ(list.availablePrinters().size(), GetParam().available.size());
}

const AvailableCase kAvailableCases[] = {
    // Both online and idle; the boot loader never takes a print.
    {"idle", [](cPrinters&, cUSBPrinter&, cWifiPrinter&) {}, {"ttyACM0", "192.168.1.20"}},
    // The USB printer is being updated.
    {"usb_updating", [](cPrinters&, cUSBPrinter& u, cWifiPrinter&) { u.mFWUpdateState = tFWUpdateState::SwitchOff; }, {"192.168.1.20"}},
    // The user closed the USB printer's port.
    {"usb_closed", [](cPrinters& l, cUSBPrinter&, cWifiPrinter&) { l.mClosedPorts << "ttyACM0"; }, {"192.168.1.20"}},
    // The USB printer's link is down.
    {"usb_offline", [](cPrinters&, cUSBPrinter& u, cWifiPrinter&) { u.setComState(tComState::Error); }, {"192.168.1.20"}},
    // The USB printer is in the middle of a program.
    {"usb_mid_print",
        [](cPrinters&, cUSBPrinter& u, cWifiPrinter&) {
            u.setProgram("G28\nG1 X10\n");
            u.mReadPos = u.mProgram.constData() + 4;
        },
        {"192.168.1.20"}},
    // The network printer's connection is down.
    {"wifi_offline", [](cPrinters&, cUSBPrinter&, cWifiPrinter& w) { w.setComState(tComState::Offline); }, {"ttyACM0"}},
    // The user closed the network printer.
    {"wifi_closed", [](cPrinters& l, cUSBPrinter&, cWifiPrinter&) { l.mClosedPorts << "192.168.1.20"; }, {"ttyACM0"}},
};

INSTANTIATE_TEST_SUITE_P(Table, ModelAvailable, ::testing::ValuesIn(kAvailableCases),
    [](const ::testing::TestParamInfo<AvailableCase>& info) { return caseName(info.param.name); });

TEST_F(PrinterModel, ForgettingAPrinterClosesItsPortOnce)
{
    list.mWifiOrvexs = {"192.168.1.20", "192.168.1.21"};
    list.forget(&wifi);
    EXPECT_FALSE(list.contains(&wifi));
    EXPECT_TRUE(wifi.mCloseRequested);
    EXPECT_EQ(list.mClosedPorts, QStringList {"192.168.1.20"});
    EXPECT_EQ(list.mWifiOrvexs, QSet<QString> {"192.168.1.21"});

    // A port closed before stays closed once, and its printer is not asked to close again.
    list.mClosedPorts << "ttyACM0";
    list.forget(&usb);
    EXPECT_FALSE(usb.mCloseRequested);
    EXPECT_EQ(list.mClosedPorts, QStringList({"192.168.1.20", "ttyACM0"}));
    EXPECT_EQ(list, (QList<cAbstractPrinter*> {&boot}));
}

// The dialog needs the list and the system's ports, nothing of the main window.
TEST_F(PrinterModel, AddPrinterDialogReadsTheListAlone)
{
    UsbTree tree;
    tree.plug("1-1", kOrvexVid, kOrvexPid, "ttyACM0", "");
    tree.plug("1-2", kOrvexVid, kOrvexPid, "ttyACM1", "");
    tree.plug("1-3", kBootVid, kBootPid, "ttyACM2", "");
    list.mOrvexPorts = {"ttyACM0", "ttyACM1"};
    list.mUpdatePorts = {"ttyACM2"};
    list.removeAll(&wifi);
    list.mClosedPorts << "192.168.1.20"
                      << "ttyACM5";

    FrmAddPrinter adding(list, nullptr, false);
    adding.show();
    EXPECT_EQ(column0(adding.ui->tree), QStringList {"ttyACM1"});
    EXPECT_EQ(adding.ui->tree->topLevelItem(0)->text(1), "Orvex");
    EXPECT_EQ(column0(adding.ui->treeWifi), QStringList {"192.168.1.20"});
    saveScreen(adding, "adding");

    usb.setComState(tComState::Online);
    FrmAddPrinter choosing(list, nullptr, true);
    choosing.show();
    EXPECT_EQ(column0(choosing.ui->tree), QStringList {"ttyACM0"});
    saveScreen(choosing, "choosing");
}

} // namespace
