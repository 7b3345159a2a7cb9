// The option panels that float over the 3D view: the one of the current edit mode slides up from the
// bottom edge, the others slide out; all of them step aside while the user drags over them.

#include "common/utils.h"
#include "slicer/app/FrmMain.h"
#include "slicer/commands/BtnSys.h"
#include "slicer/render/GLState.h"
#include "slicer/viewer/GlViewer.h"
#include "ui_FrmMain.h"

#include <QEasingCurve>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace {

float uiFrameTarget[10] = {};
float uiFrameAct[10] = {};

QElapsedTimer startedTimer()
{
    QElapsedTimer t;
    t.start();
    return t;
}

// The room a centred panel has between the button columns at the view's left and right edges: the camera and
// options buttons sit in the bottom corners, beside the panel.
int panelRoom(const BtnSys& buttons, int viewWidth)
{
    int column = 0;
    for (const BtnGrp* g : buttons.grps)
        if ((g->edge == 'l' || g->edge == 'r') && !g->btns.isEmpty())
            column = std::max(column, g->btns.first()->rect().width());
    return viewWidth - 2 * column;
}

// The width of a rich-text label's text with no line broken but its own; measured again only when the text or
// the font changes, since the panels are sized on every tick.
int unbrokenWidth(const QLabel* label)
{
    static QString text;
    static QFont font;
    static int width = 0;
    if (label->text() != text || label->font() != font) {
        text = label->text();
        font = label->font();
        QTextDocument doc;
        doc.setDocumentMargin(0); // as the label lays out its text
        doc.setDefaultFont(font);
        doc.setHtml(text);
        width = int(std::ceil(doc.idealWidth()));
    }
    return width;
}

// The width a layout gives a widget when it sizes itself to its contents.
int hintWidth(const QWidget* w)
{
    return w->sizeHint()
        .expandedTo(w->minimumSizeHint())
        .boundedTo(w->maximumSize())
        .expandedTo(w->minimumSize())
        .width();
}

// Sizes a panel to its contents, but no wider than the room (unless its contents cannot do with that): its
// wrapped texts then take more lines. A help label whose lines are broken by hand (`brokenByHand`) keeps them
// whole while the room allows, and else wraps them to the room the rest of the panel leaves it; that panel is
// as low as its texts allow, since the object list beside the label would ask for more than it needs.
void sizePanel(QWidget* panel, QLabel* brokenByHand, int room)
{
    if (brokenByHand) {
        if (!brokenByHand->wordWrap())
            brokenByHand->setWordWrap(true); // its minimum width below keeps the lines whole
        const int rest = hintWidth(panel) - hintWidth(brokenByHand);
        brokenByHand->setMinimumWidth(
            std::max(brokenByHand->minimumSizeHint().width(), std::min(room - rest, unbrokenWidth(brokenByHand))));
    }
    // The size adjustSize would give, without giving it: a panel resized twice on every tick, there and back,
    // repaints the window (and composes the 3D view into it again) at the rate of the tick.
    panel->ensurePolished();
    if (panel->layout())
        panel->layout()->activate();
    const QSize natural = panel->sizeHint().expandedTo(panel->minimumSize()).boundedTo(panel->maximumSize());
    int w = natural.width();
    if (w > room)
        w = std::max(room, panel->minimumSizeHint().width());
    int h = natural.height();
    if (brokenByHand)
        h = panel->layout()->minimumHeightForWidth(w);
    else if (w != natural.width() && panel->hasHeightForWidth())
        h = panel->heightForWidth(w);
    if (panel->size() != QSize(w, h))
        panel->resize(w, h);
}

} // namespace

QElapsedTimer uiFrameDT = startedTimer();

QWidget* FrmMain::editPanel(int mode) const
{
    switch (mode) {
    case emSelect:
        return ui->pSelect;
    case emMove:
        return ui->pMove;
    case emRotate:
        return ui->pRotate;
    case emScale:
        return ui->pScale;
    case emDrop:
        return ui->pDropPlane;
    case emBisect:
        return ui->pCutByPlane;
    case emSplit:
        return ui->pDecompose;
    case emDual:
        return ui->pDualMode;
    case emSupport:
        return ui->pSupport;
    case emGCode:
        return ui->pGCode;
    default:
        return nullptr;
    }
}

