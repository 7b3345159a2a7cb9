#pragma once
// The toolkit's own save dialog, and the message boxes over it, driven as a user meets them: each step acts on
// the next modal window that comes up (the same dialog counts again once a box over it has gone), and every
// window a step meets is saved as a PNG before the step acts.

#include "common/filedialogs.h"
#include "slicer/app/FileDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

class SaveDialogSteps
{
public:
    using Step = std::function<void(QWidget* modal)>;

    explicit SaveDialogSteps(const QString& screenPrefix)
        : prefix(screenPrefix)
    {
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [this] { poll(); });
        timer.start();
    }

    // Every file dialog starts in folder, as if the user had last saved there.
    static void startIn(const QString& folder)
    {
        for (const QString& key :
            {QString("unified"), FileDialog::pathKeyOf(ftProject), FileDialog::pathKeyOf(ftGCode)})
            updateOpenDialogPath(key, folder + "/any");
    }
    // Types the name into the file dialog's name field over what it proposes, then presses Return.
    void type(const QString& name)
    {
        steps << [name](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr) << "not a file dialog: " << modal->metaObject()->className();
            auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(edit, nullptr);
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            for (const QChar c : name) {
                if (c.unicode() < 128) {
                    QTest::keyClick(edit, c.toLatin1());
                } else {
                    // A letter of a keyboard layout the test's key map does not know, as that layout sends it.
                    QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
                }
            }
            QTest::keyClick(edit, Qt::Key_Return);
        };
    }
    // Clicks a button of a message box and keeps its text.
    void answer(QMessageBox::StandardButton button)
    {
        steps << [this, button](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr) << "not a message box: " << modal->metaObject()->className();
            boxTexts << box->text().remove(QChar(0x200B));
            ASSERT_NE(box->button(button), nullptr);
            box->button(button)->click();
        };
    }
    // Clicks the message box's button of that text (its mnemonic left out), or with "Return" or "Escape" presses that
    // key in it as the user does; ticks its check box first when asked. Keeps its texts and its default button's.
    void answer(const QString& button, bool tick = false)
    {
        steps << [this, button, tick](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr) << "not a message box: " << modal->metaObject()->className();
            boxTexts << box->text().remove(QChar(0x200B));
            boxDetails << box->informativeText().remove(QChar(0x200B));
            boxDefaults << (box->defaultButton() ? box->defaultButton()->text().remove('&') : QString());
            if (tick) {
                ASSERT_NE(box->checkBox(), nullptr);
                QTest::mouseClick(
                    box->checkBox(), Qt::LeftButton, Qt::NoModifier, QPoint(5, box->checkBox()->height() / 2));
            }
            if (button == "Return" || button == "Escape") {
                QTest::keyClick(box, button == "Return" ? Qt::Key_Return : Qt::Key_Escape);
                return;
            }
            for (QAbstractButton* b : box->buttons())
                if (b->text().remove('&') == button) {
                    QTest::mouseClick(b, Qt::LeftButton);
                    return;
                }
            ADD_FAILURE() << "no button " << button.toStdString() << " in " << box->text().toStdString();
            box->reject();
        };
    }
    // Closes the file dialog with Escape, as a cancel.
    void cancel()
    {
        steps << [](QWidget* modal) {
            ASSERT_NE(qobject_cast<QFileDialog*>(modal), nullptr);
            QTest::keyClick(modal, Qt::Key_Escape);
        };
    }

    QStringList seen; // the class of each modal window met
    QStringList boxTexts;
    QStringList boxDetails; // beneath each box's text
    QStringList boxDefaults; // the text of each box's default button
    QList<Step> steps;

private:
    void poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal == current) {
            // A step that left its window open would leave the test waiting for ever.
            if (sinceStep.elapsed() > 20000) {
                ADD_FAILURE() << "still open after its step: " << modal->metaObject()->className();
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->reject();
                sinceStep.restart();
            }
            return;
        }
        if (modal == current)
            return;
        // A window is acted on once it can be seen: typed keys and clicks before that would go nowhere a user's go.
        if (modal && (!modal->isVisible() || !modal->windowHandle() || !modal->windowHandle()->isExposed()))
            return;
        current = modal;
        sinceStep.restart();
        if (!modal)
            return;
        seen << modal->metaObject()->className();
        QDir().mkpath(TEST_SCREENS_DIR);
        modal->grab().save(QString(TEST_SCREENS_DIR) + "/" + prefix + "_" + QString::number(seen.size()) + ".png");
        if (steps.isEmpty()) {
            ADD_FAILURE() << "no step left for " << modal->metaObject()->className();
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            return;
        }
        // Run from the event loop, not inside this timer's call: a box the step opens waits in a loop of its
        // own, and the toolkit fires no timer again while that timer's call has not returned.
        QTimer::singleShot(0, modal, [modal, step = steps.takeFirst()] { step(modal); });
    }

    QString prefix;
    QTimer timer;
    QPointer<QWidget> current;
    QElapsedTimer sinceStep;
};

// Runs command, which opens one save dialog, and types name into it as the user does.
inline void saveWithTypedName(const QString& screenPrefix, const QString& name, const std::function<void()>& command)
{
    SaveDialogSteps user(screenPrefix);
    user.type(name);
    command();
    EXPECT_EQ(user.seen, QStringList {"QFileDialog"});
    EXPECT_TRUE(user.steps.isEmpty());
}
