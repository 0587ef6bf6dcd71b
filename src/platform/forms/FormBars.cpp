// The window's frame: title, kind and size of the window, and the menu bar and tool bar above the
// content area.
#include "platform/forms/FormsImpl.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace Forms
{

void Window::Impl::LayOutFrame()
{
    const int bar = MenuBarHeight();
    if (menuBar)
        menuBar->setGeometry(0, 0, q->width(), bar);
    const int tools = ToolBarHeight();
    if (toolBar)
        toolBar->setGeometry(0, bar, q->width(), tools);
    content->setGeometry(0, bar + tools, q->width(), std::max(0, q->height() - bar - tools));
}

void Window::Impl::ApplyWindowSize()
{
    const WindowDef& w = form.window;
    const int bar = MenuBarHeight() + ToolBarHeight();
    if (!w.resizable) {
        q->setFixedSize(contentSize.width(), contentSize.height() + bar);
    } else {
        q->setMinimumSize(w.minWidth, w.minHeight + bar);
        q->setMaximumSize(w.maxWidth, w.maxHeight + bar);
        q->resize(contentSize.width(), contentSize.height() + bar);
    }
    LayOutFrame();
}

void Window::Impl::ApplyWindow()
{
    const WindowDef& w = form.window;
    q->setWindowTitle(w.title);
    const bool modal = w.frame == Frame::MovableModal || w.frame == Frame::ModalDialog || w.frame == Frame::PlainBox ||
                       w.frame == Frame::Sheet;
    Qt::WindowFlags flags = Qt::Window;
    if (modal)
        flags = Qt::Dialog;
    else if (w.frame == Frame::Floating)
        flags = Qt::Tool;
    if (w.frame == Frame::PlainBox) {
        flags |= Qt::FramelessWindowHint;
    } else {
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
        if (w.closeButton)
            flags |= Qt::WindowCloseButtonHint;
        if (w.minimizeButton)
            flags |= Qt::WindowMinimizeButtonHint;
        if (w.maximizeButton && w.resizable)
            flags |= Qt::WindowMaximizeButtonHint;
    }
    // An owned window stays a window of its own, kept above its owner's window.
    if (owner)
        q->setParent(owner->window());
    q->setWindowFlags(flags);
    // A sheet is modal to its owner's window; without an owner to attach it to it blocks the
    // whole application, as the modal dialogs do. A window to be shown modally takes its modality
    // here too, before its first show.
    if (modal || this->modal)
        q->setWindowModality(owner && w.frame == Frame::Sheet ? Qt::WindowModal : Qt::ApplicationModal);
    contentSize = QSize(w.width, w.height);
    ApplyWindowSize();
    if (w.backColor) {
        QPalette palette = content->palette();
        palette.setColor(QPalette::Window, ToQColor(*w.backColor));
        content->setPalette(palette);
        content->setAutoFillBackground(true);
    }
    if (w.placement >= 1 && w.placement <= 3) {
        QRect area;
        if (w.placement == 1 && QApplication::activeWindow())
            area = QApplication::activeWindow()->frameGeometry();
        else if (QScreen* screen = QGuiApplication::primaryScreen())
            area = screen->availableGeometry();
        if (area.isValid())
            q->move(area.center() - QPoint(q->width() / 2, q->height() / 2));
    }
}

void Window::SetOwner(QWidget* owner)
{
    if (d->built)
        throw FormError("a window's owner is given before it is built");
    d->owner = owner;
}

void Window::SetModal()
{
    if (d->built)
        throw FormError("a window's modality is given before it is built");
    d->modal = true;
}

void Window::SetMenuBar(QMenuBar* bar)
{
    d->menuBar = bar;
    if (bar) {
        bar->setParent(this);
        bar->show();
    }
    // Before the form is built the window has no size yet; building it counts the bar in.
    if (d->contentSize.isValid())
        d->ApplyWindowSize();
}

void Window::resizeEvent(QResizeEvent*)
{
    d->LayOutFrame();
}

} // namespace Forms
