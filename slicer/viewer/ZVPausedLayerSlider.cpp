/*
 * A layer slider that marks the pauses of a G-code document and lets the user step between them,
 * insert them and remove them. markerMap, keyed by layer, is the state its parts share:
 * sync(false) fills it from the document, and ticks, stepping, planes and the edit controls read
 * it. For an insertion onEdit first puts the marker into the map, because sync(true) takes the
 * text from there and writes it into the G-code. The buttons and the text field belong to the
 * parent widget and are looked up by object name at each show, so they may be null before that.
 */
#include "slicer/viewer/ZVPausedLayerSlider.h"

#include "common/guihelpers.h"
#include "slicer/model/SimpleGeometry.h"
#include "slicer/render/GLList.h"
#include "slicer/render/GLState.h"
#include "slicer/viewer/GCodeDrawer.h"
#include "slicer/viewer/GCodeScreen.h"
#include "slicer/viewer/ZVGCodeEditor.h"

#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyleOptionSlider>

namespace {

// The form gives the field the width of the buttons under it; the placeholder (in any language) needs its own.
void fitPlaceholder(QLineEdit* edit)
{
    QStyleOptionFrame option;
    option.initFrom(edit);
    // initFrom does not set the frame width, which the style adds to the size of the contents.
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    const QFontMetrics fm(edit->font());
    // The field keeps 2 pixels on each side of its text.
    const QSize text(fm.horizontalAdvance(edit->placeholderText()) + 4, fm.height());
    edit->setMinimumWidth(edit->style()->sizeFromContents(QStyle::CT_LineEdit, &option, text, edit).width());
}

} // namespace

const QString ZVPausedLayerSlider::command = QStringLiteral("G197");

ZVPausedLayerSlider::ZVPausedLayerSlider(QWidget* parent)
    : QSlider(parent)
{
    connect(this, &QSlider::valueChanged, this, &ZVPausedLayerSlider::onValueChanged);
}

void ZVPausedLayerSlider::setScreen(GCodeScreen* screen_) { screen = screen_; }

// 21 characters stay as they are; 22 become 21 plus three dots. A second pass changes nothing,
// since the first 21 characters are the same, so onEdit and sync may both apply it.
QString ZVPausedLayerSlider::shortened(const QString& text) { return text.size() >= 22 ? text.left(21) + "..." : text; }

void ZVPausedLayerSlider::setVisible(bool visible)
{
    QSlider::setVisible(visible);
    if (!visible)
        return;
    QWidget* parent = parentWidget();
    if (parent) {
        btnPrev = parent->findChild<QPushButton*>("btnPrevPause");
        btnNext = parent->findChild<QPushButton*>("btnNextPause");
        btnEdit = parent->findChild<QPushButton*>("btnEditPause");
        editText = parent->findChild<QLineEdit*>("editPauseText");
    }
    if (btnPrev && btnNext && btnEdit) {
        // Shown again and again, the slider still reacts once per click.
        connect(btnPrev, &QPushButton::clicked, this, &ZVPausedLayerSlider::onBackward, Qt::UniqueConnection);
        connect(btnNext, &QPushButton::clicked, this, &ZVPausedLayerSlider::onForward, Qt::UniqueConnection);
        connect(btnEdit, &QPushButton::clicked, this, &ZVPausedLayerSlider::onEdit, Qt::UniqueConnection);
    }
    // The map has to be filled first: updateUIForLayer chooses between "Remove" and "Insert" by
    // it.
    sync(false);
    updateUIForLayer(value());
}

