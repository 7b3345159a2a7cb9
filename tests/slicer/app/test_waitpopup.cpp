// The wait box shown before a blocking file operation: what the screen shows of it at the moment the caller
// starts to block, read back from the X server. Without a window manager, and under one (which frames and
// places the box first).

#include "slicer/app/FileOps.h"
#include "tests/windowfit.h"

#include <QDialog>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QScreen>

#include <gtest/gtest.h>

namespace {

void expectPaintedBeforeTheCallerBlocks(const char* screenName)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "needs a window system to read the screen back from";
    QDialog* popup = nullptr;
    showWaitPopup(popup, "Loading object file...", nullptr);
    // No event is processed from here on, as under a caller that now blocks. The window's own area as the
    // server shows it: a window manager may have placed it elsewhere than the program has heard yet.
    const QImage shot = popup->screen()->grabWindow(popup->winId()).toImage();
    QDir().mkpath(TEST_SCREENS_DIR);
    shot.save(QString(TEST_SCREENS_DIR) + "/" + screenName + ".png");

    const QRgb ground = popup->palette().color(QPalette::Window).rgb();
    int onGround = 0;
    int other = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            (shot.pixel(x, y) == ground ? onGround : other) += 1;
    const int total = shot.width() * shot.height();
    ASSERT_GT(total, 0);
    EXPECT_GT(onGround, total * 3 / 5) << "the box's ground is not on the screen";
    EXPECT_GT(other, 20) << "the box's text is not on the screen";
    delete popup;
}

TEST(WaitPopup, IsPaintedBeforeTheCallerBlocks) { expectPaintedBeforeTheCallerBlocks("wait_popup"); }

TEST(ChildRole, DISABLED_ManagedWaitPopup) { expectPaintedBeforeTheCallerBlocks("wait_popup_managed"); }

TEST(WaitPopup, IsPaintedBeforeTheCallerBlocksUnderAWindowManager)
{
    QString output;
    EXPECT_TRUE(windowfit::runOnScreen("ManagedWaitPopup", {1366, 768}, {windowfit::kWindowManager}, &output))
        << output.toStdString();
}

} // namespace
