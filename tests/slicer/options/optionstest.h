#pragma once
// Tables as the dialogs build them, answers for the dialogs the options widgets open, and a first-run
// state for the options dialog, for the options suite.

#include "common/guihelpers.h"
#include "common/zvsettings.h"
#include "slicer/options/InputRunners.h"
#include "slicer/options/ZVItemDelegate.h"
#include "slicer/options/ZVPresetTable.h"

#include <QAbstractButton>
#include <QDir>
#include <QImage>
#include <QJsonObject>
#include <QMessageBox>
#include <QPixmap>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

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

// ---- The options dialog ----

// Empties the settings and the form state, so a dialog built next starts as on a first run.
inline void clearOptionStores()
{
    if (theSettings.filePath().isEmpty())
        theSettings.init("ZvOptionsTests");
    const QStringList keys = theSettings.values().keys();
    for (const QString& key : keys)
        theSettings.setValue(key, QVariant());
    *ini.access() = QJsonObject();
}

// The named descendant; fails the test when it is missing.
template <class T> T* childOf(const QObject& parent, const char* name)
{
    T* w = parent.findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Saves the widget's picture as build/test-screens/options_<name>.png and gives it back as read from the
// file, so checks run on what was written.
inline QImage saveScreen(QWidget& widget, const QString& name)
{
    QDir().mkpath(TEST_SCREENS_DIR);
    const QString path = QString(TEST_SCREENS_DIR) + "/options_" + name + ".png";
    widget.grab().save(path);
    return QImage(path);
}
