#pragma once
// Answers for the dialogs of a test: every message box gets the button of one role, every file dialog the
// same files; both keep what they were shown. The runners are restored when the object goes.

#include "common/filedialogs.h"
#include "common/guihelpers.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QStringList>

struct MessageBoxAnswers
{
    QMessageBox::ButtonRole role = QMessageBox::RejectRole;
    QStringList texts;
    QStringList discardLabels; // the Discard button's text of each box that has one
    MessageBoxAnswers()
    {
        setMessageBoxRunner([this](QMessageBox& box) -> QAbstractButton* {
            texts << box.text();
            if (QAbstractButton* d = box.button(QMessageBox::Discard))
                discardLabels << d->text();
            for (QAbstractButton* b : box.buttons())
                if (box.buttonRole(b) == role)
                    return b;
            return nullptr;
        });
    }
    ~MessageBoxAnswers() { setMessageBoxRunner({}); }
    MessageBoxAnswers(const MessageBoxAnswers&) = delete;
    MessageBoxAnswers& operator=(const MessageBoxAnswers&) = delete;
};

struct FileDialogAnswers
{
    QStringList files; // empty: the dialog was cancelled
    QList<FileDialogRequest> asked;
    FileDialogAnswers()
    {
        setFileDialogRunner([this](const FileDialogRequest& r) {
            asked << r;
            return files;
        });
    }
    ~FileDialogAnswers() { setFileDialogRunner({}); }
    FileDialogAnswers(const FileDialogAnswers&) = delete;
    FileDialogAnswers& operator=(const FileDialogAnswers&) = delete;
};
