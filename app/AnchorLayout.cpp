#include "app/AnchorLayout.h"

#include <QWidget>

namespace {

// The box of a control anchored to `edges`, at `box` in a window of size
// `created`, when the window measures `size`.
QRect anchoredBox(const QRect& box, int edges, QSize created, QSize size)
{
    using Edge = AnchorLayout::Edge;
    const QSize grown = size - created;
    QRect placed = box;
    if ((edges & Edge::Left) && (edges & Edge::Right))
        placed.setWidth(box.width() + grown.width());
    else if (edges & Edge::Right)
        placed.translate(grown.width(), 0);
    if ((edges & Edge::Top) && (edges & Edge::Bottom))
        placed.setHeight(box.height() + grown.height());
    else if (edges & Edge::Bottom)
        placed.translate(0, grown.height());
    return placed;
}

} // namespace

AnchorLayout::AnchorLayout(QWidget* window, QSize created)
    : QLayout(window)
    , m_created(created)
{
    setContentsMargins(0, 0, 0, 0);
    // The window's own size limits hold; the layout sets none.
    setSizeConstraint(QLayout::SetNoConstraint);
}

AnchorLayout::~AnchorLayout()
{
    for (const Anchored& anchored : m_items)
        delete anchored.item;
}

void AnchorLayout::addControl(QWidget* control, const QRect& box, int edges)
{
    addChildWidget(control);
    m_items.append({new QWidgetItem(control), box, edges});
    control->setGeometry(box);
    invalidate();
}

void AnchorLayout::addItem(QLayoutItem* item)
{
    // An item added without a box stays where it is as the window grows.
    m_items.append({item, item->geometry(), Left | Top});
}

QLayoutItem* AnchorLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items[index].item : nullptr;
}

QLayoutItem* AnchorLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return m_items.takeAt(index).item;
}

int AnchorLayout::count() const
{
    return int(m_items.size());
}

QSize AnchorLayout::sizeHint() const
{
    return m_created;
}

void AnchorLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    // The boxes as given, unbounded: QLayoutItem::setGeometry would keep a
    // control within its size hints and the window.
    for (const Anchored& anchored : m_items) {
        if (QWidget* control = anchored.item->widget())
            control->setGeometry(anchoredBox(anchored.box, anchored.edges, m_created, rect.size()));
    }
}
