// The main window's own resources: the welcome project a first start opens and the tall lock icons of the
// scale panel.

#include "ui_FrmMain.h"

#include "common/utils.h"
#include "slicer/model/Project.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

QByteArray resourceBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(WelcomeProject, ThreeObjectsSideBySideOnTheBed)
{
    Project project;
    project.loadFromFile(":/res/welcome.zvprj");
    ASSERT_EQ(project.objects.size(), 3);
    EXPECT_EQ(project.objects[0].name, "calibration-cube-hole");
    EXPECT_EQ(project.objects[1].name, "cylinder");
    EXPECT_EQ(project.objects[2].name, "cone");
    EXPECT_TRUE(project.supportBars.isEmpty());
    QVector<TarnAABBox3> boxes;
    for (Obj& o : project.objects) {
        SCOPED_TRACE(o.name.toStdString());
        EXPECT_FALSE(o.selected);
        EXPECT_FALSE(o.hidden);
        EXPECT_EQ(o.toolHead, 0);
        EXPECT_GT(o.faces->faces.size(), 12);
        const TarnAABBox3 b = o.worldBB();
        // standing on the bed, near its centre: the first start drops them in one after another
        EXPECT_NEAR(b.min.y, 0, 1e-4);
        EXPECT_GT(b.max.y, 15);
        EXPECT_LT(std::max(std::fabs(b.min.x), std::fabs(b.max.x)), 60);
        EXPECT_LT(std::max(std::fabs(b.min.z), std::fabs(b.max.z)), 60);
        for (const TarnAABBox3& other : boxes) {
            const bool apart
                = b.min.x >= other.max.x || other.min.x >= b.max.x || b.min.z >= other.max.z || other.min.z >= b.max.z;
            EXPECT_TRUE(apart);
        }
        boxes << b;
    }
}

// The tool that wrote the resource writes the same bytes again from the same sample; a missing sample
// fails without leaving a file.
TEST(WelcomeProject, ToolMakesTheResourceAgain)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString sample = dir.filePath("calibration-cube-hole.stl");
    ASSERT_TRUE(QFile::copy(":/res/samples/calibration-cube-hole.stl", sample));

    const QString out = dir.filePath("welcome.zvprj");
    QProcess tool;
    tool.start(ZVWELCOME_EXE, {sample, out});
    ASSERT_TRUE(tool.waitForFinished(60000));
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    EXPECT_EQ(resourceBytes(out), resourceBytes(":/res/welcome.zvprj"));

    const QString none = dir.filePath("none.zvprj");
    tool.start(ZVWELCOME_EXE, {dir.filePath("missing.stl"), none});
    ASSERT_TRUE(tool.waitForFinished(60000));
    EXPECT_EQ(tool.exitCode(), 1);
    EXPECT_TRUE(tool.readAllStandardError().startsWith("zvwelcome: "));
    EXPECT_FALSE(QFile::exists(none));
}

// The lock icons fill the scale panel's tall button (icon size 16 x 60): a bracket over the three axis
// rows with a padlock in the middle, whose shackle stands on the body only when locked.
TEST(LockIcons, TallPadlockClosedAndOpen)
{
    const QImage locked(resFileName("locked_tall.png"));
    const QImage unlocked(resFileName("unlocked_tall.png"));
    for (const QImage* img : {&locked, &unlocked}) {
        ASSERT_EQ(img->size(), QSize(16, 60));
        EXPECT_TRUE(img->hasAlphaChannel());
        EXPECT_EQ(qAlpha(img->pixel(15, 0)), 0); // transparent ground
        EXPECT_EQ(qAlpha(img->pixel(1, 5)), 255); // the bracket's rail
        EXPECT_EQ(qAlpha(img->pixel(4, 33)), 255); // the padlock's body
        EXPECT_GT(qBlue(img->pixel(4, 33)), qRed(img->pixel(4, 33)) + 100); // blue ink
    }
    // the shackle's right leg: on the body when locked, lifted away when open
    EXPECT_EQ(qAlpha(locked.pixel(11, 25)), 255);
    EXPECT_EQ(qAlpha(unlocked.pixel(11, 25)), 0);
    EXPECT_NE(locked, unlocked);

    // as the window shows them on the form's lock button
    QMainWindow host;
    Ui_FrmMain ui;
    ui.setupUi(&host);
    QPushButton* button = ui.bUniformScale;
    button->resize(22, 80);
    QDir().mkpath(TEST_SCREENS_DIR);
    for (const auto& [name, image] :
        {std::pair<const char*, const QImage&>("locked", locked), {"unlocked", unlocked}}) {
        button->setIcon(QPixmap::fromImage(image));
        const QImage shot = button->grab().toImage();
        shot.save(QString(TEST_SCREENS_DIR) + "/frmmain-lock-" + name + ".png");
        // the padlock's blue body in the button's middle, on the button's grey
        const QColor body = shot.pixelColor(shot.width() / 2 - 3, shot.height() / 2 + 3); // beside the keyhole
        EXPECT_GT(body.blue(), body.red() + 80) << name;
        const QColor ground = shot.pixelColor(shot.width() / 2, 4);
        EXPECT_LT(std::abs(ground.blue() - ground.red()), 20) << name;
    }
}

} // namespace