bool ZVPausedLayerSlider::sync(bool write)
{
    GCodeDrawer* drawer = screen ? screen->gcodeDrawer() : nullptr;
    ZVGCodeEditor* editor = screen ? screen->gcodeEditor() : nullptr;
    if (!write) {
        markerMap.clear();
        if (drawer && editor) {
            QString rest;
            // From line 0: a pause before everything else still belongs to layer 0.
            for (int line = editor->findCommand(0, command.toUtf8(), &rest); line >= 0;
                 line = editor->findCommand(line + 1, command.toUtf8(), &rest)) {
                const int layer = drawer->layerAtLine(line);
                // The first pause found in a layer gives the tick its text; further ones in that
                // layer add nothing.
                if (layer >= 0 && !markerMap.contains(layer))
                    markerMap.insert(layer, {layer, calcMarkerPos(layer), shortened(rest)});
            }
        }
        update();
        return true;
    }
    if (!drawer || !editor || drawer->layerCount() < 1)
        return false;
    // The layer is not a parameter: the marker to write is the one at the slider's current value,
    // so the caller must have put it into the map under that key.
    const int layer = value();
    const int zLine = editor->findLineOfLayerZ(lineIndexOfLayerInGcode(layer));
    if (zLine < 0)
        return false;
    const QString text = shortened(markerMap.value(layer).text);
    const QString line = command + " \"" + text + "\"";
    return editor->insertGcodeLinesAt(zLine - 1, line, "\r\n", false, 0) > 0;
}

void ZVPausedLayerSlider::clear()
{
    markerMap.clear();
    // A changed value runs updateUIForLayer through the signal, so the map is emptied before this.
    setValue(maximum());
    if (editText)
        editText->clear();
    update();
}

QRect ZVPausedLayerSlider::calcMarkerPos(int layer) const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    // Only this copy of the option is moved to the layer. The style then tells where the handle
    // would stand, so ticks line up with it while the slider keeps its value.
    option.sliderPosition = layer;
    option.sliderValue = layer;
    return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
}

void ZVPausedLayerSlider::step(tDir dir)
{
    const int v = value();
    // The end of the range is the target when no marker lies on that side. The loop needs the keys
    // in ascending order: with markers 5, 12 and 20 and the value 12, backward keeps the last
    // smaller key, 5, and forward stops at the first larger one, 20.
    int target = dir == dirBackward ? minimum() : maximum();
    for (auto it = markerMap.cbegin(); it != markerMap.cend(); ++it) {
        if (dir == dirBackward && it.key() < v)
            target = it.key();
        if (dir == dirForward && it.key() > v) {
            target = it.key();
            break;
        }
    }
    setValue(target);
}

void ZVPausedLayerSlider::onForward(bool) { step(dirForward); }

void ZVPausedLayerSlider::onBackward(bool) { step(dirBackward); }

void ZVPausedLayerSlider::onEdit(bool)
{
    const int layer = value();
    if (layer < 0 || !screen)
        return;
    ZVGCodeEditor* editor = screen->gcodeEditor();
    if (markerMap.contains(layer)) {
        markerMap.remove(layer);
        // The removal changes only the text in memory; the negative line then has the working file
        // written and loaded.
        if (editor && editor->removeFromGCodeLayer(layer, command))
            editor->rebuildGCode(-1, 0, layer);
    } else {
        // The round trip leaves only Latin-1 characters in the text.
        QString text = editText ? QString::fromLatin1(editText->text().toLatin1()) : QString();
        const int zero = text.indexOf(QChar(0));
        if (zero >= 0)
            text.truncate(zero);
        // A quote would end the pause text early on the printer.
        text.remove('"');
        if (text.isEmpty())
            text = tr("Pause at #") + QString::number(layer);
        // sync(true) makes the same search but just returns false, so it is made here first to
        // tell the user the reason.
        const int zLine = editor ? editor->findLineOfLayerZ(lineIndexOfLayerInGcode(layer)) : -1;
        if (zLine < 0) {
            showWarningMessage(tr("No pause can be placed on layer %1: it has no move to its height.").arg(layer));
        } else {
            markerMap.insert(layer, {layer, calcMarkerPos(layer), shortened(text)});
            // The reload resynchronises the markers; a pause that could not be written shows no tick.
            if (!sync(true))
                markerMap.remove(layer);
        }
    }
    updateUIForLayer(layer);
    update();
    if (screen) {
        screen->repaintView();
        screen->updateGCodeLineSlider();
    }
}

