/*
 * Draws a fading ring of spokes onto a device it is given, and lays it over a parent widget while
 * work runs. The timer only turns the angle and asks for an update; the fade advances inside
 * paintOverGLWidget, which also ends the timer once the fade-out is complete. A stop therefore
 * needs further paints to take effect, and the overlay supplies one itself before it hides.
 */
#include "slicer/commands/ZVProgressIndicator.h"

#include <QImage>
#include <QPainter>

#include <algorithm>

ZVProgressIndicator::ZVProgressIndicator(QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::NoFocus);
}

void ZVProgressIndicator::startAnimation(float fadeInSpeed)
{
    // The opacity is kept, so a start during a fade-out reverses it from where it is.
    angle = 0;
    fadeSpeed = fadeInSpeed;
    if (timerId == -1)
        timerId = startTimer(delay, Qt::CoarseTimer);
}

void ZVProgressIndicator::stopAnimation(float fadeOutSpeed)
{
    // The timer keeps turning the ring until the fade-out has ended.
    fadeSpeed = -fadeOutSpeed;
    update();
}

void ZVProgressIndicator::setAnimationDelay(int newDelay)
{
    delay = newDelay;
    // A running timer keeps the interval it was started with, so it is replaced.
    if (timerId != -1) {
        killTimer(timerId);
        timerId = startTimer(delay, Qt::CoarseTimer);
    }
}

void ZVProgressIndicator::setDisplayedWhenStopped(bool state)
{
    displayedWhenStopped = state;
    update();
}

void ZVProgressIndicator::setColor(QColor newColor)
{
    // Its owner sets the colour in every paint: a repaint asked for here would ask for the next paint.
    if (newColor == color)
        return;
    color = newColor;
    update();
}

void ZVProgressIndicator::timerEvent(QTimerEvent*)
{
    angle = (angle + 30) % 360;
    update();
}

void ZVProgressIndicator::paintOverGLWidget(QPaintDevice* device)
{
    if (!displayedWhenStopped && !isAnimated())
        return;

    const int w = device->width();
    const int h = device->height();
    // With a device of 1000 x 800 the size is 48, outerR 23, innerR 8, len 15 and thickness 3.
    const int size = static_cast<int>(static_cast<float>(std::min(w, h)) * scale);

    QPainter p(device);
    p.setRenderHint(QPainter::Antialiasing);

    const double outer = (size - 1) * 0.5;
    const int outerR = static_cast<int>(outer);
    const int innerR = static_cast<int>(outer * 0.38);
    const int len = outerR - innerR;
    // Small spinners get relatively thicker spokes, or they would vanish.
    const int thickness = static_cast<int>((size <= 32 ? 0.35 : 0.23) * len);
    const int radius = thickness / 2;
    const int x0 = static_cast<int>(-thickness * 0.5);
    const int y0 = -outerR;

    p.setPen(Qt::NoPen);
    for (int i = 0; i < 12; ++i) {
        QColor spoke = color;
        // Spoke 0 leads at full strength and the others trail behind it: spoke 3 stands 90 degrees
        // back with 0.75 of the opacity.
        spoke.setAlphaF((1.0f - static_cast<float>(i) / 12.0f) * opacity);
        p.setBrush(spoke);
        p.save();
        // The centre lies one size in from both edges, which leaves about half a size free around
        // the ring.
        p.translate(w - size, h - size);
        p.rotate(angle - 30 * i);
        p.drawRoundedRect(x0, y0, thickness, len, radius, radius, Qt::AbsoluteSize);
        p.restore();
    }
    p.end();

    // Advanced after drawing, so the first paint of a fade-in from 0 still shows nothing.
    opacity += fadeSpeed;
    if (opacity >= 1) {
        opacity = 1;
        fadeSpeed = 0;
    } else if (opacity < 0) {
        opacity = 0;
        fadeSpeed = 0;
        if (timerId != -1) // a spinner shown while stopped has none
            killTimer(timerId);
        timerId = -1;
    }
}

ZVProgressOverlay::ZVProgressOverlay(QWidget* parent)
    : QWidget(parent)
    , spinner(this)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    // The overlay paints the spinner itself, so the child widget must not show; its timer runs all
    // the same.
    spinner.QWidget::hide();
    QWidget::hide();
}

void ZVProgressOverlay::start(const QColor& colour)
{
    setGeometry(parentWidget()->rect());
    raise();
    show();
    spinner.setColor(colour);
    spinner.startAnimation(1.0f);
    paintScratch();
    // No real angle is -1, so the first showTurn paints.
    shownAngle = -1;
}

void ZVProgressOverlay::stop()
{
    // A step of 2 takes any opacity from 0 to 1 below 0 in a single paint, which kills the timer.
    spinner.stopAnimation(2.0f);
    paintScratch();
    hide();
}

void ZVProgressOverlay::showTurn()
{
    // The angle moves only when the timer event is handled, so the work has to pump events between
    // reports.
    if (spinner.currentAngle() == shownAngle)
        return;
    shownAngle = spinner.currentAngle();
    repaint();
}

void ZVProgressOverlay::paintEvent(QPaintEvent*) { spinner.paintOverGLWidget(this); }

void ZVProgressOverlay::paintScratch()
{
    QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
    spinner.paintOverGLWidget(&scratch);
}
