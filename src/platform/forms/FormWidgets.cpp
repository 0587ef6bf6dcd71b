/*
 * Draws the form controls Qt lacks and converts pictures into the images those widgets show.
 * DisplayImage turns a picture's mask or white transparency into per-pixel alpha, and Canvas uses
 * it for a backdrop when no paint handler is set. TabPanel keeps one full-size page per tab and
 * shows only the page its QTabBar selects. Rectangle and Line paint solid fills and repaint
 * whenever a setter changes a colour or width.
 */
#include "platform/forms/FormWidgets.h"

#include "platform/imaging/Graphics.h"

#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>

namespace Forms
{

// Alpha comes from the mask when the picture has one, otherwise from white pixels when Transparent
// is set.
QImage DisplayImage(const Picture& picture)
{
    const QImage& source = picture.Image();
    if (!picture.HasMask() && !picture.Transparent)
        return source;
    QImage out = source.convertToFormat(QImage::Format_ARGB32);
    const Picture* mask = picture.HasMask() ? const_cast<Picture&>(picture).Mask(false).get() : nullptr;
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            int alpha = 255;
            // The mask's grey level inverts into alpha: black (0) gives 255, white gives 0, and
            // grey 128 gives 127. Pixels outside a smaller mask fall through to the white test.
            if (mask && x < mask->Width() && y < mask->Height())
                alpha = 255 - qGray(mask->Image().pixel(x, y));
            else if (picture.Transparent && (line[x] & 0xFFFFFF) == 0xFFFFFF)
                alpha = 0;
            // Every pixel gets its alpha rewritten, so any alpha in the source is replaced.
            line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), alpha);
        }
    }
    return out;
}

BevelButton::BevelButton(QWidget* parent) : QToolButton(parent)
{
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
}

void BevelButton::SetType(int type)
{
    m_type = type;
    // Only type 0 is not checkable, so toggle and sticky buttons both keep a checked state.
    setCheckable(type != 0);
}

void BevelButton::nextCheckState()
{
    // A click on a sticky button only ever checks it. Only setChecked(false) from code raises it
    // again.
    if (m_type == 2)
        setChecked(true);
    else
        QToolButton::nextCheckState();
}

TabPanel::TabPanel(const QStringList& tabs, QWidget* parent) : QWidget(parent)
{
    for (int i = 0; i < tabs.size(); ++i) {
        auto* page = new QWidget(this);
        page->setObjectName(QStringLiteral("page%1").arg(i + 1));
        // Only the first page starts visible, matching the bar's initial index of 0.
        page->setVisible(i == 0);
        m_pages.push_back(page);
    }
    m_bar = new QTabBar(this);
    m_bar->setDrawBase(false);
    m_bar->setExpanding(false);
    for (const QString& tab : tabs)
        m_bar->addTab(tab);
    // The pages are created before the bar and cover the whole panel, so the bar must be raised to
    // stay clickable.
    m_bar->raise();
    // The page switches before ValueChanged, so receivers already see the new page.
    connect(m_bar, &QTabBar::currentChanged, this, [this](int value) {
        ShowPage(value);
        Q_EMIT ValueChanged(value);
    });
}

int TabPanel::Value() const
{
    return m_bar->currentIndex();
}

void TabPanel::SetValue(int value)
{
    m_bar->setCurrentIndex(value);
}

QWidget* TabPanel::Page(int value) const
{
    return value >= 0 && value < Count() ? m_pages[static_cast<size_t>(value)] : nullptr;
}

void TabPanel::ShowPage(int value)
{
    for (int i = 0; i < Count(); ++i)
        m_pages[static_cast<size_t>(i)]->setVisible(i == value);
}

void TabPanel::resizeEvent(QResizeEvent*)
{
    for (QWidget* page : m_pages)
        page->setGeometry(rect());
    // The bar is centred and never wider than the panel. A 400-pixel panel with a 150-pixel bar
    // places the bar at x = 125.
    const int barWidth = std::min(m_bar->sizeHint().width(), width());
    m_bar->setGeometry((width() - barWidth) / 2, 0, barWidth, m_bar->sizeHint().height());
}

void TabPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(this);
    // The frame starts halfway down the bar, so the tabs straddle its top edge.
    const int top = m_bar->sizeHint().height() / 2;
    frame.rect = QRect(0, top, width(), height() - top);
    frame.shape = QTabBar::RoundedNorth;
    frame.tabBarSize = m_bar->size();
    frame.tabBarRect = m_bar->geometry();
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &painter, this);
}

Canvas::Canvas(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void Canvas::SetBackdrop(PicturePtr picture)
{
    m_backdrop = std::move(picture);
    update();
}

void Canvas::SetPaintHandler(std::function<void(Graphics&, const QRect&)> handler)
{
    m_paint = std::move(handler);
    update();
}

void Canvas::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // Without a handler the backdrop is drawn as is, with no background fill.
    if (!m_paint) {
        if (m_backdrop)
            painter.drawImage(0, 0, DisplayImage(*m_backdrop));
        return;
    }
    if (width() <= 0 || height() <= 0)
        return;
    // A new surface is built on every paint. The whole surface is copied even though the handler
    // only gets the dirty area.
    Picture surface(width(), height());
    surface.Image().fill(palette().window().color());
    if (m_backdrop)
        surface.Graphics().DrawPicture(*m_backdrop, 0, 0);
    m_paint(surface.Graphics(), event->rect());
    painter.drawImage(0, 0, surface.Image());
}

Rectangle::Rectangle(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void Rectangle::SetFillColor(Color color)
{
    m_fill = color;
    update();
}

void Rectangle::SetBorderColor(Color color)
{
    m_border = color;
    update();
}

void Rectangle::SetBorderWidth(int width)
{
    // Negative widths become 0, which leaves no border at all.
    m_borderWidth = std::max(0, width);
    update();
}

void Rectangle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The border colour fills the whole box, then the fill colour covers the inset. A 100x50 box
    // with a border of 1 gets a 98x48 fill.
    painter.fillRect(rect(), ToQColor(m_border));
    const int b = m_borderWidth;
    painter.fillRect(rect().adjusted(b, b, -b, -b), ToQColor(m_fill));
}

Line::Line(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void Line::SetLineColor(Color color)
{
    m_color = color;
    update();
}

void Line::SetLineWidth(int width)
{
    m_width = std::max(1, width);
    update();
}

void Line::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // A square box counts as horizontal. The thickness is capped at the box's short side.
    if (width() >= height())
        painter.fillRect(0, 0, width(), std::min(m_width, height()), ToQColor(m_color));
    else
        painter.fillRect(0, 0, std::min(m_width, width()), height(), ToQColor(m_color));
}

} // namespace Forms
