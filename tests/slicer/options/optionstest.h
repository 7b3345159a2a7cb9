#pragma once
// Tables as the dialogs build them, and answers for the dialogs the options widgets open, for the options
// suite.

#include "common/guihelpers.h"
#include "slicer/options/InputRunners.h"
#include "slicer/options/ZVItemDelegate.h"
#include "slicer/options/ZVPresetTable.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QStringList>

// The raft table of the slicing dialog: type, layer height, two percentages, angle and speed.
inline ZVPresetTable* makeRaftTable(QWidget* parent = nullptr)
{
    auto* t = new ZVPresetTable(parent);
    using D = ZVItemDelegate;
    t->AddField(new D(t, true, D::dtCombo, "Type", 0,
        "0=nothing        |1=lines        |2=squre grid        |3=triangle grid        "));
    t->AddField(new D(t, true, D::dtFloat, "LayerHeight", 0.3, "", " mm", 0.01, 0.0, 20.0, 3));
    t->AddField(new D(t, true, D::dtPercent, "FillDensity", 100, "", "%", 10, 0, 100));
    t->AddField(new D(t, true, D::dtInt, "Angle", 0, "", " deg", 15, 0, 360));
    t->AddField(new D(t, true, D::dtPercent, "ExtrusionAdjust", 100, "", "%", 10, 0, 500));
    t->AddField(new D(t, true, D::dtFloat, "RaftSpeed", 30, "", " mm/sec", 1, 1, 500, 0));
    t->FinalizeHeader(20, true);
    return t;
}

// A colour table of the options dialog: a read-only name and an editable colour.
inline ZVPresetTable* makeColorTable(QWidget* parent = nullptr)
{
    auto* t = new ZVPresetTable(parent);
    t->AddField(new ZVItemDelegate(t, false, ZVItemDelegate::dtText, "Name", "Step"));
    t->AddField(new ZVItemDelegate(t, true, ZVItemDelegate::dtColor, "Color", "#ffff00ff"));
    t->FinalizeHeader(20, true);
    return t;
}

// Records every message box and dialog and answers from queues; restores the real dialogs when it ends.
struct DialogAnswers
{
    QStringList boxes; // "<title>|<text>"
    QStringList buttonAnswers; // button texts to click, in order; none: the box is closed
    QList<QPair<QString, bool>> names; // texts to enter, and whether the dialog is accepted
    QStringList nameSuggestions;
    QList<QColor> colors; // invalid: cancelled
    QStringList colorTitles;

    DialogAnswers()
    {
        setMessageBoxRunner([this](QMessageBox& box) -> QAbstractButton* {
            boxes << box.windowTitle() + "|" + box.text();
            if (buttonAnswers.isEmpty())
                return nullptr;
            const QString wanted = buttonAnswers.takeFirst();
            for (QAbstractButton* b : box.buttons())
                if (b->text() == wanted)
                    return b;
            return nullptr;
        });
        setTextInputRunner([this](const TextInputRequest& r, bool* accepted) {
            nameSuggestions << r.text;
            if (names.isEmpty()) {
                *accepted = false;
                return QString();
            }
            const auto answer = names.takeFirst();
            *accepted = answer.second;
            return answer.first;
        });
        setColorDialogRunner([this](const QColor&, QWidget*, const QString& title) {
            colorTitles << title;
            return colors.isEmpty() ? QColor() : colors.takeFirst();
        });
    }
    ~DialogAnswers()
    {
        setMessageBoxRunner({});
        setTextInputRunner({});
        setColorDialogRunner({});
    }
};
