#pragma once
// The on-screen buttons of the 3D view: plain objects (no widgets) drawn by the overlay painter in groups
// along the view's edges, one set of groups per main-window screen (0 objects, 1 supports, 2 G-code).
//
// BtnSys owns its groups, a group owns its buttons; both register themselves with their owner when
// constructed, and the construction order fixes search, drawing and mouse order and each button's list
// position (what a selection group's select callback receives). All sizes are UI units through UIS.
// Everything runs on the GUI thread, driven by the main window's animation step (update), the 3D view's
// overlay pass (draw) and its mouse tracker (processMouse). The classes know nothing of the main window:
// its state reaches them only through the predicates and callbacks it hands in.

#include <QPoint>
#include <QRect>
#include <QString>
#include <QVector>

#include <functional>

class BtnGrp;
class BtnSys;
class MouseState;

class Btn
{
public:
    // Appends itself to grp. isEnabled and isVisible must not be empty; an empty action is skipped.
    Btn(BtnGrp& grp, QString name, QString label, int icon, unsigned rgb, std::function<void()> action,
        std::function<bool()> isEnabled, std::function<bool()> isVisible, QString tooltip);
    ~Btn();
    Btn(const Btn&) = delete;
    Btn& operator=(const Btn&) = delete;

    BtnGrp* grp;
    QString name; // untranslated command name: keys the binding shown in the tooltip
    QString label; // drawn under the icon; what BtnSys::btn matches
    QString tooltipTemplate; // may hold "<<command>>" placeholders
    QString tooltip; // the template with the placeholders resolved (BtnSys::updateTooltips)
    bool pressed = false; // the left mouse button alone is held over the button
    bool hovered = false;
    bool selected = false; // the highlighted choice of a selection group
    float hoverFade = 0; // eases to 1 while not hovered, to 0 while hovered
    int icon; // atlas cell: high nibble row, low nibble column
    unsigned rgb; // 0xRRGGBB
    std::function<void()> action;
    std::function<bool()> isEnabled;
    std::function<bool()> isVisible;
    bool enabled = true; // the system-wide switch (BtnSys::enable); the main window may set it singly

    bool isActive() const { return enabled && isEnabled(); } // enabled in both senses
    int index() const; // slot among the shown buttons of the group; a hidden one gets the next shown slot
    QRect rect() const;
    // The label as drawn and its scale in the overlay font: on one line, smaller where it must be (down to
    // three quarters); else broken after blanks and hyphens into lines of whole words, smaller where the
    // widest word must be; only a word wider than the button even then is broken with a hyphen.
    QString shownLabel(float* scale = nullptr) const;
    QPoint downDir() const;
    BtnSys* sys() const;
    bool select(); // makes this the selected button of its group
    // Reports the choice of a selection group (select callback) and then runs the action; nothing while
    // disabled.
    void click();
    void draw();
    void drawBorder(const QRect& r, int rgb, int w);
    bool update(); // hover easing; true while it moves
    void processMouse(MouseState& ms);
};

class BtnGrp
{
public:
    // Appends itself to sys. An ASCII capital edge is lowered; an edge other than l, r, t, b is accepted
    // here and fails at the first layout.
    BtnGrp(
        BtnSys& sys, int screen, char edge, float offset, bool selectable,
        std::function<int()> selectedFn = [] { return 0; }, std::function<void(int)> selectFn = [](int) {});
    ~BtnGrp();
    BtnGrp(const BtnGrp&) = delete;
    BtnGrp& operator=(const BtnGrp&) = delete;

    QVector<Btn*> btns; // owned, in construction order
    BtnSys* sys;
    char edge; // 'l' left column, 'r' right column, 't' top row, 'b' bottom row
    float offset; // pitches from the centred position, negative towards the left or top
    bool selectable; // a selection group: one button a toggle, several a radio group
    float fade = 0; // 1 fully slid in, 0 fully out
    float fadeTarget = 1;
    int screen;
    std::function<int()> selectedFn; // which button is the current choice
    std::function<void(int)> selectFn; // the user chose a button

    QRect rect() const; // inclusive corners, view pixels, y down
    int buttonSize() const; // the system's button size on the group's screen
    QPoint downDir() const; // the unit step from the edge into the view
    QRect clipRect() const; // the page of the group's screen
    void fillRect(int x, int y, int w, int h, int rgb, float alpha);
    Btn* btn(const QString& text) const; // first label equal ignoring case; null when none
    // Selects the button at list position i (any other i clears all); true when a flag changed.
    bool select(int i);
    bool select(const Btn* b);
    void clear();
    void draw();
    bool update(float dt);
    void processMouse(MouseState& ms);
};

class BtnSys
{
public:
    BtnSys() = default;
    ~BtnSys();
    BtnSys(const BtnSys&) = delete;
    BtnSys& operator=(const BtnSys&) = delete;

    QVector<BtnGrp*> grps; // owned, in construction order
    int width = 640, height = 480; // the 3D view in pixels; the view sets them before drawing and mouse passes
    bool mouseDownOnBtn = false; // the current press began over an enabled button
    bool mouseDownElsewhere = false; // the current press began away from the buttons (or not with the left)
    QString tooltip; // what the view shows; null while hidden
    float tooltipAlpha = 0;
    Btn* clickedBtn = nullptr; // chosen during one mouse pass
    Btn* tooltipBtn = nullptr; // the highlighted button whose tooltip is shown
    // The slice buttons of the objects, supports and G-code screens ("Slice now!"); null until the main
    // window has built its buttons.
    Btn* sliceButtons[3] = {nullptr, nullptr, nullptr};

    Btn* btn(const QString& text) const; // first label equal ignoring case, groups in order; null when none
    // The side of the square buttons of a screen's groups: UIS(60), or less when the view is too small for the
    // screen's rows or columns at that size, so that every button lies whole inside the view.
    int buttonSize(int screen) const;
    void clear();
    void draw();
    bool update(float dt); // one animation step; true when something moved and the view must repaint
    void setFadeTargets(float t);
    void enable(bool on); // every button's switch
    Btn* highlightedBtn() const;
    // True while a press that began over an enabled button is held: the view then leaves the mouse alone.
    bool processMouse(MouseState& ms);
    // Every tooltip from its template, each "<<command>>" replaced by the keys shortcuts gives for it.
    void resolveTooltips(const std::function<QString(const QString&)>& shortcuts);
    // The same from a store of bindings that answers shortcuts(id): the command registry, or the options
    // dialog that edits it.
    template <class Store> void updateTooltips(const Store& store)
    {
        resolveTooltips([&store](const QString& command) { return store.shortcuts(command); });
    }

private:
    void prepareImage_IfNeeded();
    bool imagePrepared = false;
};

// A tooltip template with each "<<command>>" placeholder, one at a time, replaced by "(" + keys + ")"
// with the keys that shortcuts gives for that command, or by nothing when it gives none.
QString resolveTooltip(const QString& tooltipTemplate, const std::function<QString(const QString&)>& shortcuts);
