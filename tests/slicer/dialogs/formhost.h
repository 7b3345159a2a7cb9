#pragma once
// Shared pieces of the slicing dialog tests: the generated form built on a plain dialog (its own properties,
// before the dialog adjusts anything), the run's language and the screen dumps.

#include "common/texthelpers.h"
#include "ui_FrmSlicer.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QTranslator>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>

// The form of the expert slicing dialog, built once for a whole suite on a plain dialog.
class SlicerForm : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        host = new QDialog;
        ui = new Ui::FrmSlicer;
        ui->setupUi(host);
    }
    static void TearDownTestSuite()
    {
        delete host;
        delete ui;
        host = nullptr;
        ui = nullptr;
    }
    template <class T> static T* child(const char* name) { return host->findChild<T*>(QString::fromLatin1(name)); }
    // The form's own widgets of a class, without those of the preview pane's editor dialog.
    template <class T> static QList<T*> formWidgets()
    {
        QList<T*> found;
        for (T* w : host->findChildren<T*>())
            if (!hasAncestor(w, "ZVPreviewEditor"))
                found << w;
        return found;
    }

    static inline QDialog* host = nullptr;
    static inline Ui::FrmSlicer* ui = nullptr;
};

// The language of a start: its shipped catalogue installed for the life of the object (English's holds only the
// singular forms of the plural texts).
class RunLanguage
{
public:
    explicit RunLanguage(const QString& lang)
    {
        EXPECT_TRUE(catalogue.load(":/res/lang/zv_" + lang)) << lang.toStdString();
        QCoreApplication::installTranslator(&catalogue);
    }
    ~RunLanguage() { QCoreApplication::removeTranslator(&catalogue); }

private:
    QTranslator catalogue;
};

// Saves the widget's picture into the build's screen folder and returns it for pixel checks.
inline QImage dumpScreen(QWidget* w, const QString& name)
{
    QDir().mkpath(TEST_SCREENS_DIR);
    const QImage img = w->grab().toImage();
    img.save(QString(TEST_SCREENS_DIR) + "/" + name + ".png");
    return img;
}

// How many different colours a picture has: a blank page has one or two, a page of widgets many.
inline int colourCount(const QImage& img)
{
    QSet<QRgb> seen;
    for (int y = 0; y < img.height(); y += 2)
        for (int x = 0; x < img.width(); x += 2)
            seen.insert(img.pixel(x, y));
    return seen.size();
}

template <class P> std::string paramName(const ::testing::TestParamInfo<P>& info) { return info.param.name; }
