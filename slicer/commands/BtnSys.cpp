#include "slicer/commands/BtnSys.h"

#include "common/guihelpers.h"
#include "common/utils.h"
#include "common/values.h"
#include "slicer/render/GL.h"
#include "slicer/render/GLState.h"
#include "slicer/viewer/MouseState.h"
#include "slicer/viewer/ViewerWindow.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

// Neighbours overlap by one pixel line (the negative overlap), so that they share their frame line. The button
// size is the system's for the group's screen (BtnSys::buttonSize): smaller in a view too small for the full one.
int fullSize() { return UIS(60); }
int margin() { return UIS(6); }
int overlap() { return UIS(-1); }

const unsigned kFrameRgb = rgbLerp(0x393E40, 0xFFFFFF, 32);
const unsigned kShadowRgb = 0x393E40;
const unsigned kMarkerRgb = 0xF0FF00;
const unsigned kPressedRgb = 0xC0C0C0;
const unsigned kHoverRgb = 0x808080;

[[noreturn]] void unknownEdge() { raiseError("BtnGrp.edge unknown enum"); }

// Inclusive corners, as the drawing rules give them.
QRect corners(int x1, int y1, int x2, int y2) { return QRect(QPoint(x1, y1), QPoint(x2, y2)); }

void fill(const QRect& r, unsigned rgb, float alpha = 1) { glst.font.fillRectRGB(r, int(rgb), alpha); }

} // namespace

// ---- Btn ----

Btn::Btn(BtnGrp& grp, QString name, QString label, int icon, unsigned rgb, std::function<void()> action,
    std::function<bool()> isEnabled, std::function<bool()> isVisible, QString tooltip)
    : grp(&grp)
    , name(std::move(name))
    , label(std::move(label))
    , tooltipTemplate(std::move(tooltip))
    , icon(icon)
    , rgb(rgb)
    , action(std::move(action))
    , isEnabled(std::move(isEnabled))
    , isVisible(std::move(isVisible))
{
    Q_ASSERT(this->isEnabled && this->isVisible);
    grp.btns.append(this);
}

Btn::~Btn()
{
    // The system and the main window keep plain pointers to buttons; none may outlive its button.
    BtnSys* s = sys();
    for (Btn*& slice : s->sliceButtons)
        if (slice == this)
            slice = nullptr;
    if (s->tooltipBtn == this)
        s->tooltipBtn = nullptr;
    if (s->clickedBtn == this)
        s->clickedBtn = nullptr;
}

int Btn::index() const
{
    int slot = 0;
    for (const Btn* b : grp->btns) {
        if (b == this)
            return slot;
        if (b->isVisible())
            ++slot;
    }
    raiseError("Fatal error: Btn::index() failed");
}

QRect Btn::rect() const
{
    const QRect g = grp->rect();
    const int size = grp->buttonSize();
    QRect r(g.left() + margin(), g.top() + margin(), size, size);
    const int along = index() * (size + overlap());
    if (grp->edge == 't' || grp->edge == 'b')
        r.translate(along, 0);
    else
        r.translate(0, along);
    return r;
}

QString Btn::shownLabel(float* scale) const
{
    // Down to this scale a caption still reads well; below it the caption takes more lines instead.
    constexpr float kLeastScale = 0.75f;
    const GlFont& font = glst.font;
    const float room = float(grp->buttonSize() - 4); // the border and one pixel of air on each side
    const auto width = [&font](const QString& text, float s) { return float(font.calcWidth(text)) * s; };
    float s = 1;
    // One line under the icon, smaller where it must be: a second line would lie over the icon.
    const float whole = width(label, 1);
    if (whole > room && whole * kLeastScale <= room)
        s = room / whole;
    if (scale)
        *scale = s;
    if (width(label, s) <= room + 1e-3f)
        return label;
    // Words, each with the hyphen that may end it: a line may break after a blank or a hyphen.
    QStringList pieces;
    QString piece;
    for (const QChar c : label) {
        if (c != ' ')
            piece += c;
        if ((c == ' ' || c == '-') && !piece.isEmpty()) {
            pieces << piece;
            piece.clear();
        }
    }
    if (!piece.isEmpty())
        pieces << piece;
    // Whole words, smaller where the widest must be; only a word wider than the button at the least scale is
    // broken with a hyphen where the room ends.
    float widest = 0;
    for (const QString& p : pieces)
        widest = std::max(widest, width(p, 1));
    s = std::clamp(room / widest, kLeastScale, 1.0f);
    if (scale)
        *scale = s;
    for (int i = 0; i < pieces.size(); ++i) {
        const QString word = pieces[i];
        int fit = word.size();
        while (fit > 1 && width(word.left(fit) + (fit < word.size() ? "-" : ""), s) > room + 1e-3f)
            --fit;
        if (fit < word.size()) {
            pieces[i] = word.left(fit) + '-';
            pieces.insert(i + 1, word.mid(fit));
        }
    }
    QStringList lines;
    for (const QString& p : pieces) {
        if (!lines.isEmpty()) {
            const QString joined = lines.last() + (lines.last().endsWith('-') ? "" : " ") + p;
            if (width(joined, s) <= room + 1e-3f) {
                lines.last() = joined;
                continue;
            }
        }
        lines << p;
    }
    return lines.join('\n');
}

