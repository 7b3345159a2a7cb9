#pragma once
// Widget-side helpers of both programs: the dark theme, the standard message boxes, window placement,
// and the small easing functions behind the slicer's animations. GUI thread only, except the pure
// functions animationT, follow, followRGB, toInt and calcSteepnessNormalY.

#include <QColor>
#include <QString>

#include <functional>

class QAbstractButton;
class QApplication;
class QDoubleSpinBox;
class QIcon;
class QMessageBox;
class QWidget;

// Fusion style, Arial 12, the dark palette and the pale-yellow tool-tip style sheet.
void setDarkTheme(QApplication& app);
extern const char* const kToolTipStyleSheet;

// Modal boxes titled "Zyvane" with one OK button, centred on the screen of the active window (the primary screen
// when there is none).
void showErrorMessage(const QString& text);
void showMessage(const QString& text);
void showWarningMessage(const QString& text);

// Runs a fully built message box and returns the button the user clicked (null when closed otherwise).
// The default shows the box modally, its long words made breakable, over the window the user works in when the box
// has no program window as its parent, kept whole on that window's screen; tests install a runner that inspects
// the box (its texts as given) and answers at once. An empty runner restores the default.
using MessageBoxRunner = std::function<QAbstractButton*(QMessageBox&)>;
void setMessageBoxRunner(MessageBoxRunner runner);
QAbstractButton* runMessageBox(QMessageBox& box);
// The same box opened without waiting for it (no nested event loop: timers, sockets and ticks run on while it is
// shown): it blocks input to its parent's window only, `done`, when given, gets the clicked
// button once it closes, and the box deletes itself then. A test runner answers it before this returns.
void openMessageBox(QMessageBox* box, std::function<void(QAbstractButton*)> done = {});
// The plain text with a zero-width space after each separator (/ \ _ - . , ; :) of a word longer than 24
// characters, and after every 24 characters of such a word without one, so that a word-wrapped label can break
// a long path or file name instead of cutting it off; shorter words and rich text stay as they are.
QString breakableText(const QString& text);

bool getAlwaysOnTop(QWidget* window);
void setAlwaysOnTop(QWidget* window, bool on); // pop-ups, tool windows and tool tips are left alone
QWidget* findWidget(const QString& objectName); // top-level widgets only; null when none
void alignPopup(QWidget* popup, QWidget* anchor); // below the anchor, or above it near the screen bottom
// Keeps a window whole on the screen of `anchor`'s window (its own screen when there is no anchor): its size
// capped to the screen's available area less the window frame, centred over the anchor's window when one is
// given, then moved inside the area. Called before a window shows and after it sized itself. A window manager
// frames a window only after it is shown: the window is placed again, by its real frame, once it has one.
void fitWindowToScreen(QWidget& window, const QWidget* anchor = nullptr);
void postMouseUp(QWidget* widget); // a posted left-button release at (0, 0)
// For code that refreshes widgets on every tick: Qt's setIcon and setValue repaint the widget even when nothing
// changes, and a repaint of any widget composes the whole window again, GL views included. These change the
// widget only when what it shows changes.
void refreshIcon(QAbstractButton* button, const QIcon& icon);
void refreshValue(QDoubleSpinBox* box, double value);

// 1 - base^(30 t) for t below the limit, else 1: a frame-rate independent easing factor.
float animationT(float t, float base, float limit);
// Steps value towards target; snaps onto it within the tolerance. True when the value changed.
bool follow(float& value, float target, float factor, float tolerance);
// Steps a 0xRRGGBB colour towards target; snaps within the tolerance (sum of channel differences).
// True while the colour is still moving, false on the step that snaps.
bool followRGB(int& colour, int target, float factor, int tolerance);
int toInt(const QColor& colour); // 0xAABBGGRR
float calcSteepnessNormalY(float angle); // -cos(90 - angle degrees)