void ZVPausedLayerSlider::onValueChanged(int v) { updateUIForLayer(v); }

void ZVPausedLayerSlider::updateUIForLayer(int layer)
{
    if (!btnEdit || !editText)
        return;
    // An empty preview still has a layer 0, but no G-code a pause could go into.
    const GCodeDrawer* drawer = screen ? screen->gcodeDrawer() : nullptr;
    const bool enabled = layer >= 0 && drawer && drawer->stateCount() > 0;
    // The check at the top covers only the edit button and the field, so the other two may still
    // be null here.
    for (QWidget* w : {static_cast<QWidget*>(btnPrev), static_cast<QWidget*>(btnNext), static_cast<QWidget*>(btnEdit),
             static_cast<QWidget*>(editText)})
        if (w)
            w->setEnabled(enabled);
    if (markerMap.contains(layer)) {
        btnEdit->setText(tr("Remove"));
        editText->setReadOnly(true);
        // Markers read from the document keep the quotes round their text, which the field should
        // not show.
        editText->setText(QString(markerMap.value(layer).text).remove('"'));
    } else {
        btnEdit->setText(tr("Insert"));
        editText->setReadOnly(false);
        // Set before the width is fitted, because fitPlaceholder measures this text.
        editText->setPlaceholderText(tr("Pause Marker"));
        fitPlaceholder(editText);
        editText->clear();
    }
}

int ZVPausedLayerSlider::lineIndexOfLayerInGcode(int layer) const
{
    GCodeDrawer* drawer = screen ? screen->gcodeDrawer() : nullptr;
    LayerInfo info;
    // The -1 may be passed straight on: findLineOfLayerZ answers a negative line with -1.
    return drawer && drawer->layerInfo(layer, info) ? info.firstLine : -1;
}

void ZVPausedLayerSlider::paintEvent(QPaintEvent* event)
{
    QSlider::paintEvent(event);
    if (maximum() == 0)
        return;
    QPainter painter(this);
    painter.setPen(QPen(Qt::yellow, 1));
    for (Marker& m : markerMap) {
        // The groove follows the widget's size: place the tick where the handle stands now.
        m.rect = calcMarkerPos(m.layer);
        const int x = m.rect.center().x();
        painter.drawLine(x, 0, x, m.rect.height());
    }
}

void ZVPausedLayerSlider::drawPausedPlanes(const TarnVector2T<float>& min, const TarnVector2T<float>& max)
{
    GCodeDrawer* drawer = screen ? screen->gcodeDrawer() : nullptr;
    if (!drawer || markerMap.isEmpty())
        return;
    // Gives the filled planes a slightly greater depth, so that they do not flicker against G-code
    // surfaces at the same height. It is switched off after the loop so that later drawing is not
    // shifted.
    GL_CHECKED(glEnable, GL_POLYGON_OFFSET_FILL);
    GL_CHECKED(glPolygonOffset, 2.0f, 1.0f);
    for (const Marker& m : markerMap) {
        LayerInfo info;
        if (!drawer->layerInfo(m.layer, info))
            continue;
        // Height is the second axis of the scene, so the y of min and max goes into the third. A
        // layer at z 10 gets a slab from 9.9 to 10.1.
        Faces mesh
            = SimpleGeometry::box(TarnAABBox3(V3f(min.x, info.z - 0.1f, min.y), V3f(max.x, info.z + 0.1f, max.y)));
        const bool current = m.layer == value();
        glst.blendMode = 2;
        glst.color = current ? 0xFF8000 : 0xFF0000;
        glst.alpha = current ? 0.25f : 0.15f;
        GLList_Phong list;
        mesh.draw(list, false);
    }
    GL_CHECKED(glDisable, GL_POLYGON_OFFSET_FILL);
}
