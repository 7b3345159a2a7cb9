// The WiFi module setup of a USB printer against the pty printer emulator: the module's status answers,
// the network chooser driven with QTest (order, bars, lock, password window), the join line on the wire and
// masked everywhere else, and the network-name pop-up.
#include "common/guihelpers.h"
#include "host/app/FrmSelectNetwork.h"
#include "host/app/FrmTerminal.h"
#include "tests/host/app/modal.h"
#include "tests/host/app/screens.h"
#include "tests/host/app/usbprinterfixture.h"
#include "ui_FrmPassword.h"
#include "ui_FrmSelectNetwork.h"
#include "ui_FrmSetSSID.h"
#include "ui_FrmTerminal.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QMutex>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

// The weaker network comes first here, so a chooser that kept the order of the answer would fail
// the row checks. Each record is a lock flag, a signal level and a quoted name, and the comma
// inside "Locked, home" breaks a reader that splits the line at every comma.
const QByteArray kList = "WN:0,-80,\"Open net\",1,-40,\"Locked, home\"";
const char kPassword[] = "s3cret pw";

// Every debug-log message of any thread while it lives.
class LogCapture
{
public:
    // The message handler belongs to the whole process, so the one found here is put back by the
    // destructor. Until then messages are only collected and not passed on to it.
    LogCapture() { previous = qInstallMessageHandler(&LogCapture::handle); }
    ~LogCapture() { qInstallMessageHandler(previous); }
    // The text is static and nothing clears it, so it would also hold what an earlier capture in
    // the same process collected. The copy is made while the lock is still held.
    static QString text()
    {
        QMutexLocker lock(&mutex());
        return all();
    }

private:
    // Qt takes a plain function as handler, without an object, so the lock and the text must be
    // reachable without an instance. As function statics they are built on first use.
    static QMutex& mutex()
    {
        static QMutex m;
        return m;
    }
    static QString& all()
    {
        static QString s;
        return s;
    }
    static void handle(QtMsgType, const QMessageLogContext&, const QString& message)
    {
        // Messages may arrive from several threads at once. The mutex is not recursive, so code
        // that logs while holding it would block itself.
        QMutexLocker lock(&mutex());
        all() += message + "\n";
    }
    QtMessageHandler previous = nullptr;
};

class WifiSetup : public UsbPrinter
{
protected:
    void SetUp() override
    {
        UsbPrinter::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no case works on a printer
        // that is offline.
        ASSERT_TRUE(goOnline());
        // The module is ready at once and has two networks.
        emu.setResponder([](const QByteArray& line) -> QByteArray {
            if (line == "M7002")
                return "WS:8\nok\n";
            if (line == "M7003")
                return kList + "\nok\n";
            return "ok\n";
        });
    }
    // Status steps until the chooser has come and gone.
    bool runChooser(bool& seen)
    {
        // The dialog pointer alone would not do: it is also empty when no chooser was ever shown.
        // The modal handler of the test sets the flag, and both together mean shown and closed.
        // The button must be pressed before this call.
        return waitFor([&] {
            printer->update();
            return seen && !view->mNetworkDialog;
        });
    }
    // The start is the number of lines sent before the action, which leaves out whatever going
    // online has sent.
    QList<QByteArray> linesSince(int start) { return sentLines().mid(start); }
};

// Column 0 holds the bars, 1 the lock and 2 the name. A row or column outside the model gives an
// empty string.
QString cell(FrmSelectNetwork* chooser, int row, int column)
{
    return chooser->mModel->index(row, column).data().toString();
}

// Pixels of the lock image (its bright yellow) inside a cell of the grabbed view.
int lockPixels(const QImage& view, const QRect& cell)
{
    int n = 0;
    // The bottom and right of a QRect are still inside it, hence the inclusive bounds. The cell is
    // used directly as image coordinates, so the image must be of the same viewport, at one pixel
    // per unit.
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x) {
            const QColor c = view.pixelColor(x, y);
            // The low blue limit is what separates yellow from white, which is just as high in red
            // and green.
            n += c.red() > 200 && c.green() > 200 && c.blue() < 80 ? 1 : 0;
        }
    return n;
}

