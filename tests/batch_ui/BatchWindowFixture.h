#pragma once
// A known state for the source chooser and the import window: settings at their load values with a
// watermark text set, a private support folder, scripted dialogs, recorded messages, the window
// hooks empty, and no window left open from an earlier test.
#include "common/TestSupport.h"

#include <QString>
#include <QTemporaryDir>

namespace test
{

void DeleteClosedWindows();

class BatchWindowTest : public ::testing::Test
{
  protected:
    void SetUp() override;
    void TearDown() override;

    QString TempPath(const QString& name) const { return m_dir.path() + "/" + name; }
    // A copy of a camera photo of the corpus at `path`.
    static void CopyPhoto(const QString& corpusName, const QString& path);

    QTemporaryDir m_dir;
    MessageRecorder m_messages;
    DialogScript m_dialogs;
};

} // namespace test
