#pragma once
// Answering modal dialogs from a test: the answer is queued before the call that opens the dialog.

#include "tests/host/comm/testprinter.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

// Runs f on the next modal dialog once it shows; a dialog that f left open is rejected, so that a
// failing case cannot hang in the modal loop.
inline void onNextModal(std::function<void(QWidget*)> f)
{
    QTimer::singleShot(0, [f] {
        QWidget* modal = nullptr;
        waitFor([&] { return (modal = QApplication::activeModalWidget()) != nullptr; });
        if (!modal)
            return;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(modal));
        f(modal);
        if (auto* dialog = qobject_cast<QDialog*>(modal); dialog && dialog->isVisible()) {
            ADD_FAILURE() << "the dialog stayed open";
            dialog->reject();
        }
    });
}

// Runs f on the next modal dialog other than the one active now, once it shows while the test's own loop
// runs events: for dialogs that open inside a call the test repeats (a printer's status step). A dialog that
// f left open is rejected. The watch ends with its owner, so a dialog that never came cannot reach another
// case.
inline void whenNextModalShows(QObject* owner, std::function<void(QWidget*)> f)
{
    QWidget* const before = QApplication::activeModalWidget();
    auto* poll = new QTimer(owner);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, before, f] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == before)
            return;
        poll->stop();
        poll->deleteLater();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(modal));
        f(modal);
        if (auto* dialog = qobject_cast<QDialog*>(modal); dialog && dialog->isVisible()) {
            ADD_FAILURE() << "the dialog stayed open";
            dialog->reject();
        }
    });
    poll->start();
}