QPoint Btn::downDir() const { return grp->downDir(); }

BtnSys* Btn::sys() const { return grp->sys; }

bool Btn::select() { return grp->select(this); }

void Btn::click()
{
    if (!isActive())
        return;
    if (grp->selectable)
        grp->selectFn(grp->btns.size() == 1 ? (selected ? 0 : 1) : int(grp->btns.indexOf(this)));
    if (action)
        action();
}

void Btn::drawBorder(const QRect& r, int rgb, int w)
{
    const int x1 = r.left(), y1 = r.top(), x2 = r.right(), y2 = r.bottom();
    fill(corners(x1, y1, x2 - 1, y1 + w - 1), unsigned(rgb));
    fill(corners(x1, y2 - w, x2 - 1, y2 - 1), unsigned(rgb));
    fill(corners(x1, y1, x1 + w - 1, y2 - 1), unsigned(rgb));
    fill(corners(x2 - w, y1, x2 - 1, y2 - 1), unsigned(rgb));
}

void Btn::draw()
{
    if (!isVisible())
        return;
    GlFont& font = glst.font;
    const bool en = isActive();
    const QRect r = rect();
    const unsigned face = rgbLerp(rgb, 0xFFFFFF, unsigned((1 - hoverFade) * 64));
    QRect shown = r;
    const bool chosen = en && selected && grp->selectable;
    if (!en) {
        fill(r, face, 0.15f);
    } else {
        if (chosen) {
            const int x1 = r.left(), y1 = r.top(), x2 = r.right(), y2 = r.bottom();
            if (grp->edge == 't') {
                fill(corners(x1 - 1, y1, x2, y1 + UIS(6)), kShadowRgb);
                fill(corners(x1 + 1, y1 + 1, x2 - 1, y1 + UIS(2)), kMarkerRgb);
            } else if (grp->edge == 'r') {
                fill(corners(x2 - UIS(6), y1, x2, y2), kShadowRgb);
                fill(corners(x2 - UIS(2) - 1, y1 + 1, x2 - 2, y2 - 1), kMarkerRgb);
            } else {
                raiseError("Btn::draw() selected: not inmplemented on this edge");
            }
            shown.translate(downDir() * UIS(6));
        }
        font.fillRectRGB_gradient(shown, int(face), 1);
        const unsigned lightened = rgbLerp(rgb, 0xFFFFFF, 64);
        const unsigned border
            = pressed ? kPressedRgb : rgbLerp(kHoverRgb, lightened, unsigned(std::max(0.0f, hoverFade) * 255));
        const int width = pressed ? 3 : chosen ? 1 : hovered ? 2 : 1;
        drawBorder(shown, int(border), width);
        const int x1 = shown.left(), y1 = shown.top(), x2 = shown.right(), y2 = shown.bottom();
        fill(corners(x1 - 1, y1 - 1, x2, y1), kFrameRgb);
        fill(corners(x1 - 1, y2 - 1, x2, y2), kFrameRgb);
        fill(corners(x1 - 1, y1 - 1, x1, y2), kFrameRgb);
        fill(corners(x2 - 1, y1 - 1, x2, y2), kFrameRgb);
    }
    const int x1 = shown.left(), y1 = shown.top(), x2 = shown.right(), y2 = shown.bottom();
    font.drawIcon(corners(x1 - 1, y1 - 5, x2 + 2, y2 - 2), icon, en);
    font.defaultColor = en ? 7 : 8;
    float scale = 1;
    const QString caption = shownLabel(&scale);
    font.draw((x1 + x2) / 2, y2 - 2, "BC", caption, false, false, -1, 1, scale);
    font.defaultColor = 7;
}

bool Btn::update()
{
    const float t = hovered ? 0 : 1;
    hoverFade = 0.15f * t + 0.85f * hoverFade;
    if (std::fabs(hoverFade - t) < 0.01f) {
        hoverFade = t;
        return false;
    }
    return true;
}