TEST_F(WifiSetup, ChooserListsStrongestFirstAndJoinsWithAMaskedPassword)
{
    LogCapture log;
    view->showTerminal();
    const int start = sentLines().size();
    bool seen = false;
    whenNextModalShows(&frame, [&](QWidget* modal) {
        auto* chooser = qobject_cast<FrmSelectNetwork*>(modal);
        // A fatal check inside the handler leaves only the handler. The flag then stays false, so
        // runChooser cannot succeed and the test fails as well.
        ASSERT_NE(chooser, nullptr);
        seen = true;
        EXPECT_EQ(chooser->windowTitle(), "Available WiFi networks");
        ASSERT_EQ(chooser->mModel->rowCount(), 2);
        EXPECT_EQ(cell(chooser, 0, 2), "Locked, home") << "the strongest first, its comma kept";
        // By the formula given below, -40 yields 2 x (-40 + 100) = 120, which shows as three bars.
        EXPECT_EQ(cell(chooser, 0, 0), "3");
        EXPECT_EQ(cell(chooser, 0, 1), "1");
        EXPECT_EQ(cell(chooser, 1, 2), "Open net");
        EXPECT_EQ(cell(chooser, 1, 0), "0") << "2 x (-80 + 100) = 40 is not above 40";
        EXPECT_EQ(cell(chooser, 1, 1), "0");
        QTreeView* view = chooser->ui->treeView;
        // visualRect answers in viewport coordinates, so the viewport is grabbed and not the whole
        // chooser.
        const QImage shot = view->viewport()->grab().toImage();
        saveScreen(*chooser, "list");
        EXPECT_GT(lockPixels(shot, view->visualRect(chooser->mModel->index(0, 1))), 10) << "a closed lock";
        EXPECT_EQ(lockPixels(shot, view->visualRect(chooser->mModel->index(1, 1))), 0) << "no mark when open";

        // No row chosen (the view picks one when it takes the focus): Join does nothing.
        view->setCurrentIndex(QModelIndex());
        QTest::mouseClick(chooser->ui->bJoin, Qt::LeftButton);
        EXPECT_TRUE(chooser->isVisible());

        view->setCurrentIndex(chooser->mModel->index(0, 2));
        // Cancel in the password window keeps the list open with no name taken.
        onNextModal([&](QWidget* w) {
            auto* password = qobject_cast<FrmPassword*>(w);
            ASSERT_NE(password, nullptr);
            EXPECT_EQ(password->windowTitle(), "Enter password for Locked, home");
            EXPECT_EQ(password->ui->lePassword->echoMode(), QLineEdit::Password);
            QTest::mouseClick(password->ui->bCancel, Qt::LeftButton);
        });
        // The handler is registered before the click because the checks right after it rely on the
        // password window having come and gone.
        QTest::mouseClick(chooser->ui->bJoin, Qt::LeftButton);
        EXPECT_TRUE(chooser->isVisible());
        // A null string means no name was taken; an empty but non-null one would fail here.
        EXPECT_TRUE(chooser->mSSID.isNull());

        onNextModal([&](QWidget* w) {
            auto* password = qobject_cast<FrmPassword*>(w);
            ASSERT_NE(password, nullptr);
            QTest::keyClicks(password->ui->lePassword, kPassword);
            saveScreen(*password, "password");
            QTest::mouseClick(password->ui->bJoin, Qt::LeftButton);
        });
        QTest::mouseClick(chooser->ui->bJoin, Qt::LeftButton);
        EXPECT_FALSE(chooser->isVisible()) << "Join in the password window closes both";
    });
    QTest::mouseClick(ui.bSelectWifi, Qt::LeftButton);
    ASSERT_TRUE(runChooser(seen));

    // Name and password share one pair of quotes with a comma between them, and the comma within
    // the name is sent as it is.
    const QByteArray wire = QByteArray("M7001 \"Locked, home,") + kPassword + "\"";
    EXPECT_EQ(linesSince(start), (QList<QByteArray> {"M7002", "M7003", wire})) << "the wire gets the password";
    printer->update();
    auto* terminal = qobject_cast<FrmTerminal*>(view->mTerminal.data());
    ASSERT_NE(terminal, nullptr);
    const QString shown = terminal->ui->mLog->toPlainText();
    // The mask has eight stars while the password has nine characters, so the length is not shown
    // either.
    EXPECT_TRUE(shown.contains("M7001 \"Locked, home,********\"")) << shown.toStdString();
    EXPECT_FALSE(shown.contains(kPassword));
    EXPECT_FALSE(LogCapture::text().contains(kPassword));
    view->hideTerminal();
}

