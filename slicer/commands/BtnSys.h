#pragma once
// The on-screen buttons of the 3D view, for now only what the main window switches: the three slice
// buttons ("Slice now!", labelled "Slice...", one per screen), kept in sliceButtons. They draw nothing and
// take no mouse input yet; the button groups, their drawing and tooltips come with the commands.

#include <QString>
#include <QVector>

class FrmOptions;
class MouseState;

struct Btn
{
    QString name;
    QString label;
    bool enabled = true;
};

class BtnSys
{
public:
    BtnSys();
    BtnSys(const BtnSys&) = delete;
    BtnSys& operator=(const BtnSys&) = delete;
    ~BtnSys();

    void enable(bool on); // every button of every group
    void draw() { }
    // True when the pointer is over a button or a button took the input.
    bool processMouse(MouseState&) { return false; }
    void updateTooltips(const FrmOptions&) { }
    // The buttons fade towards target (1 shown, 0 hidden); update eases them and tells whether they moved.
    void setFadeTargets(float target);
    bool update(float dt);

    int viewWidth = 0, viewHeight = 0, viewField = 0; // set by the overlay before drawing
    QString tooltip;
    float tooltipOpacity = 0;
    float fade = 1, fadeTarget = 1; // opacity of the buttons and where it goes
    QVector<Btn*> buttons; // owned, every group's buttons in order
};

// The slice buttons of the objects, supports and G-code screens; null while no BtnSys exists.
extern Btn* sliceButtons[3];
