#pragma once
// Message boxes answered from a script, for tests of the slicer's window and its parts.

#include "common/guihelpers.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QEvent>
#include <QMessageBox>
#include <QStringList>

#include <functional>

#include <gtest/gtest.h>

// Answers message boxes: each box takes the next scripted button text (none left: the escape button or
// OK), optionally ticking its check box first. Every text is recorded.
struct ScriptedBoxes
{
    QStringList texts;
    QStringList details; // each box's informative text, beneath its text
    QStringList answers; // button texts, in the order the boxes come
    bool tickCheckBox = false;
    std::function<void()> seen; // called as each box comes, before it is answered
    std::function<void(QMessageBox&)> look; // the same, with the box (to take its picture)

    explicit ScriptedBoxes(const QStringList& scripted = {})
        : answers(scripted)
    {
        setMessageBoxRunner([this](QMessageBox& box) -> QAbstractButton* {
            texts << box.text();
            details << box.informativeText();
            if (seen)
                seen();
            if (look)
                look(box);
            if (tickCheckBox && box.checkBox())
                box.checkBox()->setChecked(true);
            if (!answers.isEmpty()) {
                const QString wanted = answers.takeFirst();
                for (QAbstractButton* b : box.buttons())
                    if (b->text().remove('&') == wanted)
                        return b;
                ADD_FAILURE() << "no button " << wanted.toStdString() << " in " << box.text().toStdString();
                return nullptr;
            }
            return box.escapeButton() ? box.escapeButton() : box.button(QMessageBox::Ok);
        });
    }
    ~ScriptedBoxes() { setMessageBoxRunner({}); }
};

// Installed on the application: seen gets the first message box that is painted, once.
struct FirstBoxPaint : QObject
{
    std::function<void(QMessageBox*)> seen;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (auto* b = qobject_cast<QMessageBox*>(o); b && e->type() == QEvent::Paint && seen) {
            auto done = std::move(seen);
            seen = nullptr;
            done(b);
        }
        return false;
    }
};
