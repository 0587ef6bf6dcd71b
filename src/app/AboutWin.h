#pragma once
// "About Inkvane": the product's name, maker and purpose beside its logo, and the maker's two
// other products with buttons that open their web pages. Placed on the main screen when it opens;
// Close or a press on its background closes it.
#include "platform/forms/Forms.h"

#include <QPoint>
#include <QRect>
#include <QSize>

const Forms::FormDef& AboutForm();

class About : public Forms::Window
{
  public:
    About() : Forms::Window(AboutForm()) {}

    // Where the window's content goes on a screen: centred across it and 50 pixels above its
    // vertical centre. Halves are cut toward zero.
    static QPoint Placement(const QRect& screen, const QSize& window);

  protected:
    std::vector<Forms::Binding> Handlers() override;
    void Event_Open() override;
    bool Event_MouseDown(int x, int y) override;

  private:
    void CloseButton1_Action(const Forms::Control&);
    void IKVButton_Action(const Forms::Control&);
    void ZWAButton_Action(const Forms::Control&);
};