// The list comes within the printer's status step: the step leaves the chooser open and returns, and goes on
// while the chooser is up; the answer comes later.
TEST_F(WifiSetup, TheChooserIsLeftOpenByTheStatusStep)
{
    QTest::mouseClick(ui.bSelectWifi, Qt::LeftButton);
    // A QPointer turns null when the dialog is deleted, so the timer and the last check can test
    // it at any time.
    QPointer<FrmSelectNetwork> chooser = view->mNetworkDialog;
    ASSERT_TRUE(chooser);
    // A chooser run inside the step would hold it: it is closed after a while, so that the case ends.
    QTimer rescue;
    rescue.setSingleShot(true);
    QObject::connect(&rescue, &QTimer::timeout, [&] {
        if (chooser && chooser->isVisible())
            chooser->reject();
    });
    rescue.start(3000);
    ASSERT_TRUE(waitFor([&] {
        printer->update();
        return chooser && chooser->isVisible();
    })) << "the step returned with the chooser open";
    // A late timeout would close the chooser that the next checks need open.
    rescue.stop();
    for (int i = 0; i < 3; ++i)
        printer->update();
    EXPECT_TRUE(chooser->isVisible());
    chooser->reject();
    EXPECT_FALSE(view->mNetworkDialog);
    // Closing empties the view's pointer at once, but the object goes by a deferred delete, which
    // is delivered here explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(chooser);
}