void Btn::processMouse(MouseState& ms)
{
    // A hidden button's rectangle is the slot of the next shown one: it must not take that button's
    // hover or click.
    if (!isVisible()) {
        hovered = pressed = false;
        return;
    }
    // A button that turned inactive under the pointer (Redo once nothing is left to redo, every button
    // during a job) lets go of its hover when the pointer moves on, else its hint stayed on screen for good.
    if (!isActive()) {
        hovered = pressed = false;
        return;
    }
    BtnSys& s = *sys();
    if (s.mouseDownElsewhere) {
        hovered = false;
        return;
    }
    const MouseSample& m = ms.current;
    hovered = rect().contains(m.x, m.y);
    if (!hovered) {
        pressed = false;
        return;
    }
    pressed = m.buttons == Qt::LeftButton;
    if (m.button == 1 && ms.justPressed)
        s.mouseDownOnBtn = true;
    else if (ms.previous.button == 1 && ms.justReleased && s.mouseDownOnBtn && !s.clickedBtn)
        s.clickedBtn = this;
}

// ---- BtnGrp ----

BtnGrp::BtnGrp(BtnSys& sys, int screen, char edge, float offset, bool selectable, std::function<int()> selectedFn,
    std::function<void(int)> selectFn)
    : sys(&sys)
    , edge(edge >= 'A' && edge <= 'Z' ? char(edge - 'A' + 'a') : edge)
    , offset(offset)
    , selectable(selectable)
    , screen(screen)
    , selectedFn(std::move(selectedFn))
    , selectFn(std::move(selectFn))
{
    Q_ASSERT(this->selectedFn && this->selectFn);
    sys.grps.append(this);
}

BtnGrp::~BtnGrp() { clear(); }

int BtnGrp::buttonSize() const { return sys->buttonSize(screen); }

QRect BtnGrp::rect() const
{
    const int S = buttonSize(), M = margin(), O = overlap(), P = S + O;
    const int W = sys->width, H = sys->height;
    const int n = btns.size();
    const bool row = edge == 't' || edge == 'b';
    if (!row && edge != 'l' && edge != 'r')
        unknownEdge();
    const int gw = row ? n * P + 2 * M - O : S + 2 * M;
    const int gh = row ? S + 2 * M : n * P + 2 * M - O;
    const int off = int(float(P) * offset);
    const float v = (fade - 1) * 1.2f;
    const int sx = int(v * float(gw)), sy = int(v * float(gh));
    int x1 = 0, y1 = 0;
    switch (edge) {
    case 't':
        x1 = ((W - gw) >> 1) + off;
        y1 = sy - M;
        break;
    case 'b':
        x1 = ((W - gw) >> 1) + off;
        y1 = H - gh + M - sy;
        break;
    case 'l':
        x1 = sx - M;
        y1 = ((H - gh) >> 1) + off;
        break;
    default: // 'r'
        x1 = W - gw + M - sx;
        y1 = ((H - gh) >> 1) + off;
        break;
    }
    // During a slide the groups take the layout of the next whole screen in its direction at once.
    const float a = screenId_animated;
    const float k = a < float(screenId) ? std::ceil(a) : std::floor(a);
    const int dx = int(std::lround(double(W) * (double(screen) - double(k))));
    return QRect(x1 + dx, y1, gw, gh);
}

QPoint BtnGrp::downDir() const
{
    switch (edge) {
    case 'l':
        return {1, 0};
    case 'r':
        return {-1, 0};
    case 't':
        return {0, 1};
    case 'b':
        return {0, -1};
    default:
        unknownEdge();
    }
}

QRect BtnGrp::clipRect() const
{
    const int left = int(std::lround(double(sys->width) * (double(screen) - double(screenId_animated))));
    return corners(left, 0, left + sys->width - 1, sys->height - 1);
}

// Each group lies around the middle of its edge, |offset| pitches from it and n / 2 pitches wide on each side; the
// widest row must fit half the view's width on its side, the tallest column half its height. The pitch that lets
// every group of the screen do so, less the pixels the layout's rounding may add, gives the size; never more than
// the full size, and never so small that an icon could not be told.
int BtnSys::buttonSize(int screen) const
{
    const int full = fullSize(), O = overlap();
    float row = 0, column = 0; // the largest half extents, in pitches
    for (const BtnGrp* g : grps) {
        if (g->screen != screen || g->btns.isEmpty())
            continue;
        const float half = std::fabs(g->offset) + float(g->btns.size()) / 2;
        float& most = g->edge == 't' || g->edge == 'b' ? row : column;
        most = std::max(most, half);
    }
    constexpr int kRounding = 2;
    int pitch = full + O;
    if (row > 0)
        pitch = std::min(pitch, int(float(width / 2 - kRounding) / row));
    if (column > 0)
        pitch = std::min(pitch, int(float(height / 2 - kRounding) / column));
    return std::max(pitch - O, std::min(full, UIS(30)));
}

void BtnGrp::fillRect(int x, int y, int w, int h, int rgb, float alpha)
{
    const QRect r = QRect(x, y, w, h).intersected(clipRect());
    if (!r.isEmpty())
        fill(r, unsigned(rgb), alpha);
}

