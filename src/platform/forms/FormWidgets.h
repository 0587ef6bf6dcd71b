#pragma once
// The control kinds that Qt has no widget for, as the form builder makes them.
#include "platform/imaging/Color.h"
#include "platform/imaging/Picture.h"

#include <QToolButton>
#include <QWidget>
#include <functional>
#include <vector>

class Graphics;
class QTabBar;

namespace Forms
{

// A picture as a widget shows it: its mask (black keeps, white lets through) or, with Transparent
// set, its white left out.
QImage DisplayImage(const Picture& picture);

// A button with a picture and a caption that stays down as its type says: a push button comes
// back up, a toggle button changes state on every press, a sticky button stays down once pressed
// (only code raises it again).
class BevelButton : public QToolButton
{
    Q_OBJECT
  public:
    explicit BevelButton(QWidget* parent = nullptr);
    void SetType(int type); // 0 push, 1 toggle, 2 sticky
    int Type() const { return m_type; }

  protected:
    void nextCheckState() override;

  private:
    int m_type = 0;
};

// A tab bar over a stack of pages. Every page covers the whole panel, so the positions of the
// controls on a page do not depend on how high the style draws the tabs.
class TabPanel : public QWidget
{
    Q_OBJECT
  public:
    TabPanel(const QStringList& tabs, QWidget* parent = nullptr);
    int Value() const; // the page shown, from 0
    void SetValue(int value);
    int Count() const { return static_cast<int>(m_pages.size()); }
    QWidget* Page(int value) const; // from 0
    QTabBar* TabBar() const { return m_bar; }

  Q_SIGNALS:
    void ValueChanged(int value);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void ShowPage(int value);
    QTabBar* m_bar;
    std::vector<QWidget*> m_pages;
};

// A surface the window draws on: its backdrop picture, then whatever its Paint handler draws.
class Canvas : public QWidget
{
    Q_OBJECT
  public:
    explicit Canvas(QWidget* parent = nullptr);
    PicturePtr Backdrop() const { return m_backdrop; }
    void SetBackdrop(PicturePtr picture);
    // The handler draws on a fresh picture of the canvas's size, filled with the background.
    void SetPaintHandler(std::function<void(Graphics& g, const QRect& area)> handler);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    PicturePtr m_backdrop;
    std::function<void(Graphics&, const QRect&)> m_paint;
};

// A filled rectangle with a border: white with a 1-pixel black border unless told otherwise.
class Rectangle : public QWidget
{
    Q_OBJECT
  public:
    explicit Rectangle(QWidget* parent = nullptr);
    Color FillColor() const { return m_fill; }
    void SetFillColor(Color color);
    Color BorderColor() const { return m_border; }
    void SetBorderColor(Color color);
    int BorderWidth() const { return m_borderWidth; }
    void SetBorderWidth(int width);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    Color m_fill = 0xFFFFFF;
    Color m_border = 0x000000;
    int m_borderWidth = 1;
};

// A straight line across its box: horizontal when the box is wider than high, else vertical.
class Line : public QWidget
{
    Q_OBJECT
  public:
    explicit Line(QWidget* parent = nullptr);
    Color LineColor() const { return m_color; }
    void SetLineColor(Color color);
    int LineWidth() const { return m_width; }
    void SetLineWidth(int width);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    Color m_color = 0x000000;
    int m_width = 1;
};

} // namespace Forms
