/*
 * Keeps the picture at full size and scales a fresh copy on each resize, so repeated resizing adds
 * no blur.
 */
#include "slicer/options/ZVClickableLabel.h"

ZVClickableLabel::ZVClickableLabel(QWidget* parent)
    : QLabel(parent)
{
    // Without it a QLabel would take its pixmap's size as its minimum and could not shrink again.
    setMinimumSize(1, 1);
    setScaledContents(false);
}

void ZVClickableLabel::setPixmap(const QPixmap& picture)
{
    unscaled = picture;
    QLabel::setPixmap(scaledPixmap());
}

QPixmap ZVClickableLabel::scaledPixmap() const
{
    if (unscaled.isNull())
        return unscaled;
    return unscaled.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

int ZVClickableLabel::heightForWidth(int width) const
{
    if (unscaled.isNull() || unscaled.width() == 0)
        return height();
    // Multiplied in 64 bits before dividing: a 400 x 200 picture at width 100 gives 50.
    return int(qint64(width) * unscaled.height() / unscaled.width());
}

QSize ZVClickableLabel::sizeHint() const { return QSize(width(), heightForWidth(width())); }

void ZVClickableLabel::mouseReleaseEvent(QMouseEvent*) { Q_EMIT clicked(); }

void ZVClickableLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    if (!unscaled.isNull())
        QLabel::setPixmap(scaledPixmap());
}