TEST_F(WifiSetup, StatusAnswersAskUntilTheListIsReady)
{
    // Without the automatic answers, the M7002 and M7003 sent here bring back no further status or
    // list to disturb the count.
    emu.setResponder({});
    const int start = sentLines().size();
    // Traced in order: 3 and 5 each ask for the status again with M7002, 8 asks for the list with
    // M7003, and 9 adds no line.
    emu.send("WS:3\nWS:5\nWS:8\nWS:9\n");
    ASSERT_TRUE(waitFor([&] {
        printer->update();
        return emu.lineTexts().size() >= start + 3;
    }));
    EXPECT_EQ(linesSince(start), (QList<QByteArray> {"M7002", "M7002", "M7003"})) << "9 asks nothing";
    // No chooser waits: the list is ignored.
    emu.send(kList + "\n");
    // There is no event to wait for when nothing should happen, so five rounds of 15 ms give the
    // list time to arrive and be handled.
    for (int i = 0; i < 5; ++i) {
        printer->update();
        QTest::qWait(15);
    }
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(WifiSetup, PressingTwiceAsksTwiceAndKeepsOneChooser)
{
    emu.setResponder({});
    const int start = sentLines().size();
    QTest::mouseClick(ui.bSelectWifi, Qt::LeftButton);
    QPointer<FrmSelectNetwork> first = view->mNetworkDialog;
    QTest::mouseClick(ui.bSelectWifi, Qt::LeftButton);
    // No status step runs in this case, so the chooser is made by the press itself and the second
    // press finds it still there.
    EXPECT_EQ(view->mNetworkDialog, first);
    EXPECT_FALSE(first->isVisible()) << "hidden until the list comes";
    EXPECT_EQ(linesSince(start), (QList<QByteArray> {"M7002", "M7002"}));
}

TEST_F(WifiSetup, ASecondListWhileTheChooserRunsIsIgnored)
{
    bool seen = false;
    whenNextModalShows(&frame, [&](QWidget* modal) {
        auto* chooser = qobject_cast<FrmSelectNetwork*>(modal);
        ASSERT_NE(chooser, nullptr);
        seen = true;
        // The second list has a single network, so a row count of 1 or 3 would show that it
        // replaced or extended the first.
        emu.send("WN:1,-30,\"Third\"\n");
        for (int i = 0; i < 5; ++i) {
            printer->update();
            QTest::qWait(15);
        }
        EXPECT_EQ(QApplication::activeModalWidget(), chooser);
        EXPECT_EQ(chooser->mModel->rowCount(), 2);
        QTest::mouseClick(chooser->ui->bCancel, Qt::LeftButton);
    });
    const int start = sentLines().size();
    QTest::mouseClick(ui.bSelectWifi, Qt::LeftButton);
    ASSERT_TRUE(runChooser(seen));
    EXPECT_EQ(linesSince(start), (QList<QByteArray> {"M7002", "M7003"})) << "Cancel sends nothing";
}

TEST_F(WifiSetup, APasswordWithALineBreakIsRefusedAndNothingIsSent)
{
    QStringList boxes;
    setMessageBoxRunner([&](QMessageBox& box) -> QAbstractButton* {
        boxes << box.text();
        return nullptr;
    });
    bool seen = false;
    whenNextModalShows(&frame, [&](QWidget* modal) {
        auto* chooser = qobject_cast<FrmSelectNetwork*>(modal);
        ASSERT_NE(chooser, nullptr);
        seen = true;
        // Row 1 is the open network: the password window comes up for it too.
        chooser->ui->treeView->setCurrentIndex(chooser->mModel->index(1, 2));
        onNextModal([&](QWidget* w) {
            auto* password = qobject_cast<FrmPassword*>(w);
            ASSERT_NE(password, nullptr);
            // Pasted text can carry a line end that typing cannot: it would end the line early.
            password->ui->lePassword->setText("abc\nM502");
            QTest::mouseClick(password->ui->bJoin, Qt::LeftButton);
        });
        QTest::mouseClick(chooser->ui->bJoin, Qt::LeftButton);
    });
    const int start = sentLines().size();
    QTest::mouseClick(ui.bSelectWifi, Qt::LeftButton);
    ASSERT_TRUE(runChooser(seen));
    EXPECT_EQ(boxes, QStringList {"The network name and the password cannot contain a line break. Nothing was sent."});
    // The chooser has closed by now, yet no M7001 follows the two questions.
    EXPECT_EQ(linesSince(start), (QList<QByteArray> {"M7002", "M7003"}));
}

TEST_F(WifiSetup, NamePopupSendsTheNameAndKeepsIt)
{
    const int start = sentLines().size();
    onNextModal([&](QWidget* w) {
        auto* popup = qobject_cast<FrmSetSSID*>(w);
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(popup->windowFlags() & Qt::Popup);
        QTest::keyClicks(popup->ui->leSSID, "Workshop 2");
        saveScreen(*popup, "typed");
        QTest::mouseClick(popup->ui->pushButton, Qt::LeftButton);
    });
    QTest::mouseClick(ui.bSetSSID, Qt::LeftButton);
    // No status step comes between the click and this check, so the line must be out when the
    // click returns.
    EXPECT_EQ(linesSince(start), (QList<QByteArray> {"M7008 \"Workshop 2\""}));

    // Opened again it shows the last name; closed without Set, nothing is sent.
    onNextModal([&](QWidget* w) {
        auto* popup = qobject_cast<FrmSetSSID*>(w);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->ui->leSSID->text(), "Workshop 2");
        EXPECT_EQ(popup->ssid(), "Workshop 2");
        popup->reject();
    });
    QTest::mouseClick(ui.bSetSSID, Qt::LeftButton);
    EXPECT_EQ(linesSince(start).size(), 1);
}

TEST(WifiJoinLine, PasswordMaskedOnlyWhenAsked)
{
    // The wire form is the default and masking has to be asked for. The mask is of fixed length:
    // two characters become eight stars.
    EXPECT_EQ(wifiJoinLine("Net", "pw"), "M7001 \"Net,pw\"");
    EXPECT_EQ(wifiJoinLine("Net", "pw", true), "M7001 \"Net,********\"");
    // An empty password ends the quoted text with the comma, masked or not.
    EXPECT_EQ(wifiJoinLine("Net", ""), "M7001 \"Net,\"");
    EXPECT_EQ(wifiJoinLine("Net", "", true), "M7001 \"Net,\"");
}

} // namespace
