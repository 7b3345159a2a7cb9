#pragma once
// Window tests of the host save each state they check as <test-screens>/<suite>.<test>[-suffix].png.

#include <QDir>
#include <QWidget>

#include <gtest/gtest.h>

inline void saveScreen(QWidget& w, const QString& suffix = {})
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    QDir().mkpath(TEST_SCREENS_DIR);
    QString name = QString(info->test_suite_name()) + "." + info->name() + (suffix.isEmpty() ? "" : "-" + suffix);
    name.replace('/', '_');
    w.grab().save(QString(TEST_SCREENS_DIR) + "/" + name + ".png");
}
