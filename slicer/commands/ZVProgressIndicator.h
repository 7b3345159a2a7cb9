#pragma once
// The busy spinner of the setting-preview view: twelve rounded spokes near the bottom-right corner,
// turning in 30-degree steps and fading in and out. It paints nothing by itself: its owner, a GL view,
// calls paintOverGLWidget at the end of each of its own paints, so the spinner lands on top of the GL
// picture. The fade advances once per owner paint, not per unit of time.

#include <QColor>
#include <QWidget>

class ZVProgressIndicator : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int delay READ animationDelay WRITE setAnimationDelay)
    Q_PROPERTY(bool displayedWhenStopped READ isDisplayedWhenStopped WRITE setDisplayedWhenStopped)
    Q_PROPERTY(QColor color READ spinnerColor WRITE setColor)

public:
    explicit ZVProgressIndicator(QWidget* parent = nullptr);

    // Fade in or out at the given step per paint. They leave the widget's own visibility alone.
    using QWidget::hide;
    using QWidget::show;
    void show(float speed) { startAnimation(speed); }
    void hide(float speed) { stopAnimation(speed); }

    bool isAnimated() const { return timerId != -1; }
    bool isDisplayedWhenStopped() const { return displayedWhenStopped; }
    int animationDelay() const { return delay; }
    QColor spinnerColor() const { return color; }
    float currentOpacity() const { return opacity; }
    float fadeStep() const { return fadeSpeed; } // per paint: above 0 fading in, below 0 fading out
    int currentAngle() const { return angle; }

    QSize sizeHint() const override { return {20, 20}; }
    int heightForWidth(int w) const override { return w; }

    // Draws the spinner over whatever the device already shows, then advances the fade.
    void paintOverGLWidget(QPaintDevice* device);

public Q_SLOTS:
    void startAnimation(float fadeInSpeed);
    void startAnimation() { startAnimation(0.03f); }
    void stopAnimation(float fadeOutSpeed);
    void stopAnimation() { stopAnimation(0.03f); }
    void setAnimationDelay(int delay);
    void setDisplayedWhenStopped(bool state);
    void setColor(QColor color);

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    float scale = 0.06f; // of the smaller side of the device painted on
    float opacity = 0; // of the whole spinner, 0..1
    float fadeSpeed = 0; // added to opacity after each paint; 0 at rest
    int angle = 0; // of the leading spoke, degrees, a multiple of 30
    int timerId = -1; // the running animation timer, -1 when none
    int delay = 40; // animation interval, ms
    bool displayedWhenStopped = false;
    QColor color = Qt::gray;
};

// The spinner over the whole of its parent (a dialog, a 3D view), above the parent's children, while work runs
// on the GUI thread and pumps events. The spinner draws itself onto this overlay's paint; the overlay lets every
// click through.
class ZVProgressOverlay : public QWidget
{
public:
    explicit ZVProgressOverlay(QWidget* parent);
    void start(const QColor& colour);
    void stop();
    // From the work's progress report: paints at once when the spinner has turned since it was last painted, as
    // the report may come before the event loop would paint.
    void showTurn();
    ZVProgressIndicator spinner;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    // The spinner fades per paint: a paint onto a scratch picture makes it whole before the first real one,
    // and after the last one stops its timer, which would otherwise turn on behind the hidden overlay.
    void paintScratch();
    int shownAngle = -1;
};
