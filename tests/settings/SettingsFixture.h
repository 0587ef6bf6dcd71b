#pragma once
// A known state for every settings test: module values at their load values, no current setup,
// and a private support folder in a temporary folder.
#include "common/TestSupport.h"
#include "platform/files/FolderItem.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace test {

// Every module value the settings touch back to its load value.
void ResetSettings();

QByteArray ReadBytes(const QString& path);
void WriteBytes(const QString& path, const QByteArray& bytes);
// A small PNG picture of the given size.
void WritePng(const QString& path, int width, int height);
QByteArray Fixture(const QString& name);

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The support folder (exists) and its setup folder (not made here).
    QString SupportPath() const { return m_dir.path() + "/Inkvane"; }
    QString SetupFolderPath() const { return SupportPath() + "/watermark"; }
    QString TempPath(const QString& name) const { return m_dir.path() + "/" + name; }

    QTemporaryDir m_dir;
    MessageRecorder m_messages;
};

} // namespace test
