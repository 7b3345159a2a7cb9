#pragma once
// A label that shows its picture scaled to its own size (aspect kept) and reports clicks of any button.

#include <QLabel>
#include <QPixmap>

class ZVClickableLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ZVClickableLabel(QWidget* parent = nullptr);

    QPixmap scaledPixmap() const;
    QSize sizeHint() const override;
    // Without a picture the label's current height, whatever the width.
    int heightForWidth(int width) const override;

Q_SIGNALS:
    void clicked();

public Q_SLOTS:
    void setPixmap(const QPixmap& picture);
    void resizeEvent(QResizeEvent* event) override;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPixmap unscaled;
};