void FrmMain::updateUIFrames() const
{
    const int cw = ui->centralWidget->width();
    const int ch = ui->centralWidget->height();
    const int room = panelRoom(btnSys, cw);
    const auto fit = [&](QWidget* panel) { sizePanel(panel, panel == ui->pSelect ? ui->label : nullptr, room); };
    static bool firstPass = true;
    if (firstPass) {
        firstPass = false;
        for (int i = 0; i < 10; ++i)
            fit(editPanel(i));
        const int w = ui->pGCode->width();
        ui->pGCode->resize(std::min(int(w * 1.25), std::max(w, room)), ui->pGCode->height());
    }
    const int mode = qBound(0, int(viewer->editMode), 9);
    QWidget* cur = editPanel(mode);
    const int pw0 = cur->width();
    const int W = viewer->paintBox->width();
    const int alignment = options.EditorPanelAlignment();
    const int ax = alignment == 0 ? 0 : alignment == 2 ? W - pw0 : (W - pw0) / 2;

    bool hide = viewer->backgroundMode != 0;
    const MouseSample& m = viewer->mouse.current;
    if (!hide && (m.button == 1 || m.button == 2)) {
        if (options.EditorPanelAutoHide())
            hide = true;
        else
            hide = m.y > viewer->paintBox->height() - cur->height() && ax <= m.x && m.x <= ax + pw0;
    }

    const float dt = float(uiFrameDT.restart()) * 1e-3f;
    const float step = std::max(dt, 0.1f);
    for (int i = 0; i < 10; ++i) {
        uiFrameTarget[i] = i == mode && !hide ? 1 : 0;
        if (uiFrameTarget[i] == 1)
            editPanel(i)->raise();
        float& act = uiFrameAct[i];
        act = act < uiFrameTarget[i] ? std::min(act + step, uiFrameTarget[i]) : std::max(act - step, uiFrameTarget[i]);
    }

    for (int i = 0; i < 10; ++i) {
        QWidget* panel = editPanel(i);
        const float act = uiFrameAct[i];
        if (act <= 0) {
            panel->hide();
            continue;
        }
        const QEasingCurve curve(act > uiFrameTarget[i] ? QEasingCurve::OutQuad : QEasingCurve::InQuad);
        const double v = curve.valueForProgress(1.0 - act);
        const int pw = panel->width();
        const int ph = panel->height();
        const int x = (cw - pw) / 2 + (ax - (W - pw0) / 2);
        const int y = ch - ph + int(std::lround(ph * v));
        panel->setGeometry(x, y, pw, ph);
        panel->show();
    }
    fit(cur);
}

void FrmMain::ccSetGeometry() const
{
    QRect r = ui->pCameraControls->geometry();
    // The menu sits outside any layout: it grows to its buttons' texts here, or its form size would cut them.
    r.setSize(r.size().expandedTo(ui->pCameraControls->sizeHint()));
    r.moveCenter(ui->centralWidget->geometry().center());
    ui->pCameraControls->setGeometry(r);
}

bool FrmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        glst.font.texturePrepared = false;
    } else if (event->type() == QEvent::Resize && ui && watched == ui->centralWidget) {
        viewer->paintBox->resize(ui->centralWidget->size());
        updateUIFrames();
        ccSetGeometry();
    }
    typedEditEvent(watched, event);
    return false;
}

void FrmMain::alignWidgetToEdge(QWidget* widget, char edge, float fraction, float offset) const
{
    const int cw = ui->centralWidget->width();
    const int ch = ui->centralWidget->height();
    const int ww = widget->width();
    const int wh = widget->height();
    float x = 0;
    float y = 0;
    switch (edge) {
    case 'b':
        x = (cw - ww) / 2 + offset;
        y = ch - wh + std::lround(wh * fraction);
        break;
    case 't':
        x = (cw - ww) / 2 + offset;
        y = -std::lround(wh * fraction);
        break;
    case 'l':
        x = -std::lround(ww * fraction) + offset;
        y = (ch - wh) / 2;
        break;
    case 'r':
        x = cw - ww + std::lround(ww * fraction) + offset;
        y = (ch - wh) / 2;
        break;
    default:
        raiseError("FrmMain::alignWidgetToEdge() Invalid edge parameter");
    }
    widget->move(int(x), int(y));
}
