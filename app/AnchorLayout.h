#pragma once

#include <QLayout>
#include <QList>
#include <QRect>
#include <QSize>

// Keeps each control's distances to the window edges it is anchored to as the
// window is resized: anchored to the left and the right, a control widens
// with the window; to the right alone, it moves with it; likewise top and
// bottom. The boxes are given for the window's size at creation, and nothing
// else constrains them: controls may overlap or reach past the window's edge
// when it is made smaller than that, as no other layout of Qt's allows.
class AnchorLayout : public QLayout
{
public:
    enum Edge { Left = 1, Top = 2, Right = 4, Bottom = 8 };

    // A layout for `window`, whose content area measures `created` at first.
    AnchorLayout(QWidget* window, QSize created);
    ~AnchorLayout() override;

    // Places `control`, a child of the window, at `box` and keeps its
    // distances to the `edges` (a combination of Edge).
    void addControl(QWidget* control, const QRect& box, int edges);

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    struct Anchored
    {
        QLayoutItem* item;
        QRect box;
        int edges;
    };

    QSize m_created;
    QList<Anchored> m_items;
};
