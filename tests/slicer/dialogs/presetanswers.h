#pragma once
// Answers for the questions of the slicing dialogs, given in order: each message box gets the button with
// the next label ("" closes it without a button), each name prompt the next text and OK or Cancel. Both keep
// what they were shown. The runners are restored when the object goes.

#include "common/filedialogs.h"
#include "common/guihelpers.h"
#include "slicer/options/InputRunners.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPair>
#include <QStringList>

struct DialogAnswers
{
    QStringList buttons; // labels to click, one per box
    QList<QPair<QString, bool>> names; // text and OK, one per prompt
    QStringList files; // one per file dialog; "" cancels

    QStringList boxTexts;
    QList<QStringList> boxButtons; // the labels each box offered
    QStringList defaultButtons; // the default button's label of each box
    QStringList escapeButtons; // the escape button's label of each box, "" when none
    QStringList proposals; // the initial text of each prompt
    QStringList fileProposals; // the proposed name of each file dialog

    DialogAnswers()
    {
        setMessageBoxRunner([this](QMessageBox& box) -> QAbstractButton* {
            boxTexts << box.text();
            QStringList labels;
            for (QAbstractButton* b : box.buttons())
                labels << b->text();
            boxButtons << labels;
            defaultButtons << (box.defaultButton() ? box.defaultButton()->text() : QString());
            escapeButtons << (box.escapeButton() ? box.escapeButton()->text() : QString());
            const QString answer = buttons.isEmpty() ? QString() : buttons.takeFirst();
            for (QAbstractButton* b : box.buttons())
                if (b->text() == answer)
                    return b;
            return nullptr;
        });
        setTextInputRunner([this](const TextInputRequest& r, bool* ok) {
            proposals << r.text;
            const QPair<QString, bool> a = names.isEmpty() ? qMakePair(QString(), false) : names.takeFirst();
            *ok = a.second;
            return a.first;
        });
        setFileDialogRunner([this](const FileDialogRequest& r) {
            fileProposals << r.folder;
            const QString f = files.isEmpty() ? QString() : files.takeFirst();
            return f.isEmpty() ? QStringList() : QStringList {f};
        });
    }
    ~DialogAnswers()
    {
        setMessageBoxRunner({});
        setTextInputRunner({});
        setFileDialogRunner({});
    }
    DialogAnswers(const DialogAnswers&) = delete;
    DialogAnswers& operator=(const DialogAnswers&) = delete;
};
