#pragma once
// "Inkvane Help": the built-in help. A list of eight topics on the left, the chosen topic's text
// on the right, the support mail address as a link, and Close, which only hides the window.
// The texts are part of the form: each lies in a hidden label of the TopicText array.
#include "platform/forms/Forms.h"

#include <QStringList>

const Forms::FormDef& HelpWinForm();

// The topic texts, in list order (HelpWinTopics.cpp).
QString HelpTopicText(int index);
inline constexpr int kHelpTopicCount = 8;

class HelpWin : public Forms::Window
{
  public:
    HelpWin() : Forms::Window(HelpWinForm()) {}

    // Fills `topics` and the topic list.
    void LoadTopicNames();
    // Shows the text of topic `index` in the text area.
    void LoadTopicInfo(int index);

    // The topic titles in list order; one empty title until the list is filled.
    QStringList topics{QString()};

  protected:
    std::vector<Forms::Binding> Handlers() override;
    void Event_Open() override;
    void Event_Resized() override;

  private:
    bool Canvas1_MouseDown(const Forms::Control&, int x, int y);
    void TopicsBox_Change(const Forms::Control&);
    void PushButton1_Action(const Forms::Control&);
    void LayOut();
    void FitAddress();
};