Btn* BtnGrp::btn(const QString& text) const
{
    for (Btn* b : btns)
        if (sameText(b->label, text))
            return b;
    return nullptr;
}

bool BtnGrp::select(int i)
{
    bool changed = false;
    for (int k = 0; k < btns.size(); ++k) {
        const bool on = k == i;
        changed |= btns[k]->selected != on;
        btns[k]->selected = on;
    }
    return changed;
}

bool BtnGrp::select(const Btn* b) { return select(int(btns.indexOf(const_cast<Btn*>(b)))); }

void BtnGrp::clear()
{
    qDeleteAll(btns);
    btns.clear();
}

void BtnGrp::draw()
{
    if (fade <= 0)
        return;
    if (screenId_animated == float(screenId) && screen != screenId)
        return;
    for (Btn* b : btns)
        b->draw();
}

bool BtnGrp::update(float dt)
{
    bool changed = false;
    if (selectable) {
        const int v = selectedFn();
        changed |= btns.size() == 1 ? select(v == 0 ? -1 : 0) : select(v);
    }
    changed |= follow(fade, fadeTarget, animationT(std::min(dt, 0.05f), 0.6f, 0.25f), 0.01f);
    for (Btn* b : btns)
        changed |= b->update();
    return changed;
}

void BtnGrp::processMouse(MouseState& ms)
{
    for (Btn* b : btns)
        b->processMouse(ms);
}

// ---- BtnSys ----

BtnSys::~BtnSys() { clear(); }

Btn* BtnSys::btn(const QString& text) const
{
    for (const BtnGrp* g : grps)
        if (Btn* b = g->btn(text))
            return b;
    return nullptr;
}

void BtnSys::clear()
{
    qDeleteAll(grps);
    grps.clear();
    tooltipBtn = nullptr;
    clickedBtn = nullptr;
}

void BtnSys::prepareImage_IfNeeded()
{
    if (imagePrepared)
        return;
    if (!fileExists(resFileName("icons.png")))
        raiseError("Fatal error: BtnSys::prepareImage() file not found");
    imagePrepared = true;
}

void BtnSys::draw()
{
    prepareImage_IfNeeded();
    for (BtnGrp* g : grps)
        g->draw();
}

bool BtnSys::update(float dt)
{
    bool changed = false;
    for (BtnGrp* g : grps)
        changed |= g->update(dt);
    Btn* h = highlightedBtn();
    if (h != tooltipBtn) {
        tooltipBtn = h;
        if (h)
            tooltip = h->tooltip;
        changed = true;
    }
    changed |= h ? follow(tooltipAlpha, 1, 0.4f, 0.05f) : follow(tooltipAlpha, 0, 0.12f, 0.05f);
    // The text stays while the tooltip fades out, so it fades with what it showed.
    if (tooltipAlpha == 0)
        tooltip = QString();
    return changed;
}

void BtnSys::setFadeTargets(float t)
{
    for (BtnGrp* g : grps)
        g->fadeTarget = t;
}

void BtnSys::enable(bool on)
{
    for (BtnGrp* g : grps)
        for (Btn* b : g->btns)
            b->enabled = on;
}

Btn* BtnSys::highlightedBtn() const
{
    for (const BtnGrp* g : grps)
        for (Btn* b : g->btns)
            if (b->hovered)
                return b;
    return nullptr;
}

bool BtnSys::processMouse(MouseState& ms)
{
    clickedBtn = nullptr;
    auto pass = [&] {
        for (BtnGrp* g : grps)
            g->processMouse(ms);
    };
    pass();
    if (ms.justPressed && !mouseDownOnBtn)
        mouseDownElsewhere = true;
    if (ms.current.buttons == 0) {
        mouseDownOnBtn = false;
        if (mouseDownElsewhere) {
            // Hover shows again at once, not only at the next mouse move.
            mouseDownElsewhere = false;
            pass();
        }
    }
    if (clickedBtn && clickedBtn->isActive())
        clickedBtn->click();
    return mouseDownOnBtn;
}

QString resolveTooltip(const QString& tooltipTemplate, const std::function<QString(const QString&)>& shortcuts)
{
    static const QRegularExpression placeholder("<<(.*?)>>");
    QString out;
    int done = 0;
    auto it = placeholder.globalMatch(tooltipTemplate);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += tooltipTemplate.mid(done, m.capturedStart() - done);
        const QString keys = shortcuts(m.captured(1));
        if (!keys.isEmpty())
            out += "(" + keys + ")";
        done = m.capturedEnd();
    }
    return out + tooltipTemplate.mid(done);
}

void BtnSys::resolveTooltips(const std::function<QString(const QString&)>& shortcuts)
{
    for (BtnGrp* g : grps)
        for (Btn* b : g->btns)
            b->tooltip = resolveTooltip(b->tooltipTemplate, shortcuts);
}
